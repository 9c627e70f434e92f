#pragma once
// Windows stay on the screen they are on, at any scale: where a window fits, it keeps its place; where it
// is larger than the screen, its top-left corner, and with it the title bar, stays on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The top-left corner for a window whose outer rectangle (frame included) is `outer`, on a screen whose
// usable area is `available`.
QPoint keptOnScreen(const QRect &outer, const QRect &available);

// The window's outer rectangle: its frame once the window system has drawn one, else its client area
// with the usual frame around it.
QRect outerRect(const QWidget &window);

// Moves a top-level window by keptOnScreen on the screen that holds the centre of its outer rectangle.
void keepOnScreen(QWidget &window);

} // namespace platform
