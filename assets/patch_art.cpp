#include "assets/patch_art.h"

#include "assets/svg_pixmap.h"

// See art.cpp: a static library's resources are registered on first use.
static void initPatchArtResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(patch_art);
        return true;
    }();
    Q_UNUSED(done);
}

namespace patchArt {

QPixmap background(qreal dpr) {
    initPatchArtResources();
    return artdetail::renderSvg(QStringLiteral(":/patch/art/patch_background.svg"), QSize(289, 225), dpr);
}

} // namespace patchArt
