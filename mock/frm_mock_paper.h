#pragma once
// FrmMockPaper: the mock paper being answered, one question at a time, against the session's clock. Nothing
// is judged before the end. The paper ("mogi") is saved at every answer, mark and move, at a pause, and
// every few seconds while the clock runs, so that a crash loses at most those seconds of the clock.
#include "mock/mock_clock.h"
#include "mock/mock_links.h"

#include "core/app_state.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTimer;
class QToolButton;

namespace mock {

inline constexpr int kSaveEveryMs = 15000;
inline constexpr int kTickMs = 250;

class FrmMockPaper : public QWidget {
    Q_OBJECT
public:
    // Works on state.MockPaperInProgress, which must hold a paper resolved against the bank.
    FrmMockPaper(core::AppState &state, QWidget *menu, MockLinks links);
    ~FrmMockPaper() override;

    // The pages of the window's middle.
    enum Page { QuestionPage, PausedPage, BreakPage };
    int page() const;

    // The actions behind the buttons and keys.
    void showItem(int item);
    void toggleChoice(int choice); // 0..4: 1..5, 5: 解なし
    void toggleReview();
    void setPaused(bool paused);
    void startAfternoon();
    // 解答を終了する: asks first (いいえ the default); true when the session ended.
    bool askToFinish();
    // Checks the clock: the countdown shown, a save due, the time up.
    void tick();
    // The time of the current session as its clock counts it now.
    std::int64_t remainingMs() const;

    QLabel *lblSession = nullptr;
    QLabel *lblClock = nullptr;
    QLabel *lblKeys = nullptr;
    QTextBrowser *txtMondai = nullptr;
    QLabel *imgFigure = nullptr;
    QPushButton *cmdFigure = nullptr;
    std::array<QPushButton *, 6> cmdSelect{};
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdReview = nullptr;
    QPushButton *cmdPause = nullptr;
    QPushButton *cmdFinish = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdBack = nullptr;
    QPushButton *cmdResume = nullptr;
    QPushButton *cmdAfternoon = nullptr;
    QLabel *lblBreak = nullptr;
    std::vector<QToolButton *> grid;

signals:
    // The paper ended and was scored; the results window has taken this window's place.
    void paperFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    core::MockPaper &paper() const { return *state_.MockPaperInProgress; }
    core::MockSession &session() const;
    // The question on the screen; nullptr for a session left without questions.
    core::MockItem *currentItem() const;
    bool handleKey(const QKeyEvent &key);
    void buildGrid();
    void refreshGrid();
    void refreshItem();
    void refreshClock();
    void updateShown();
    void noteItemTime();
    void save();
    void endSession(bool timeUp);
    void finishPaper();
    void cmdBack_Click();

    core::AppState &state_;
    QPointer<QWidget> menu_;
    MockLinks links_;
    std::unique_ptr<SessionClock> clock_;
    QStackedWidget *pages_ = nullptr;
    QWidget *gridPanel_ = nullptr;
    QLabel *lblClockCaption_ = nullptr;
    QTimer *ticker_ = nullptr;
    std::int64_t itemShownUsedMs_ = 0;
    std::int64_t lastSaveMs_ = 0;
    bool paused_ = false;
    bool ending_ = false;
    bool leaving_ = false;
    bool saveFailureShown_ = false;
};

// Shows the paper window in place of the menu.
FrmMockPaper *openPaperWindow(core::AppState &state, QWidget &menu, const MockLinks &links);

} // namespace mock
