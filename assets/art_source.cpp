#include "assets/art_source.h"

#include "assets/svg_pixmap.h"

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

const QList<PictureSource> &pictureSources()
{
    static const QList<PictureSource> sources = [] {
        QList<PictureSource> list;
        for (int i = 0; i < 28; ++i)
            list.append({QStringLiteral("banner_%1").arg(i, 2, 10, QLatin1Char('0')), QSize(610, 110)});
        list.append({QStringLiteral("verdict_board"), QSize(103, 103)});
        list.append({QStringLiteral("verdict_cross"), QSize(103, 103)});
        list.append({QStringLiteral("verdict_circle"), QSize(103, 103)});
        list.append({QStringLiteral("menu_title"), QSize(522, 522)});
        list.append({QStringLiteral("menu_small"), QSize(160, 150)});
        list.append({QStringLiteral("menu_small_study"), QSize(160, 150)});
        list.append({QStringLiteral("graph_time"), QSize(730, 500)});
        list.append({QStringLiteral("graph_genre"), QSize(732, 501)});
        return list;
    }();
    return sources;
}

QPixmap renderSource(const QString &name, QSize logical, qreal dpr)
{
    initArtResources();
    return artdetail::renderSvg(QStringLiteral(":/velk/art/") + name + QStringLiteral(".svg"), logical, dpr);
}

} // namespace art
