/*
 * Converts window sizes and positions between pixels and twips at 15 twips per pixel. The outer
 * size adds the fixed frame constants, not the frame the window system draws.
 */
#include "platform/window_geometry.h"

#include "platform/twips.h"

#include <QWidget>

namespace platform {

QSize outerSizeTwips(const QWidget &window) {
    return {pixelsToTwips(window.width()) + kFrameWidthTwips, pixelsToTwips(window.height()) + kFrameHeightTwips};
}

QPoint topLeftTwips(const QWidget &window) {
    // A top-level window gives its frame's corner; a child gives its position in its parent.
    const QPoint frame = window.isWindow() ? window.frameGeometry().topLeft() : window.pos();
    return {pixelsToTwips(frame.x()), pixelsToTwips(frame.y())};
}

// Takes top before left, the reverse of move's x, y order.
void moveToTwips(QWidget &window, double top, double left) {
    window.move(twipsToPixels(left), twipsToPixels(top));
}

void setFixedClientSizeTwips(QWidget &window, int widthTwips, int heightTwips) {
    window.setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

} // namespace platform
