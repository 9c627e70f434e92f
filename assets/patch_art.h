#pragma once

// The updater's background picture. Kept apart from the drill program's
// pictures so that the updater links nothing of velk.

#include <QPixmap>

namespace patchArt {

QPixmap background(qreal dpr = 1.0); // 289 x 225; the button area x 40..249, y 128..177 is left plain

} // namespace patchArt
