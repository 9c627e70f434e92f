/*
 * Runs a mock paper in progress on three stacked pages: the question page, a paused page that
 * hides the question, and a break page between sessions. Answers, moves, review marks, pauses,
 * window changes and a periodic timer all save the paper, and save() settles the SessionClock
 * before writing. noteItemTime charges the clock time used to the item on screen. The clock runs
 * only while the question page is visible and neither paused nor on the break. A timer redraws the
 * countdown and ends the session when time is up. Ending the last session scores the paper, logs
 * its answers as a mock run, records the result, clears the paper in progress and opens the result
 * window in this one's place.
 */
#include "mock/frm_mock_paper.h"

#include "mock/frm_mock_result.h"
#include "mock/mock_scoring.h"
#include "mock/mock_texts.h"

#include "core/answer_log.h"
#include "core/figure_name.h"
#include "core/messages.h"
#include "core/window_navigation.h"
#include "drill/figure_search.h"
#include "drill/question_text.h"
#include "help/help_window.h"
#include "platform/clock.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/window_keys.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace mock {
namespace {

// Preferences key of this window's size; placeOwnWindow falls back to 1120×760 when none is
// stored.
const QString kSizeKey = QStringLiteral("mock.paper.size");
const QSize kDefaultSize(1120, 760);
// Numbers per grid row: with 10, question 24 (index 23) sits at row 2, column 3.
constexpr int kGridColumns = 10;

QFont pGothic(double points, bool bold = false) {
    return platform::formFont(platform::kPGothicFont, points, bold);
}

// Elapsed milliseconds from the platform clock, which every SessionClock call here is given.
std::int64_t nowMs() {
    return platform::clock().elapsedMilliseconds();
}

// Wall-clock seconds, used only as the finish time given to scorePaper.
std::int64_t nowSeconds() {
    return platform::clock().wallNanoseconds() / 1'000'000'000;
}

// The keys of the paper, shown in the window and the help.
const QString kKeysText = QStringLiteral("キー：1～5 選択肢　6 または 0 解なし　← 前へ　→ 次へ　R 見直し　"
                                         "Space または P 一時停止・再開");

} // namespace

// Builds the pages, the grid and the key handling, then the clock from the paper. A paper saved
// during the break opens on the break page.
FrmMockPaper::FrmMockPaper(core::AppState &state, QWidget *menu, MockLinks links)
    : QWidget(nullptr), state_(state), menu_(menu), links_(std::move(links)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmMockPaper"));
    setWindowTitle(QStringLiteral("模擬試験 - ") + state_.TitleText);
    setFont(pGothic(9.75));
    core::applyFormStyle(*this);

    auto button = [this](const char *name, const QString &text, const QString &tip) {
        return core::ownWindowButton(*this, name, text, tip, QSize(0, 30));
    };

    lblSession = new QLabel(this);
    lblSession->setObjectName(QStringLiteral("lblSession"));
    lblSession->setFont(pGothic(12, true));
    lblClock = new QLabel(this);
    lblClock->setObjectName(QStringLiteral("lblClock"));
    lblClock->setFont(pGothic(14, true));
    lblClock->setAccessibleName(QStringLiteral("残り時間"));
    cmdPause =
        button("cmdPause", QStringLiteral("一時停止"), QStringLiteral("時計を止めて問題を隠します（Space または P）"));
    cmdHelp = button("cmdHelp", QStringLiteral("ヘルプ"), QStringLiteral("ヘルプを表示します"));
    cmdBack = button("cmdBack", QStringLiteral("中断"),
                     QStringLiteral("解答を保存してメニューに戻ります。あとで続きから解けます（Esc）"));

    // The question page: the question and its figure at the left, the numbers of the paper at the right.
    txtMondai = new QTextBrowser(this);
    txtMondai->setObjectName(QStringLiteral("txtMondai"));
    txtMondai->setFont(pGothic(12));
    txtMondai->setOpenLinks(false);
    imgFigure = new QLabel(this);
    imgFigure->setObjectName(QStringLiteral("imgFigure"));
    imgFigure->setFixedSize(160, 120);
    imgFigure->setAlignment(Qt::AlignCenter);
    imgFigure->setFrameShape(QFrame::Box);
    cmdFigure = button("cmdFigure", QStringLiteral("図を拡大"), QStringLiteral("問題の図を別の窓で大きく表示します"));
    // Six mark buttons: indices 0 to 4 are choices 1 to 5, and index 5 is 解なし, which has a wider
    // minimum.
    for (int i = 0; i < 6; ++i) {
        cmdSelect[static_cast<size_t>(i)] =
            button(qPrintable(QStringLiteral("cmdSelect_%1").arg(i)), drill::choiceCaption(i, false),
                   i < 5 ? QStringLiteral("選択肢 %1 に印をつけます。もう一度押すと外れます（%1 キー）").arg(i + 1)
                         : QStringLiteral("「解なし」に印をつけます（6 または 0 キー）"));
        cmdSelect[static_cast<size_t>(i)]->setFont(pGothic(12, true));
        cmdSelect[static_cast<size_t>(i)]->setMinimumSize(i < 5 ? 40 : 64, 36);
        // Narrower than their text's wish on a small screen, wider where there is room.
        cmdSelect[static_cast<size_t>(i)]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    cmdPrev = button("cmdPrev", QStringLiteral("← 前へ"), QStringLiteral("前の問題（←）"));
    cmdNext = button("cmdNext", QStringLiteral("次へ →"), QStringLiteral("次の問題（→）"));
    cmdReview = button("cmdReview", QStringLiteral("見直し"),
                       QStringLiteral("あとで見直す印をつけます。もう一度押すと外れます（R）"));
    cmdReview->setCheckable(true);
    cmdFinish =
        button("cmdFinish", QStringLiteral("解答を終了する"), QStringLiteral("この部の解答を終えます。先に確認します"));

    auto *figureColumn = new QVBoxLayout;
    figureColumn->addWidget(imgFigure);
    figureColumn->addWidget(cmdFigure);
    figureColumn->addStretch(1);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(txtMondai, 1);
    textRow->addLayout(figureColumn);
    auto *choiceRow = new QHBoxLayout;
    for (QPushButton *choice : cmdSelect) choiceRow->addWidget(choice);
    choiceRow->addStretch(1);
    auto *moveRow = new QHBoxLayout;
    moveRow->addWidget(cmdPrev);
    moveRow->addWidget(cmdNext);
    moveRow->addSpacing(16);
    moveRow->addWidget(cmdReview);
    moveRow->addStretch(1);
    auto *questionColumn = new QVBoxLayout;
    questionColumn->addLayout(textRow, 1);
    questionColumn->addLayout(choiceRow);
    questionColumn->addLayout(moveRow);

    // gridPanel_ holds only the number buttons, so buildGrid can throw away its layout and buttons
    // and make new ones.
    gridPanel_ = new QWidget(this);
    gridPanel_->setObjectName(QStringLiteral("gridPanel"));
    auto *legend =
        new QLabel(QStringLiteral("<span style='background:#4080ff;color:white'>&nbsp;解答済&nbsp;</span> "
                                  "<span style='background:white;border:1px solid gray'>&nbsp;未解答&nbsp;</span> "
                                  "<span style='background:#ffb347'>&nbsp;見直し&nbsp;</span>"),
                   this);
    legend->setObjectName(QStringLiteral("lblLegend"));
    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(gridPanel_);
    gridColumn->addWidget(legend);
    gridColumn->addStretch(1);

    auto *questionPage = new QWidget(this);
    auto *questionLayout = new QHBoxLayout(questionPage);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    questionLayout->addLayout(questionColumn, 1);
    questionLayout->addLayout(gridColumn);

    auto *pausedPage = new QWidget(this);
    auto *pausedLabel = new QLabel(QStringLiteral("一時停止中です。時計は止まっています。\n"
                                                  "問題は再開するまで隠しています。"),
                                   pausedPage);
    pausedLabel->setFont(pGothic(14, true));
    pausedLabel->setAlignment(Qt::AlignCenter);
    cmdResume = button("cmdResume", QStringLiteral("再開"), QStringLiteral("時計を動かして続けます（Space または P）"));
    cmdResume->setMinimumWidth(160);
    auto *pausedLayout = new QVBoxLayout(pausedPage);
    pausedLayout->addStretch(1);
    pausedLayout->addWidget(pausedLabel);
    pausedLayout->addWidget(cmdResume, 0, Qt::AlignHCenter);
    pausedLayout->addStretch(1);

    auto *breakPage = new QWidget(this);
    lblBreak = new QLabel(breakPage);
    lblBreak->setObjectName(QStringLiteral("lblBreak"));
    lblBreak->setFont(pGothic(14, true));
    lblBreak->setAlignment(Qt::AlignCenter);
    lblBreak->setWordWrap(true);
    cmdAfternoon = button("cmdAfternoon", QStringLiteral("午後を始める"),
                          QStringLiteral("休憩を終えて午後の部を始めます。午後の時計が動きだします"));
    cmdAfternoon->setMinimumWidth(160);
    auto *breakLayout = new QVBoxLayout(breakPage);
    breakLayout->addStretch(1);
    breakLayout->addWidget(lblBreak);
    breakLayout->addWidget(cmdAfternoon, 0, Qt::AlignHCenter);
    breakLayout->addStretch(1);

    // The order of addWidget must match QuestionPage, PausedPage and BreakPage, since page() and
    // setCurrentIndex use those constants as indices into this stack.
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    pages_->addWidget(questionPage);
    pages_->addWidget(pausedPage);
    pages_->addWidget(breakPage);

    lblKeys = new QLabel(kKeysText, this);
    lblKeys->setObjectName(QStringLiteral("lblKeys"));
    lblKeys->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addWidget(lblSession);
    top->addStretch(1);
    lblClockCaption_ = new QLabel(QStringLiteral("残り時間"), this);
    top->addWidget(lblClockCaption_);
    top->addWidget(lblClock);
    top->addSpacing(12);
    top->addWidget(cmdPause);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblKeys, 1);
    bottom->addWidget(cmdFinish);
    bottom->addWidget(cmdHelp);
    bottom->addWidget(cmdBack);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addLayout(top);
    column->addWidget(pages_, 1);
    column->addLayout(bottom);

    // Built for the session now current; startAfternoon builds it again for the afternoon.
    buildGrid();

    for (int i = 0; i < 6; ++i)
        connect(cmdSelect[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { toggleChoice(i); });
    // At either end Prev and Next pass an index outside the session, which showItem ignores.
    connect(cmdPrev, &QPushButton::clicked, this, [this] { showItem(paper().currentItem - 1); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { showItem(paper().currentItem + 1); });
    connect(cmdReview, &QPushButton::clicked, this, [this] { toggleReview(); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { setPaused(!paused_); });
    connect(cmdResume, &QPushButton::clicked, this, [this] { setPaused(false); });
    connect(cmdAfternoon, &QPushButton::clicked, this, [this] { startAfternoon(); });
    connect(cmdFinish, &QPushButton::clicked, this, [this] { askToFinish(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { help::openHelp(this); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    // The enlarged figure opens only when pointPictureAt finds the current question's figure, and
    // this window's position is stored first.
    connect(cmdFigure, &QPushButton::clicked, this, [this] {
        if (!currentItem()) return;
        const core::MockItem &item = session().items[static_cast<size_t>(paper().currentItem)];
        if (!drill::pointPictureAt(state_, state_.QuestionBank.question(item.question), false)) return;
        core::storeWindowPosition(state_, *this);
        if (links_.showFigure) links_.showFigure(this);
    });
    platform::useWindowKeys(*this, {[this] { cmdBack->click(); }, true});
    // The paper's keys reach the window from whichever control has the focus.
    for (QWidget *child : findChildren<QWidget *>()) child->installEventFilter(this);
    // A session that ends (SIGTERM) quits the program: the clock stops and the paper is on disk first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        // Nothing is saved once the paper has been finished, or before clock_ exists, since this
        // connection is made before the clock.
        if (!state_.MockPaperInProgress || !clock_) return;
        clock_->setShown(false, nowMs());
        save();
    });

    // Until this point updateShown and the quit handler see a null clock_ and do nothing.
    clock_ = std::make_unique<SessionClock>(paper());
    // The periodic save in tick counts from here.
    lastSaveMs_ = nowMs();
    ticker_ = new QTimer(this);
    ticker_->setInterval(kTickMs);
    connect(ticker_, &QTimer::timeout, this, &FrmMockPaper::tick);
    ticker_->start();

    if (paper().onBreak) {
        pages_->setCurrentIndex(BreakPage);
    } else {
        pages_->setCurrentIndex(QuestionPage);
    }
    // The break text is set on every path, ready for the break page.
    lblBreak->setText(QStringLiteral("午前の部が終わりました。休憩です。\n"
                                     "休憩のあいだ時計は止まっています。用意ができたら午後を始めてください。"));
    // A stored item index is brought within the session, or to 0 when it is empty: with 40 items a
    // stored 57 becomes 39.
    paper().currentItem = std::clamp(paper().currentItem, 0, std::max(0, static_cast<int>(session().items.size()) - 1));
    refreshGrid();
    refreshItem();
    refreshClock();

    core::placeOwnWindow(*this, state_, kSizeKey, kDefaultSize);
    cmdNext->setFocus();
}

FrmMockPaper::~FrmMockPaper() = default;

// The index of the page on show in pages_.
int FrmMockPaper::page() const {
    return pages_->currentIndex();
}

// Clamps currentSession into the range of sessions, stores it back in the paper and returns that
// session.
core::MockSession &FrmMockPaper::session() const {
    core::MockPaper &p = paper();
    p.currentSession = std::clamp(p.currentSession, 0, static_cast<int>(p.sessions.size()) - 1);
    return p.sessions[static_cast<size_t>(p.currentSession)];
}

// Null when the index is outside the session, an empty session included; callers that change an
// item check this first.
core::MockItem *FrmMockPaper::currentItem() const {
    auto &items = session().items;
    const int index = paper().currentItem;
    return index >= 0 && index < static_cast<int>(items.size()) ? &items[static_cast<size_t>(index)] : nullptr;
}

// Makes one tool button per item of the current session. The buttons take no focus, so clicking
// one leaves the focus where it was.
void FrmMockPaper::buildGrid() {
    // Deleting a layout leaves its widgets alive, so the old buttons are deleted one by one.
    delete gridPanel_->layout();
    for (QToolButton *number : grid) delete number;
    grid.clear();
    auto *layout = new QGridLayout(gridPanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    const int count = static_cast<int>(session().items.size());
    for (int i = 0; i < count; ++i) {
        auto *number = new QToolButton(gridPanel_);
        number->setObjectName(QStringLiteral("grid_%1").arg(i + 1));
        number->setText(QString::number(i + 1));
        number->setFixedSize(28, 22);
        number->setFont(pGothic(8.5));
        number->setFocusPolicy(Qt::NoFocus);
        // Numbers rebuilt by startAfternoon come after the constructor's filter loop, so each one
        // installs the filter itself.
        number->installEventFilter(this);
        // Each number captures its own index, so a click shows that item.
        connect(number, &QToolButton::clicked, this, [this, i] { showItem(i); });
        layout->addWidget(number, i / kGridColumns, i % kGridColumns);
        grid.push_back(number);
    }
}

// A review mark shows orange over any answer, an answered item is blue with white text, and any
// other item is white; the current item gets a 3px black border. The loop stops at the shorter of
// grid and items.
void FrmMockPaper::refreshGrid() {
    const auto &items = session().items;
    for (size_t i = 0; i < grid.size() && i < items.size(); ++i) {
        const core::MockItem &item = items[i];
        const bool current = static_cast<int>(i) == paper().currentItem;
        const QString background = item.review       ? QStringLiteral("#ffb347")
                                   : item.answered() ? QStringLiteral("#4080ff")
                                                     : QStringLiteral("white");
        const QString colour = item.answered() && !item.review ? QStringLiteral("white") : QStringLiteral("black");
        grid[i]->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; color: %2; border: %3; }")
                .arg(background, colour,
                     current ? QStringLiteral("3px solid black") : QStringLiteral("1px solid gray")));
        // The tooltip doubles as the accessible name, for example 問7：解答済・見直し.
        QString state = item.answered() ? QStringLiteral("解答済") : QStringLiteral("未解答");
        if (item.review) state += QStringLiteral("・見直し");
        grid[i]->setToolTip(QStringLiteral("問%1：%2").arg(i + 1).arg(state));
        grid[i]->setAccessibleName(grid[i]->toolTip());
    }
}

void FrmMockPaper::refreshItem() {
    const auto &items = session().items;
    const int index = paper().currentItem;
    const QString title = sessionTitle(paper().format, paper().currentSession);
    // During the break only the session label changes.
    if (paper().onBreak) {
        lblSession->setText(core::mockFormatInfo(paper().format).name + QStringLiteral("　休憩"));
        return;
    }
    if (items.empty()) {
        // Every question of this session has left the bank: only 解答を終了する is left to do.
        lblSession->setText(title);
        txtMondai->setPlainText(QStringLiteral("この部の問題は、今の問題集に一つもありません。"));
        return;
    }
    // Relies on currentItem lying within items, as the constructor's clamp and showItem's range
    // check keep it.
    const core::MockItem &item = items[static_cast<size_t>(index)];
    const core::QuestionRecord &question = state_.QuestionBank.question(item.question);
    lblSession->setText(
        QStringLiteral("%1　問%2／%3　%4").arg(title).arg(index + 1).arg(items.size()).arg(genreName(item.genre)));
    txtMondai->setPlainText(QStringLiteral("問%1\n").arg(index + 1)
                            + drill::withLineFeeds(drill::expandQuestionText(question.MONDAI)));
    for (int i = 0; i < 6; ++i)
        cmdSelect[static_cast<size_t>(i)]->setText(drill::choiceCaption(i, item.marks[static_cast<size_t>(i)]));
    cmdReview->setChecked(item.review);
    cmdReview->setText(item.review ? QStringLiteral("見直し ✓") : QStringLiteral("見直し"));
    cmdPrev->setEnabled(index > 0);
    cmdNext->setEnabled(index + 1 < static_cast<int>(items.size()));

    // The figure as the drill finds it; the thumbnail at the label's size.
    const QString &name = question.M_GAZO_FILE_NAME;
    imgFigure->clear();
    bool shown = false;
    // A figure is loaded only when the question names one, figures are wanted, the name is a plain
    // figure name and the picture folder is found.
    if (!name.isEmpty() && drill::figuresWanted(state_) && core::isPlainFigureName(name)
        && drill::ensurePictureFolder(state_, name)) {
        const QImage figure = drill::loadPicture(state_, state_.PictureFolder + name);
        if (!figure.isNull()) {
            // The image is scaled at the device pixel ratio: at 2.0 the 160×120 label gets an
            // image fitting 320×240, drawn back at 160×120 logical pixels.
            const double dpr = devicePixelRatioF();
            QPixmap thumbnail = QPixmap::fromImage(
                figure.scaled(imgFigure->size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            thumbnail.setDevicePixelRatio(dpr);
            imgFigure->setPixmap(thumbnail);
            shown = true;
        } else {
            imgFigure->setText(QStringLiteral("図を読み込めません"));
        }
    }
    // The frame and 図を拡大 show whenever the question names a figure, even one not loaded, but the
    // button works only when the thumbnail showed.
    imgFigure->setVisible(!name.isEmpty());
    cmdFigure->setVisible(!name.isEmpty());
    cmdFigure->setEnabled(shown);
}

// During the break the label reads 休憩中 and the caption hides; otherwise countdownText shows the
// remaining time, and at 600,000 ms or less it turns red.
void FrmMockPaper::refreshClock() {
    const std::int64_t remaining = clock_->remainingMs(nowMs());
    lblClock->setText(paper().onBreak ? QStringLiteral("休憩中") : countdownText(remaining));
    lblClockCaption_->setVisible(!paper().onBreak);
    // The last ten minutes in red.
    lblClock->setStyleSheet(!paper().onBreak && remaining <= 10 * 60 * 1000 ? QStringLiteral("color: rgb(200, 0, 0);")
                                                                            : QString());
}

std::int64_t FrmMockPaper::remainingMs() const {
    return clock_->remainingMs(nowMs());
}

// The clock runs while the question page is on a screen: shown, not minimized, neither paused nor on the break.
void FrmMockPaper::updateShown() {
    // The clock is left alone while a session is ending, so window events around endSession's
    // message box cannot start it again.
    if (!clock_ || ending_) return;
    const bool running = isVisible() && !isMinimized() && !paused_ && !paper().onBreak;
    clock_->setShown(running, nowMs());
}

// Adds the clock time used since itemShownUsedMs_ to the current item, rounded to whole seconds:
// 12,600 ms more on an item at 30 s gives 43 s, and the total is held between 0 and 86,400. The
// mark moves to now even without an item, so the same span is not charged twice.
void FrmMockPaper::noteItemTime() {
    const std::int64_t used = clock_->usedMs(nowMs());
    auto &items = session().items;
    if (paper().currentItem >= 0 && paper().currentItem < static_cast<int>(items.size())) {
        core::MockItem &item = items[static_cast<size_t>(paper().currentItem)];
        const std::int64_t seconds = item.seconds + (used - itemShownUsedMs_ + 500) / 1000;
        item.seconds = static_cast<std::int32_t>(std::clamp<std::int64_t>(seconds, 0, 86400));
    }
    itemShownUsedMs_ = used;
}

// Settles the clock first, so the saved paper carries the time used until now, and restarts the
// periodic save interval.
void FrmMockPaper::save() {
    if (!state_.MockPaperInProgress) return;
    const std::int64_t now = nowMs();
    if (clock_) clock_->settle(now);
    lastSaveMs_ = now;
    QString message;
    if (!core::saveMockPaperNow(state_, &message) && !saveFailureShown_) {
        // Said once; every later answer tries again.
        saveFailureShown_ = true;
        platform::messageBoxes().ok(this, core::kMessageTitle, message);
    }
}

// Ignored off the question page or for an index outside the session; the time so far goes to the
// item being left before the switch.
void FrmMockPaper::showItem(int item) {
    if (page() != QuestionPage) return;
    const int count = static_cast<int>(session().items.size());
    if (item < 0 || item >= count) return;
    noteItemTime();
    paper().currentItem = item;
    refreshItem();
    refreshGrid();
    save();
}

// Each mark toggles on its own, so several can be set at once; the time until the change goes to
// this item.
void FrmMockPaper::toggleChoice(int choice) {
    if (page() != QuestionPage || choice < 0 || choice >= 6 || !currentItem()) return;
    core::MockItem &item = session().items[static_cast<size_t>(paper().currentItem)];
    item.marks[static_cast<size_t>(choice)] = !item.marks[static_cast<size_t>(choice)];
    noteItemTime();
    refreshItem();
    refreshGrid();
    save();
}

// Only the review mark flips; no time is noted.
void FrmMockPaper::toggleReview() {
    if (page() != QuestionPage || !currentItem()) return;
    core::MockItem &item = session().items[static_cast<size_t>(paper().currentItem)];
    item.review = !item.review;
    refreshItem();
    refreshGrid();
    save();
}

// Does nothing during the break or when already in the wanted state. Pausing charges the item its
// time first, and resuming moves its mark to the clock's used time, so the paused span is charged
// to no item.
void FrmMockPaper::setPaused(bool paused) {
    if (paper().onBreak || paused == paused_) return;
    if (paused) noteItemTime();
    paused_ = paused;
    clock_->setPaused(paused, nowMs());
    if (!paused) itemShownUsedMs_ = clock_->usedMs(nowMs());
    pages_->setCurrentIndex(paused ? PausedPage : QuestionPage);
    cmdPause->setText(paused ? QStringLiteral("再開") : QStringLiteral("一時停止"));
    // Moving, marking and finishing are off while paused; the choice keys are stopped by
    // toggleChoice's page check.
    for (QPushButton *b : {cmdFinish, cmdPrev, cmdNext, cmdReview}) b->setEnabled(!paused);
    if (!paused) refreshItem();
    updateShown();
    refreshClock();
    save();
    (paused ? cmdResume : cmdNext)->setFocus();
}

// Ends the break on the clock, starts the item timer from now and rebuilds the grid for the
// session then current.
void FrmMockPaper::startAfternoon() {
    if (!paper().onBreak) return;
    clock_->endBreak(nowMs());
    itemShownUsedMs_ = clock_->usedMs(nowMs());
    buildGrid();
    pages_->setCurrentIndex(QuestionPage);
    cmdPause->setEnabled(true);
    cmdFinish->setEnabled(true);
    refreshGrid();
    refreshItem();
    updateShown();
    refreshClock();
    save();
    cmdNext->setFocus();
}

// The paper is saved before the question, so the copy on disk is current while it waits; いいえ
// leaves the session running.
bool FrmMockPaper::askToFinish() {
    if (page() != QuestionPage || ending_) return false;
    noteItemTime();
    save();
    if (!platform::messageBoxes().yesNo(this, core::kMessageTitle, endQuestion(paper()))) return false;
    endSession(false);
    return true;
}

// Runs every kTickMs. The countdown is redrawn even when paused or on the break, but only a
// running session can end by time. The save every kSaveEveryMs also waits while the window is
// hidden or minimized.
void FrmMockPaper::tick() {
    if (!state_.MockPaperInProgress || ending_) return;
    const std::int64_t now = nowMs();
    refreshClock();
    if (paper().onBreak || paused_) return;
    if (clock_->timeUp(now)) {
        endSession(true);
        return;
    }
    if (now - lastSaveMs_ >= kSaveEveryMs && isVisible() && !isMinimized()) save();
}

// ending_ is held through the message box, whose event loop keeps the timer firing; without it
// tick would find the time up again and come back in here.
void FrmMockPaper::endSession(bool timeUp) {
    ending_ = true;
    noteItemTime();
    const QString name = sessionName(paper().format, paper().currentSession);
    clock_->setShown(false, nowMs());
    // finishSession tells whether this was the last session; an earlier one is saved before the
    // break page shows.
    const bool last = clock_->finishSession(nowMs());
    if (!last) save();
    if (timeUp)
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    last ? QStringLiteral("時間になりました。解答を終了して採点します。")
                                         : QStringLiteral("時間になりました。%1の解答を終了します。\n"
                                                          "休憩のあと、午後の部を始めてください。")
                                               .arg(name));
    ending_ = false;
    // The last session goes straight to scoring; an earlier one switches to the break page, with
    // pausing and finishing off until startAfternoon.
    if (last) {
        finishPaper();
        return;
    }
    pages_->setCurrentIndex(BreakPage);
    cmdPause->setEnabled(false);
    cmdFinish->setEnabled(false);
    refreshItem();
    refreshClock();
    cmdAfternoon->setFocus();
}

// Works on a copy of the paper, since the paper in progress is cleared below and the copy is
// handed to the result window.
void FrmMockPaper::finishPaper() {
    ending_ = true;
    core::MockPaper ended = paper();
    const core::MockResult result = scorePaper(state_.QuestionBank, ended, nowSeconds());
    // Every answer goes into the answer log as the mock's; "rireki" takes none.
    for (const core::MockSession &s : ended.sessions)
        for (const core::MockItem &item : s.items) {
            // Unanswered items and question numbers outside 1 to the bank's count are skipped.
            if (!item.answered() || item.question < 1 || item.question > state_.QuestionBank.count()) continue;
            const core::QuestionRecord &question = state_.QuestionBank.question(item.question);
            state_.AnswerLog.appendVerdict(item.question, question.MONDAI_ID, answerText(item),
                                           itemRight(question, item), item.seconds, core::RunKind::Mock);
        }
    QString message;
    // A failure to record the result is only reported; the paper is cleared anyway.
    if (!core::appendMockResult(state_, result, &message))
        platform::messageBoxes().ok(this, core::kMessageTitle, message);
    // Saving after the reset stores that no paper is in progress.
    state_.MockPaperInProgress.reset();
    if (!core::saveMockPaperNow(state_, &message)) platform::messageBoxes().ok(this, core::kMessageTitle, message);
    // The timer stops before the result window takes this window's place.
    ticker_->stop();
    core::storeWindowPosition(state_, *this);
    auto *results = new FrmMockResult(state_, menu_, links_, result, std::move(ended));
    core::showInPlaceOfMenu(*results, this);
    emit paperFinished();
    // leaving_ keeps closeEvent from returning to the menu, since the result window has taken its
    // place.
    leaving_ = true;
    close();
}

// Asks only on the question or paused page; on the break page 中断 closes at once. Either way
// closeEvent saves the paper.
void FrmMockPaper::cmdBack_Click() {
    if (page() == QuestionPage || page() == PausedPage) {
        if (!platform::messageBoxes().yesNo(
                this, core::kMessageTitle,
                QStringLiteral("模擬試験を中断してメニューに戻りますか？\n"
                               "解答と残り時間は保存され、次に「模擬試験」を押したときか次に velk を起動したときに"
                               "続きから解けます。中断しているあいだ時計は止まっています。")))
            return;
    }
    close();
}

// Keypad digits count as digits. Any other modifier, or a held key's repeats, leave the key to the
// focused control.
bool FrmMockPaper::handleKey(const QKeyEvent &key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier || key.isAutoRepeat()) return false;
    switch (key.key()) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
    case Qt::Key_5:
        // Key_1 to Key_5 are consecutive, so 3 gives choice index 2.
        toggleChoice(key.key() - Qt::Key_1);
        return true;
    case Qt::Key_6:
    case Qt::Key_0:
        toggleChoice(5);
        return true;
    case Qt::Key_Left:
        // click() does nothing on a disabled button, so ← on the first item is taken but moves
        // nowhere.
        if (page() == QuestionPage) cmdPrev->click();
        return true;
    case Qt::Key_Right:
        if (page() == QuestionPage) cmdNext->click();
        return true;
    case Qt::Key_R:
        if (page() == QuestionPage) cmdReview->click();
        return true;
    case Qt::Key_Space:
    case Qt::Key_P:
        // On the break page Space and P are not taken, so they reach the focused control.
        if (page() != BreakPage) setPaused(!paused_);
        return page() != BreakPage;
    default:
        return false;
    }
}

// Every child is filtered, so the paper's keys work whichever control has the focus, and a handled
// key goes no further.
bool FrmMockPaper::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && handleKey(*static_cast<QKeyEvent *>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void FrmMockPaper::keyPressEvent(QKeyEvent *event) {
    if (handleKey(*event)) return;
    QWidget::keyPressEvent(event);
}

// Starts the clock when the question page can run and moves the item's mark to now, so time spent
// hidden is not charged to it.
void FrmMockPaper::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    updateShown();
    itemShownUsedMs_ = clock_->usedMs(nowMs());
}

// Charges the current item, stops the clock now that the window is hidden and saves; skipped once
// the paper is finished.
void FrmMockPaper::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    if (!state_.MockPaperInProgress) return;
    noteItemTime();
    updateShown();
    save();
}

// Minimizing and restoring arrive as window state changes: the clock stops or starts, and the
// paper is saved.
void FrmMockPaper::changeEvent(QEvent *event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && state_.MockPaperInProgress) {
        updateShown();
        save();
    }
}

void FrmMockPaper::closeEvent(QCloseEvent *event) {
    // Closing never loses the paper: the clock stops and the paper is saved, to be continued later.
    if (state_.MockPaperInProgress && clock_) {
        noteItemTime();
        clock_->setShown(false, nowMs());
        save();
    }
    // The size is stored even for a finished paper; the menu comes back unless the result window
    // took this window's place.
    ticker_->stop();
    state_.Preferences.setSize(kSizeKey, size());
    if (!leaving_) core::returnToMenu(state_, *this, menu_);
    event->accept();
}

// Opens the paper window in the menu's place and returns it.
FrmMockPaper *openPaperWindow(core::AppState &state, QWidget &menu, const MockLinks &links) {
    auto *window = new FrmMockPaper(state, &menu, links);
    core::showInPlaceOfMenu(*window, &menu);
    return window;
}

} // namespace mock
