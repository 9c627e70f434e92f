#pragma once
// FrmMondai: the question window, where a run is answered, judged and reviewed.
#include "drill/question_keys.h"
#include "drill/question_text.h"
#include "drill/run_state.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace core {
struct AppState;
}
namespace Ui {
class FrmMondai;
}

namespace drill {

// The free room of the window for buttons of velk's own that appear only after 判定, at 1× in pixels:
// under the thumbnail (迷った), and along the top (メモ). No control of the form stands there.
inline constexpr QRect kRoomUnderThumbnail{648, 466, 106, 38};
inline constexpr QRect kRoomAlongTop{125, 2, 366, 29};
// 迷った takes the left part of the room along the top.
inline constexpr QRect kUnsureButtonGeometry{125, 2, 120, 29};
// メモ takes the right part of the room along the top.
inline constexpr QRect kNoteButton{250, 2, 120, 29};

// Which of the three buttons in one place is showing.
enum class AnswerState {
    Answering, // "判定": choices react
    Judged,    // "次問へ": the run goes on
    RunOver    // "戻る": only review and leaving remain
};

class FrmMondai : public QWidget {
    Q_OBJECT
public:
    // Opens the run that the plan describes. menu is the window to return to.
    FrmMondai(core::AppState &state, RunPlan plan, QWidget *menu = nullptr);
    ~FrmMondai() override;

    // False when the run found no question to open on; noQuestionText() says why.
    bool hasQuestion() const { return firstIndex_ != 0; }
    QString noQuestionText() const;

    const RunState &runState() const { return run_; }
    const HiddenFields &hiddenFields() const { return fields_; }
    AnswerState answerState() const { return answerState_; }

    std::array<QPushButton *, kChoiceCount> cmdSelect{};
    std::array<QPushButton *, kMaxRunLength> cmdRireki{};
    QPushButton *cmdNote = nullptr;

    QPushButton *button(const char *name) const;
    QLabel *label(const char *name) const;
    QPlainTextEdit *textField(const char *name) const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpControls();

    void clearQuestionScreen();
    void showQuestion(std::int64_t questionIndex);
    void showPastResults(std::int64_t questionIndex);
    void showThumbnail();
    void clearThumbnail(bool enabled);
    void showVerdictPicture(int which); // -1 board, 0 cross, 1 circle
    void showAnswerMarks();
    void applyTextSize();
    void changeTextSize(QuestionAction action);
    void showFlag();
    void cmdFusen_Click();
    void cmdUnsure_Click();
    void showUnsure(bool visible);
    void cmdNote_Click();
    void setAnswerState(AnswerState state);
    void showChoice(int index, bool marked);
    QPushButton *goOnButton() const;

    void cmdSelect_Click(int index);
    void cmdHantei_Click();
    void cmdHantei_KeyPress(int keyAscii);
    void cmdNext_Click();
    void cmdRireki_Click(int index);
    void cmdHelp_Click();
    void imgMgazo_Click();
    void cmdKgazo_Click();
    void escapeToMenu();
    void backToMenu();
    void storePosition();
    void openFigureViewer(const QString &fileName, const QString &caption);

    core::AppState &state_;
    QPointer<QWidget> menu_;
    Ui::FrmMondai *ui;
    RunState run_;
    HiddenFields fields_;
    std::array<bool, kChoiceCount> choiceShownMarked_{};
    AnswerState answerState_ = AnswerState::Answering;
    // 迷った (a button of velk's own, not of the form): the verdict it amends, 0 while there is none.
    QPushButton *cmdUnsure_ = nullptr;
    std::int64_t unsureVerdict_ = 0;
    std::int64_t unsurePosition_ = 0; // its place among the run buttons
    std::int64_t firstIndex_ = 0;
};

// Opens the question window on the plan's run in place of the menu: shows it and hides the menu. When the
// run has no question to open on, says why and leaves the menu as it is; returns nullptr then.
FrmMondai *openQuestionWindow(core::AppState &state, RunPlan plan, QWidget *menu);

} // namespace drill
