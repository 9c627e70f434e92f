#pragma once

// The SVG sources of velk's pictures, rendered on demand. velk itself uses art.h, which serves the common
// pixel ratios from images rasterised at build time and falls back to these sources for the others.

#include "assets/picture_catalogue.h"

#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace art {

struct PictureSource {
    QString name; // file name without ".svg"
    QSize size;   // logical size in pixels
};

// Every picture of velk, in the catalogue's order.
const QList<PictureSource> &pictureSources();

// The catalogue's size of the named picture; an invalid size for a name it does not hold.
QSize logicalSize(const QString &name);

// Renders the named picture from its SVG source; a null pixmap and a warning for a bad name or ratio.
QPixmap renderSource(const QString &name, QSize logical, qreal dpr);

} // namespace art
