#pragma once
// FrmMock: 模擬試験's first window. The kind of paper (本番形式, 1部, ミニ模試), where its questions come
// from (the whole bank or the examinations ticked), whether questions not yet answered come first, the past
// papers, and 開始. A paper in progress is offered first: it is continued, or discarded after a second
// question.
#include "mock/mock_links.h"

#include "core/app_state.h"

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace mock {

inline const QString kResumeQuestion = QStringLiteral("前回の模擬試験が途中です。続けますか？");

class FrmMock : public QWidget {
    Q_OBJECT
public:
    FrmMock(core::AppState &state, QWidget *menu, MockLinks links);

    // 開始: composes the paper, says first what the bank lacks, and opens the paper window. False when no
    // paper was started.
    bool start();

    QRadioButton *optFull = nullptr;
    QRadioButton *optSession = nullptr;
    QRadioButton *optMini = nullptr;
    QRadioButton *optWholeBank = nullptr;
    QRadioButton *optChosen = nullptr;
    QListWidget *lstExaminations = nullptr;
    QCheckBox *chkUnanswered = nullptr;
    QTableWidget *tblPast = nullptr;
    QLabel *lblPast = nullptr;
    QPushButton *cmdStart = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdBack = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void fillPast();
    void updateControls();

    core::AppState &state_;
    QPointer<QWidget> menu_;
    MockLinks links_;
    bool leaving_ = false;
};

// 模擬試験 from the menu: a paper in progress is offered first (the paper window opens, or after いいえ twice
// it is discarded and the chooser opens); otherwise the chooser. Returns the window opened, or nullptr.
QWidget *openMockWindow(core::AppState &state, QWidget &menu, const MockLinks &links);

// At start-up, once the menu shows: a paper in progress is offered. はい opens it; いいえ asks again before
// discarding it, and a second いいえ keeps it for later. Returns the paper window when one opened.
QWidget *offerToResume(core::AppState &state, QWidget &menu, const MockLinks &links);

} // namespace mock
