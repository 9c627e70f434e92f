#include "platform/screen_fit.h"

#include "platform/twips.h"
#include "platform/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

int keptStart(int start, int length, int areaStart, int areaLength) {
    // The far edge first, then the near one: a window larger than the area keeps its near edge on it.
    start = std::min(start, areaStart + areaLength - length);
    return std::max(start, areaStart);
}

} // namespace

QPoint keptOnScreen(const QRect &outer, const QRect &available) {
    if (!available.isValid()) return outer.topLeft();
    return {keptStart(outer.x(), outer.width(), available.x(), available.width()),
            keptStart(outer.y(), outer.height(), available.y(), available.height())};
}

QRect outerRect(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    if (window.testAttribute(Qt::WA_WState_Created) && frame != window.geometry()) return frame;
    // Before the first show the frame is not known yet: the same frame as the twips arithmetic counts.
    const QSize usual(twipsToPixels(kFrameWidthTwips), twipsToPixels(kFrameHeightTwips));
    return {window.pos(), window.size() + usual};
}

void keepOnScreen(QWidget &window) {
    if (!window.isWindow()) return;
    const QRect outer = outerRect(window);
    const QScreen *screen = QGuiApplication::screenAt(outer.center());
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QPoint kept = keptOnScreen(outer, screen->availableGeometry());
    if (kept != outer.topLeft()) window.move(kept);
}

} // namespace platform
