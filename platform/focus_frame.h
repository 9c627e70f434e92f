#pragma once
// A frame around the control that has the keyboard focus, drawn by the window itself, so the focus shows
// plainly on a coloured background whatever the style draws.
class QWidget;

namespace platform {

// From now on `window` draws a black frame, lined with white, around its focused control: it shows on a
// light or a coloured background and around a dark control alike.
void showFocusFrame(QWidget &window);

} // namespace platform
