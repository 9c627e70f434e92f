#pragma once
// FrmMockResult: a finished mock paper scored: the score against the pass line, each session and genre
// (weakest first), the time, and every question with the candidate's answer and the key; a question opens
// with its explanation as in the drill. 間違えた問題を復習 starts a drill run of the wrong and 見直し questions.
#include "mock/mock_links.h"

#include "core/app_state.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class QTextBrowser;

namespace mock {

// The rows of the results as plain values, built before any widget: what the window and the benchmark share.
struct ResultRow {
    QString number; // "午前 問12"
    QString genre;  // the genre's name
    QString answer; // the candidate's marks, "未解答" for none
    QString key;    // the correct choices
    bool right = false;
    bool answered = false;
    bool review = false;
    std::int32_t question = 0; // bank index; 0 for a question the bank no longer holds
};
std::vector<ResultRow> resultRows(const core::Bank &bank, const core::MockPaper &paper);

// The summary above the tables: score, pass line, 合格/不合格, a short paper, the sessions, the time.
QString scoreText(const core::MockResult &result);
QString detailText(const core::MockResult &result);

class FrmMockResult : public QWidget {
    Q_OBJECT
public:
    FrmMockResult(core::AppState &state, QWidget *menu, MockLinks links, core::MockResult result,
                  core::MockPaper paper);

    // Shows the question of row `row` of the list with its answer and explanation.
    void showQuestion(int row);
    // The questions 間違えた問題を復習 asks, in the paper's order.
    const std::vector<std::int64_t> &reviewQuestionList() const { return review_; }

    QLabel *lblScore = nullptr;
    QLabel *lblDetails = nullptr;
    QTableWidget *tblGenres = nullptr;
    QTableWidget *tblQuestions = nullptr;
    QTextBrowser *txtDetail = nullptr;
    QPushButton *cmdFigure = nullptr;
    QPushButton *cmdKgazo = nullptr;
    QPushButton *cmdReviewRun = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdBack = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void openFigure(bool explanation);
    void cmdReviewRun_Click();

    core::AppState &state_;
    QPointer<QWidget> menu_;
    MockLinks links_;
    core::MockResult result_;
    core::MockPaper paper_;
    std::vector<ResultRow> rows_;
    std::vector<std::int64_t> review_;
    int shownRow_ = -1;
    bool leavingForRun_ = false;
};

// Shows the results window in place of the menu.
FrmMockResult *openResultWindow(core::AppState &state, QWidget &menu, const MockLinks &links, core::MockResult result,
                                core::MockPaper paper);

} // namespace mock
