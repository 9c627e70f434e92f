#include "assets/art.h"

#include "assets/art_source.h"

#include <QDebug>
#include <QIcon>
#include <QImageReader>
#include <QPixmapCache>
#include <QResource>

// The build rasterises every picture at the two common pixel ratios; decoding those is several times
// faster than rendering the SVG, which matters for start-up. Must stay outside any namespace.
static void initRasterResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(art_raster);
        Q_INIT_RESOURCE(art_raw);
        return true;
    }();
    Q_UNUSED(done);
}

static void initIconResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(art_icon);
        return true;
    }();
    Q_UNUSED(done);
}

namespace art {

namespace {

// Pixels kept raw in the program's image (four bytes each), shown from there as they are; null when there
// are none.
QPixmap rawPixmap(const QString &path, QSize size, QImage::Format format) {
    const QResource raw(path);
    const qint64 bytes = qint64(size.width()) * size.height() * 4;
    if (!raw.isValid() || raw.compressionAlgorithm() != QResource::NoCompression || raw.size() != bytes) return {};
    return QPixmap::fromImage(QImage(raw.data(), size.width(), size.height(), size.width() * 4, format));
}

} // namespace

QPixmap picture(const QString &name, qreal dpr) {
    const QSize logical = logicalSize(name);
    if (!logical.isValid()) {
        qWarning("art: no picture named %s", qPrintable(name));
        return {};
    }
    // Windows that come and go (the menu, the banner) ask for the same pictures again.
    const QString key = QStringLiteral("velk-art/%1@%2").arg(name).arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    if (dpr == 1.0 || dpr == 2.0) initRasterResources();
    if (dpr == 1.0)
        pixmap = rawPixmap(QStringLiteral(":/velk/art/raw/%1@1x.rgb32").arg(name), logical, QImage::Format_RGB32);
    if (pixmap.isNull() && (dpr == 1.0 || dpr == 2.0)) {
        // Read as PNG, and only as PNG: otherwise every image plug-in is loaded and asked whether it can
        // read it (the name alone is not enough). Converted in place: a second copy of a large picture
        // costs more than its decoding.
        QImageReader reader(QStringLiteral(":/velk/art/raster/%1@%2x.png").arg(name).arg(static_cast<int>(dpr)), "png");
        reader.setAutoDetectImageFormat(false);
        pixmap = QPixmap::fromImage(reader.read());
        if (!pixmap.isNull()) pixmap.setDevicePixelRatio(dpr);
    }
    if (pixmap.isNull()) pixmap = renderSource(name, logical, dpr);
    if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap banner(int element, qreal dpr) {
    if (element < 0 || element >= BannerCount) {
        qWarning("art: no banner %d (0..%d)", element, BannerCount - 1);
        return {};
    }
    return picture(QStringLiteral("banner_%1").arg(element, 2, 10, QLatin1Char('0')), dpr);
}

QPixmap verdictBoard(qreal dpr) {
    return picture(QStringLiteral("verdict_board"), dpr);
}
QPixmap verdictCross(qreal dpr) {
    return picture(QStringLiteral("verdict_cross"), dpr);
}
QPixmap verdictCircle(qreal dpr) {
    return picture(QStringLiteral("verdict_circle"), dpr);
}
QPixmap menuTitle(qreal dpr) {
    return picture(QStringLiteral("menu_title"), dpr);
}
QPixmap menuSmall(qreal dpr) {
    return picture(QStringLiteral("menu_small"), dpr);
}
QPixmap menuSmallStudy(qreal dpr) {
    return picture(QStringLiteral("menu_small_study"), dpr);
}
QPixmap graphTimeBackground(qreal dpr) {
    return picture(QStringLiteral("graph_time"), dpr);
}
QPixmap graphGenreBackground(qreal dpr) {
    return picture(QStringLiteral("graph_genre"), dpr);
}

QIcon windowIcon() {
    initIconResources();
    // Raw pixels shown as they are: decoding, even of five small pictures, costs start-up milliseconds.
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        const QPixmap pixmap =
            rawPixmap(QStringLiteral(":/velk/icon/%1x%1/apps/%2.argb32").arg(size).arg(QLatin1String(VELK_APP_ID)),
                      QSize(size, size), QImage::Format_ARGB32_Premultiplied);
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace art
