#pragma once
// FrmGraph2: the correct-answer rate of each genre over the whole history, as bars.
#include "graphs/graph_window.h"

namespace graphs {

class FrmGraph2 : public GraphWindow {
    Q_OBJECT
public:
    FrmGraph2(core::AppState &state, QWidget *menu);

    const GenreGraph &graph() const { return graph_; }
    QPushButton *cmdStudy() const { return cmdStudy_; }

signals:
    // A click on a genre's column (1..10): the study overview of that genre.
    void studyRequested(int genre);
    // "弱点を復習": the study overview of the × and △ questions.
    void weakReviewRequested();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *cmdStudy_ = nullptr;
    GenreGraph graph_;
};

// The menu's "ジャンル別成績グラフ": shows the graph not modal and hides the menu.
FrmGraph2 *openGraph2(core::AppState &state, QWidget &menu);

} // namespace graphs
