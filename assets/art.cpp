#include "assets/art.h"

#include "assets/art_source.h"

#include <QDebug>
#include <QPixmapCache>

// The build rasterises every picture at the two common pixel ratios; decoding those is several times
// faster than rendering the SVG, which matters for start-up. Must stay outside any namespace.
static void initRasterResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(art_raster);
        return true;
    }();
    Q_UNUSED(done);
}

namespace art {

namespace {

QPixmap picture(const QString &name, QSize logical, qreal dpr)
{
    // Windows that come and go (the menu, the banner) ask for the same pictures again.
    const QString key = QStringLiteral("velk-art/%1@%2").arg(name).arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    if (dpr == 1.0 || dpr == 2.0) {
        initRasterResources();
        pixmap.load(QStringLiteral(":/velk/art/raster/%1@%2x.png").arg(name).arg(static_cast<int>(dpr)));
        if (!pixmap.isNull()) pixmap.setDevicePixelRatio(dpr);
    }
    if (pixmap.isNull()) pixmap = renderSource(name, logical, dpr);
    if (!pixmap.isNull()) QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap banner(int element, qreal dpr)
{
    if (element < 0 || element >= BannerCount) {
        qWarning("art: no banner %d (0..%d)", element, BannerCount - 1);
        return {};
    }
    return picture(QStringLiteral("banner_%1").arg(element, 2, 10, QLatin1Char('0')), QSize(610, 110), dpr);
}

QPixmap verdictBoard(qreal dpr) { return picture(QStringLiteral("verdict_board"), QSize(103, 103), dpr); }
QPixmap verdictCross(qreal dpr) { return picture(QStringLiteral("verdict_cross"), QSize(103, 103), dpr); }
QPixmap verdictCircle(qreal dpr) { return picture(QStringLiteral("verdict_circle"), QSize(103, 103), dpr); }
QPixmap menuTitle(qreal dpr) { return picture(QStringLiteral("menu_title"), QSize(522, 522), dpr); }
QPixmap menuSmall(qreal dpr) { return picture(QStringLiteral("menu_small"), QSize(160, 150), dpr); }
QPixmap menuSmallStudy(qreal dpr) { return picture(QStringLiteral("menu_small_study"), QSize(160, 150), dpr); }
QPixmap graphTimeBackground(qreal dpr) { return picture(QStringLiteral("graph_time"), QSize(730, 500), dpr); }
QPixmap graphGenreBackground(qreal dpr) { return picture(QStringLiteral("graph_genre"), QSize(732, 501), dpr); }

} // namespace art
