#include "assets/art_source.h"

#include "assets/svg_pixmap.h"

// Resources of a static library are only linked in when something asks for
// them, so register them on first use. Must stay outside any namespace.
static void initArtResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(art);
        return true;
    }();
    Q_UNUSED(done);
}

namespace art {

const QList<PictureSource> &pictureSources() {
    static const QList<PictureSource> sources = [] {
        QList<PictureSource> list;
        for (const CatalogueEntry &entry : kCatalogue)
            list.append({QString::fromLatin1(entry.name), QSize(entry.width, entry.height)});
        return list;
    }();
    return sources;
}

QSize logicalSize(const QString &name) {
    for (const PictureSource &source : pictureSources())
        if (source.name == name) return source.size;
    return {};
}

QPixmap renderSource(const QString &name, QSize logical, qreal dpr) {
    initArtResources();
    return artdetail::renderSvg(QStringLiteral(":/velk/art/") + name + QStringLiteral(".svg"), logical, dpr);
}

} // namespace art
