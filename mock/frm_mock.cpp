/*
 * Offers the choice of a mock paper, lists the past papers and opens the paper window, or the
 * paper in progress when one is kept. The chooser builds its controls in code and fills the past
 * table newest first. start() turns the checked options into a DrawChoice, composes the paper,
 * asks about any shortfall and stores the new paper in AppState. The paper is saved before the
 * paper window takes the chooser's place. offerToResume and openMockWindow decide between
 * continuing a kept paper, discarding it and opening a new chooser. leaving_ keeps closeEvent from
 * sending the user back to the menu when the paper window follows.
 */
#include "mock/frm_mock.h"

#include "mock/frm_mock_paper.h"
#include "mock/mock_composition.h"
#include "mock/mock_texts.h"

#include "core/answer_log.h"
#include "core/messages.h"
#include "core/window_navigation.h"
#include "help/help_window.h"
#include "platform/clock.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/random_source.h"
#include "platform/window_keys.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <span>

namespace mock {
namespace {

// Preferences key of the chooser's size; placeOwnWindow falls back to 860×640 when none is stored.
const QString kSizeKey = QStringLiteral("mock.size");
const QSize kDefaultSize(860, 640);

QFont pGothic(double points, bool bold = false) {
    return platform::formFont(platform::kPGothicFont, points, bold);
}

// A read-only cell for the past papers: with only ItemIsEnabled it can be neither selected nor
// edited, and it is centred unless told otherwise.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignCenter) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The paper window in place of `from`, which then closes.
QWidget *showPaper(core::AppState &state, QWidget *menu, const MockLinks &links, QWidget *from) {
    // The paper window is given the menu, not `from`, so it goes back to the menu later even
    // though it opens in place of `from`.
    auto *window = new FrmMockPaper(state, menu, links);
    core::showInPlaceOfMenu(*window, from);
    return window;
}

} // namespace

// Builds the chooser in code: the format and the source at the left, the past papers at the right,
// the buttons below.
FrmMock::FrmMock(core::AppState &state, QWidget *menu, MockLinks links)
    : QWidget(nullptr), state_(state), menu_(menu), links_(std::move(links)) {
    // Deleted once closed; openMockWindow builds a new chooser each time.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmMock"));
    setWindowTitle(QStringLiteral("模擬試験 - ") + state_.TitleText);
    setFont(pGothic(9.75));
    core::applyFormStyle(*this);

    auto radio = [this](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    optFull = radio("optFull", QStringLiteral("本番形式　200問（午前・午後 各100問150分、休憩あり）"));
    optSession = radio("optSession", QStringLiteral("1部　100問・150分"));
    optMini = radio("optMini", QStringLiteral("ミニ模試　50問・75分（同じペースで短く）"));
    // 本番形式 and the whole bank are the defaults.
    optFull->setChecked(true);
    // The button groups keep one format and one source checked, although all five radio buttons
    // share this window as parent.
    auto *formats = new QButtonGroup(this);
    for (QRadioButton *r : {optFull, optSession, optMini}) formats->addButton(r);
    auto *formatBox = new QGroupBox(QStringLiteral("形式"), this);
    auto *formatLayout = new QVBoxLayout(formatBox);
    for (QRadioButton *r : {optFull, optSession, optMini}) formatLayout->addWidget(r);

    optWholeBank = radio("optWholeBank", QStringLiteral("問題集のすべての問題から"));
    optChosen = radio("optChosen", QStringLiteral("チェックした回の問題から"));
    optWholeBank->setChecked(true);
    auto *sources = new QButtonGroup(this);
    sources->addButton(optWholeBank);
    sources->addButton(optChosen);
    lstExaminations = new QListWidget(this);
    lstExaminations->setObjectName(QStringLiteral("lstExaminations"));
    lstExaminations->setAccessibleName(QStringLiteral("出題する回"));
    // One checkable, unticked row for each examination the bank holds; the examination's number
    // rides in Qt::UserRole for start() to read back.
    for (int examination : bankExaminations(state_.QuestionBank)) {
        auto *item = new QListWidgetItem(examinationName(examination), lstExaminations);
        item->setData(Qt::UserRole, examination);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    chkUnanswered = new QCheckBox(QStringLiteral("未解答の問題を優先する"), this);
    chkUnanswered->setObjectName(QStringLiteral("chkUnanswered"));
    chkUnanswered->setToolTip(QStringLiteral("まだ一度も解いていない問題から先に選びます"));
    auto *sourceBox = new QGroupBox(QStringLiteral("出題する問題"), this);
    auto *sourceLayout = new QVBoxLayout(sourceBox);
    sourceLayout->addWidget(optWholeBank);
    sourceLayout->addWidget(optChosen);
    sourceLayout->addWidget(lstExaminations, 1);
    sourceLayout->addWidget(chkUnanswered);

    lblPast = new QLabel(QStringLiteral("これまでの模擬試験"), this);
    lblPast->setObjectName(QStringLiteral("lblPast"));
    tblPast = new QTableWidget(0, 4, this);
    tblPast->setObjectName(QStringLiteral("tblPast"));
    tblPast->setHorizontalHeaderLabels(
        {QStringLiteral("日時"), QStringLiteral("形式"), QStringLiteral("得点"), QStringLiteral("結果")});
    tblPast->verticalHeader()->hide();
    tblPast->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblPast->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tblPast->verticalHeader()->setDefaultSectionSize(22);
    tblPast->setSelectionMode(QAbstractItemView::NoSelection);
    tblPast->setAccessibleName(QStringLiteral("これまでの模擬試験"));

    auto button = [this](const char *name, const QString &text, const QString &tip) {
        return core::ownWindowButton(*this, name, text, tip);
    };
    cmdStart = button("cmdStart", QStringLiteral("開始"), QStringLiteral("問題を選んで模擬試験を始めます"));
    cmdHelp = button("cmdHelp", QStringLiteral("ヘルプ"), QStringLiteral("ヘルプを表示します"));
    cmdBack = button("cmdBack", QStringLiteral("戻る"), QStringLiteral("メニューに戻ります（Esc キーでも戻れます）"));

    auto *note = new QLabel(
        QStringLiteral("本番と同じく、最後まで解いてからまとめて採点します。解答中は正解も解説も表示しません。\n"
                       "解答はそのつど保存され、途中で終わっても次に続きから解けます。"),
        this);
    note->setWordWrap(true);
    auto *leftColumn = new QVBoxLayout;
    leftColumn->addWidget(formatBox);
    leftColumn->addWidget(sourceBox, 1);
    auto *rightColumn = new QVBoxLayout;
    rightColumn->addWidget(lblPast);
    rightColumn->addWidget(tblPast, 1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(leftColumn, 1);
    middle->addLayout(rightColumn, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdStart);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdBack);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(note);
    column->addLayout(middle, 1);
    column->addLayout(buttons);

    // Tab runs down the left column, then into the past table, then along the buttons.
    setTabOrder(optFull, optSession);
    setTabOrder(optSession, optMini);
    setTabOrder(optMini, optWholeBank);
    setTabOrder(optWholeBank, optChosen);
    setTabOrder(optChosen, lstExaminations);
    setTabOrder(lstExaminations, chkUnanswered);
    setTabOrder(chkUnanswered, tblPast);
    setTabOrder(tblPast, cmdStart);
    setTabOrder(cmdStart, cmdHelp);
    setTabOrder(cmdHelp, cmdBack);
    // The two source buttons are exclusive, so optChosen toggles whenever either one changes; this
    // one connection keeps the list's enabled state current.
    connect(optChosen, &QRadioButton::toggled, this, [this] { updateControls(); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { start(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { help::openHelp(this); });
    connect(cmdBack, &QPushButton::clicked, this, &QWidget::close);
    // Esc works as 戻る.
    platform::useWindowKeys(*this, {[this] { cmdBack->click(); }, true});

    // updateControls runs after building: the whole bank is checked, so the list starts disabled.
    fillPast();
    updateControls();
    // The window takes the size stored under kSizeKey, or the default.
    core::placeOwnWindow(*this, state_, kSizeKey, kDefaultSize);
    cmdStart->setFocus();
}

void FrmMock::updateControls() {
    lstExaminations->setEnabled(optChosen->isChecked());
}

void FrmMock::fillPast() {
    const auto &results = state_.MockResults;
    // Rows run newest first: with three results, row 0 shows results[2] and row 2 shows
    // results[0].
    tblPast->setRowCount(static_cast<int>(results.size()));
    // Newest first.
    for (int r = 0; r < static_cast<int>(results.size()); ++r) {
        const core::MockResult &result = results[results.size() - 1 - static_cast<size_t>(r)];
        // finishedAt holds seconds since the epoch, shown in local time.
        const QDateTime when = QDateTime::fromSecsSinceEpoch(result.finishedAt);
        tblPast->setItem(r, 0, cell(when.toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
        tblPast->setItem(r, 1, cell(core::mockFormatInfo(result.format).name));
        // The score reads right／set, for example 130／200; a short paper adds （問題不足）.
        QString score = QStringLiteral("%1／%2").arg(result.right).arg(result.set);
        if (result.shortPaper()) score += QStringLiteral("（問題不足）");
        tblPast->setItem(r, 2, cell(score));
        // 合格 in blue, 不合格 in red.
        auto *verdict = cell(result.passed() ? QStringLiteral("合格") : QStringLiteral("不合格"));
        verdict->setForeground(result.passed() ? QColor(0, 0, 160) : QColor(180, 0, 0));
        tblPast->setItem(r, 3, verdict);
    }
    // The caption counts the papers, or says there are none yet.
    lblPast->setText(results.empty() ? QStringLiteral("これまでの模擬試験（まだありません）")
                                     : QStringLiteral("これまでの模擬試験（%1回）").arg(results.size()));
}

// Each failure shows a message and returns false, with the chooser still open and no paper in
// AppState.
bool FrmMock::start() {
    // The format comes from the checked radio button; Mini is taken when neither of the first two
    // is checked.
    const core::MockFormat format = optFull->isChecked()      ? core::MockFormat::Full
                                    : optSession->isChecked() ? core::MockFormat::Session
                                                              : core::MockFormat::Mini;
    DrawChoice choice{format, {}, chkUnanswered->isChecked()};
    // With chosen examinations only the ticked rows count, and none ticked stops here.
    if (optChosen->isChecked()) {
        for (int i = 0; i < lstExaminations->count(); ++i)
            if (lstExaminations->item(i)->checkState() == Qt::Checked)
                choice.examinations.push_back(lstExaminations->item(i)->data(Qt::UserRole).toInt());
        if (choice.examinations.empty()) {
            platform::messageBoxes().ok(this, core::kMessageTitle,
                                        QStringLiteral("出題する回にチェックをつけてください。"));
            return false;
        }
    }
    // Answered flags are built only when unanswered questions come first: then they are sized by
    // the bank's count and filled from the answer log. Otherwise the size is 0 and composePaper
    // gets an empty span.
    const AnsweredQuestions answered(choice.preferUnanswered ? state_.QuestionBank.count() : 0,
                                     state_.AnswerLog.entries());
    const Composition composition =
        composePaper(state_.QuestionBank, choice, choice.preferUnanswered ? answered.flags() : std::span<const bool>(),
                     platform::randomSource());
    // A composition with no questions starts nothing.
    if (composition.setCount() == 0) {
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    QStringLiteral("選んだ範囲には出題できる問題がありません。"));
        return false;
    }
    // A non-empty shortfall text is shown with a yes/no question; いいえ starts nothing.
    const QString shortfall = shortfallMessage(composition);
    if (!shortfall.isEmpty()
        && !platform::messageBoxes().yesNo(this, core::kMessageTitle,
                                           shortfall + QStringLiteral("\n\nこのまま始めますか？")))
        return false;
    // The new paper is stamped with the current wall-clock second.
    state_.MockPaperInProgress =
        newPaper(state_.QuestionBank, composition, format, platform::clock().wallNanoseconds() / 1'000'000'000);
    QString message;
    if (!core::saveMockPaperNow(state_, &message)) {
        // A paper that cannot be kept is not started: a crash would lose it.
        state_.MockPaperInProgress.reset();
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    message + QStringLiteral("\n模擬試験は始めませんでした。"));
        return false;
    }
    // This window's position is stored before the paper window opens in its place.
    core::storeWindowPosition(state_, *this);
    showPaper(state_, menu_, links_, this);
    // leaving_ is set before close(), so closeEvent skips the return to the menu.
    leaving_ = true;
    close();
    return true;
}

// The size is stored on every close; the menu comes back only when no paper window took this
// window's place.
void FrmMock::closeEvent(QCloseEvent *event) {
    state_.Preferences.setSize(kSizeKey, size());
    if (!leaving_) core::returnToMenu(state_, *this, menu_);
    event->accept();
}

// Without a paper in progress there is nothing to offer. The message boxes are owned by the menu
// while it is visible, and by no window otherwise.
QWidget *offerToResume(core::AppState &state, QWidget &menu, const MockLinks &links) {
    if (!state.MockPaperInProgress) return nullptr;
    QWidget *parent = menu.isVisible() ? &menu : nullptr;
    // いいえ to continuing leads to a second question: はい there discards the paper and saves its
    // absence, reporting a failed save, and いいえ keeps it. No window opens on either path.
    if (!platform::messageBoxes().yesNo(parent, core::kMessageTitle, kResumeQuestion)) {
        if (platform::messageBoxes().yesNo(parent, core::kMessageTitle,
                                           QStringLiteral("途中の模擬試験を破棄します。これまでの解答は採点されず、"
                                                          "元に戻せません。\n本当に破棄しますか？"))) {
            state.MockPaperInProgress.reset();
            QString message;
            if (!core::saveMockPaperNow(state, &message))
                platform::messageBoxes().ok(parent, core::kMessageTitle, message);
        }
        return nullptr;
    }
    // resolvePaper's text is shown when non-empty, and only then is the paper saved again below.
    const QString dropped = resolvePaper(state.QuestionBank, *state.MockPaperInProgress);
    if (!dropped.isEmpty()) platform::messageBoxes().ok(parent, core::kMessageTitle, dropped);
    // A paper with no question left in the bank is discarded and its absence saved; a failure of
    // that save is not reported.
    if (state.MockPaperInProgress->setCount() == 0) {
        platform::messageBoxes().ok(parent, core::kMessageTitle,
                                    QStringLiteral("途中の模擬試験の問題が今の問題集に一つもないため、続けられません。"
                                                   "この模擬試験は破棄します。"));
        state.MockPaperInProgress.reset();
        QString message;
        core::saveMockPaperNow(state, &message);
        return nullptr;
    }
    QString message;
    if (!dropped.isEmpty() && !core::saveMockPaperNow(state, &message))
        platform::messageBoxes().ok(parent, core::kMessageTitle, message);
    // The menu's position is stored only while it is shown, and the paper window then opens in the
    // menu's place.
    if (menu.isVisible()) core::storeWindowPosition(state, menu);
    return showPaper(state, &menu, links, &menu);
}

// A paper in progress is offered first. A resumed paper returns its window, a kept one leaves the
// menu as it is, and a discarded one falls through to a new chooser.
QWidget *openMockWindow(core::AppState &state, QWidget &menu, const MockLinks &links) {
    if (state.MockPaperInProgress) {
        if (QWidget *paper = offerToResume(state, menu, links)) return paper;
        // Kept for later: the menu stays.
        if (state.MockPaperInProgress) return nullptr;
    }
    auto *window = new FrmMock(state, &menu, links);
    core::showInPlaceOfMenu(*window, &menu);
    return window;
}

} // namespace mock
