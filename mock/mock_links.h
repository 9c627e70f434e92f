#pragma once
// What the mock windows ask of the windows of other subsystems, which they may not open themselves: the
// figure viewer and a drill run. app/menu_requests.cpp fills them in; tests give their own.
#include "drill/run_state.h"

#include <functional>

class QWidget;

namespace mock {

struct MockLinks {
    // Shows state.PictureFolder + PictureFileName in the figure viewer; `asker` is the window it stands by.
    std::function<void(QWidget *asker)> showFigure;
    // Opens the question window for the plan in place of `returnTo`; false when nothing could be asked (the
    // plan's message has then been shown).
    std::function<bool(const drill::RunPlan &plan, QWidget *returnTo)> startRun;
};

} // namespace mock
