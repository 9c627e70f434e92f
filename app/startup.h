#pragma once
// Everything velk does from main() on: start-up, the menu, the event loop.
#include <functional>

class QWidget;

namespace app {

// Runs velk in the current working folder and returns the program's exit status. onMenuShown, when
// given, is called once the menu has been shown (the start-up benchmark ends there).
int runVelk(int &argc, char **argv, const std::function<void(QWidget &menu)> &onMenuShown = {});

} // namespace app
