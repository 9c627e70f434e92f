#pragma once

// Used by both velk_art and patch_art. Header-only so that the two libraries
// share the code without sharing a library.

#include <QDebug>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QSvgRenderer>

#include <cmath>

namespace artdetail {

// Renders the SVG resource at path into a pixmap of the logical size at dpr.
// A bad dpr or a missing resource gives a null pixmap and a warning.
inline QPixmap renderSvg(const QString &path, QSize logical, qreal dpr) {
    // An absurd ratio would ask for a gigantic pixmap; 8 is well beyond any screen.
    if (!std::isfinite(dpr) || dpr <= 0.0 || dpr > 8.0) {
        qWarning("art: device pixel ratio %g is not usable for %s", dpr, qUtf8Printable(path));
        return {};
    }
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) {
        qWarning("art: picture %s could not be loaded", qUtf8Printable(path));
        return {};
    }
    QPixmap pixmap(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(logical)));
    return pixmap;
}

} // namespace artdetail
