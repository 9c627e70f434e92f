#include "art.h"

#include "svg_pixmap.h"

#include <QDebug>

// Resources of a static library are only linked in when something asks for
// them, so register them on first use. Must stay outside any namespace.
static void initArtResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(art);
        return true;
    }();
    Q_UNUSED(done);
}

namespace art {

namespace {

QPixmap picture(const QString &name, QSize logical, qreal dpr)
{
    initArtResources();
    return artdetail::renderSvg(QStringLiteral(":/velk/art/") + name, logical, dpr);
}

} // namespace

QPixmap banner(int element, qreal dpr)
{
    if (element < 0 || element >= BannerCount) {
        qWarning("art: no banner %d (0..%d)", element, BannerCount - 1);
        return {};
    }
    return picture(QStringLiteral("banner_%1.svg").arg(element, 2, 10, QLatin1Char('0')), QSize(610, 110), dpr);
}

QPixmap verdictBoard(qreal dpr) { return picture(QStringLiteral("verdict_board.svg"), QSize(103, 103), dpr); }
QPixmap verdictCross(qreal dpr) { return picture(QStringLiteral("verdict_cross.svg"), QSize(103, 103), dpr); }
QPixmap verdictCircle(qreal dpr) { return picture(QStringLiteral("verdict_circle.svg"), QSize(103, 103), dpr); }
QPixmap menuTitle(qreal dpr) { return picture(QStringLiteral("menu_title.svg"), QSize(522, 522), dpr); }
QPixmap menuSmall(qreal dpr) { return picture(QStringLiteral("menu_small.svg"), QSize(160, 150), dpr); }
QPixmap graphTimeBackground(qreal dpr) { return picture(QStringLiteral("graph_time.svg"), QSize(730, 500), dpr); }
QPixmap graphGenreBackground(qreal dpr) { return picture(QStringLiteral("graph_genre.svg"), QSize(732, 501), dpr); }

} // namespace art
