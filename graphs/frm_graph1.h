#pragma once
// FrmGraph1: the correct-answer rate of the latest twenty runs over time, with their mean.
#include "graphs/graph_window.h"

namespace graphs {

class FrmGraph1 : public GraphWindow {
    Q_OBJECT
public:
    FrmGraph1(core::AppState &state, QWidget *menu);

    const TimeGraph &graph() const { return graph_; }

private:
    TimeGraph graph_;
};

// The menu's "時系列成績グラフ": shows the graph not modal and hides the menu.
FrmGraph1 *openGraph1(core::AppState &state, QWidget &menu);

} // namespace graphs
