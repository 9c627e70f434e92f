#pragma once
// The main menu: the root window of velk.
#include <QWidget>

namespace core {
struct AppState;
}
namespace Ui {
class FrmMenu;
}
class QPushButton;
class QLabel;
class QKeyEvent;

namespace menu {

// The strip of velk's own buttons below the menu's form: the form keeps its size and every control its
// place, and the window grows by the strip.
constexpr int kAdditionsStripHeight = 44;

class FrmMenu : public QWidget {
    Q_OBJECT
public:
    explicit FrmMenu(core::AppState &state, QWidget *parent = nullptr);
    ~FrmMenu() override;

    core::AppState &state() { return state_; }

    // Position, edition, remaining count and start button, from AppState.
    void refresh();

    // Stores the menu's position as the shared one, before another window opens.
    void storePosition();

    QPushButton *cmdStart() const;
    // 学習状況 in the strip: the study overview, as Ctrl+F.
    QPushButton *cmdStudy() const { return cmdStudy_; }
    // 今日の復習 in the strip, with the number of questions due today in its caption.
    QPushButton *cmdReview() const { return cmdReview_; }
    // 学習記録 in the strip.
    QPushButton *cmdRecord() const { return cmdRecord_; }
    // 模擬試験 in the strip.
    QPushButton *cmdMock() const { return cmdMock_; }

signals:
    // What the menu asks for; the menu has already stored its position.
    // The application opens the windows, so the menu needs none of them.
    void startRequested();
    void startNumberRequested();
    void graph1Requested();
    void graph2Requested();
    void optionsRequested();
    // 学習状況 or Ctrl+F: the study overview.
    void studyRequested();
    // 今日の復習: a run of the questions due today.
    void reviewRequested();
    // 学習記録: the records of the answer log.
    void recordRequested();
    // 模擬試験: a timed paper, scored at the end.
    void mockRequested();

    // The menu has saved and closed: the program ends.
    void closed();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addStrip(QSize form);
    void cmdStart_Click();
    void requestAfterStoring(void (FrmMenu::*request)());
    void cmdVer_Click();
    void cmdHelp_Click();

    core::AppState &state_;
    Ui::FrmMenu *ui;
    QPushButton *cmdStudy_ = nullptr;
    QPushButton *cmdReview_ = nullptr;
    QPushButton *cmdRecord_ = nullptr;
    // 今日の復習 waits for its count until the menu has been painted (see refreshMenu).
    bool reviewCountAfterPaint_ = false;
    // Shown and refreshed, not yet painted: an activation meanwhile finds nothing new to show.
    bool refreshedForPaint_ = false;
    QPushButton *cmdMock_ = nullptr;
};

// True for the key press that carries character code 26 (Ctrl+Z).
bool isCharacterCode26(const QKeyEvent &event);

} // namespace menu
