#pragma once
// One keyboard model for every window: Enter (or Return) on a focused button acts as its click, and Esc
// takes the window's way out (a secondary window closes, as its close button does). A held key acts once.
#include <functional>

class QWidget;

namespace platform {

struct WindowKeys {
    // What Esc does; empty: Esc is left to the window.
    std::function<void()> escape;
    // False for a window whose Enter always stands for one button of its own.
    bool enterClicksFocusedButton = true;
};

// Installs the model on `window`. It sees only the keys that no control of the window took.
void useWindowKeys(QWidget &window, WindowKeys keys);

// The usual secondary window: Esc closes it, Enter clicks the focused button.
void useClosingWindowKeys(QWidget &window);

} // namespace platform
