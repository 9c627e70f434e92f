// 模擬試験's windows driven offscreen on a manual clock with scripted message boxes: a paper chosen, answered,
// paused, ended and scored; the question at start-up of a paper left unfinished; the time running out and
// the break of 本番形式.
#include "app/menu_requests.h"
#include "core/answer_log.h"
#include "core/app_state.h"
#include "core/exam_paper.h"
#include "core/option_values.h"
#include "mock/frm_mock.h"
#include "mock/frm_mock_paper.h"
#include "mock/frm_mock_result.h"
#include "mock/mock_texts.h"
#include "platform/clock.h"
#include "platform/scripted_message_boxes.h"
#include "tests/test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

namespace {

// A fixed day for the manual clock: init starts each test at 9:30 on this date, so every time the
// windows read follows from the advances the test makes.
const QDate kToday(2026, 12, 13);

// The paper's 200 questions exactly: each genre of the examination with as many as a paper of 200 takes.
// Question q's key is choice 1 + q % 5; every seventh asks for two (q % 5 + 1 and the next).
void fillBank(core::AppState &state, int dropFromFirstGenre = 0) {
    // One entry per question of a full paper, in examPaper()'s order, so each genre's code appears
    // as many times as that genre has questions.
    std::vector<QString> genres;
    for (const core::PaperGenre &genre : core::examPaper())
        for (int i = 0; i < genre.questions; ++i) genres.push_back(genre.code);
    // Dropping entries from the front removes them from the first genre only, as long as the count
    // is no more than that genre's size; openState(3) leaves 197 questions, the count
    // shortBankIsToldBeforeTheStart expects.
    genres.erase(genres.begin(), genres.begin() + dropFromFirstGenre);
    // q runs from 1, hence genres[q - 1]; for example q = 7 gives key 3 and, being a multiple of
    // seven, the answer "3|4", while q = 14 gives key 5 and "5|1", because key % 5 + 1 wraps 5
    // round to 1.
    testsupport::fillBank(state, static_cast<int>(genres.size()), [&genres](int q) {
        const int key = 1 + q % 5;
        const QString seikai = q % 7 == 0 ? QStringLiteral("%1|%2").arg(key).arg(key % 5 + 1) : QString::number(key);
        return testsupport::question(testsupport::numberedId(q), QStringLiteral("第45回"),
                                     genres[static_cast<size_t>(q - 1)], QStringLiteral("問題%1").arg(q),
                                     QStringLiteral("解説%1").arg(q), seikai);
    });
}

// Reads the paper exactly as saved, so the tests check the file rather than memory; a missing or
// empty file gives nullopt, and callers that dereference the result rely on the paper having just
// been saved.
std::optional<core::MockPaper> paperOnDisk(const core::AppState &state) {
    const QByteArray bytes = testsupport::readAll(state.filePath(state.MockPaperFileName));
    if (bytes.isEmpty()) return std::nullopt;
    return core::readMockPaper(bytes);
}

} // namespace

// Qt Test calls init before each private slot and cleanup after it, so every test gets its own
// clock, message script, run log, temporary folder and state.
class TestMockWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void choosingAnsweringPausingEndingAndResults();
    void resumeAtStartUp_data();
    void resumeAtStartUp();
    void timeUpEndsTheSessionAndTheBreakWaits();
    void shortBankIsToldBeforeTheStart();

private:
    void openState(int dropFromFirstGenre = 0);
    mock::FrmMockPaper *startPaper(QRadioButton *mock::FrmMock::*format);
    mock::MockLinks links();

    // The temporary folder holding the state's files; it is reset after the state in cleanup, so
    // the state never outlives its folder.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<core::AppState> state_;
    // A plain widget named FrmMenu that is handed to the mock windows as the menu; the tests check
    // that it hides while a paper is open and shows again after a paper is discarded.
    std::unique_ptr<QWidget> menu_;
    platform::ManualClock clock_;
    platform::ScriptedMessageBoxes messages_;
    // Every RunPlan passed to links().startRun, in order, so a test can replay the question choice
    // of a review run.
    std::vector<drill::RunPlan> runs_;
};

void TestMockWindows::init() {
    // Milliseconds since the epoch times 1'000'000 gives the clock's start in nanoseconds; after
    // this it moves only through advanceMilliseconds.
    clock_ = platform::ManualClock(QDateTime(kToday, QTime(9, 30)).toMSecsSinceEpoch() * 1'000'000);
    // Installed process-wide so the windows take their time from this clock; a window sees an
    // advance only when tick() is called.
    platform::setClock(&clock_);
    // Clears both the scripted answers and the log of shown boxes, so message counts in each test
    // start from zero.
    messages_ = {};
    platform::setMessageBoxes(&messages_);
    runs_.clear();
}

void TestMockWindows::cleanup() {
    // Closes every top-level window except the menu, then lets deferred deletes run, so no window
    // opened on *state_ is left when the state and its folder are destroyed below.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget != menu_.get()) widget->close();
    testsupport::flushDeletes();
    menu_.reset();
    state_.reset();
    dir_.reset();
    // Unhooks the message boxes and the clock last, after every window that could use them is
    // gone.
    platform::setMessageBoxes(nullptr);
    platform::setClock(nullptr);
}

// Each call makes a new temporary folder, applies default settings and then fills the bank, so the
// windows always see a full bank, or one short by dropFromFirstGenre questions.
void TestMockWindows::openState(int dropFromFirstGenre) {
    dir_ = std::make_unique<QTemporaryDir>();
    state_ = std::make_unique<core::AppState>(testsupport::stateIn(dir_->path()));
    core::applyDefaultSettings(*state_);
    state_->TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    fillBank(*state_, dropFromFirstGenre);
    menu_ = std::make_unique<QWidget>();
    menu_->setObjectName(QStringLiteral("FrmMenu"));
    menu_->resize(400, 300);
    menu_->show();
}

// showFigure does nothing; startRun records the plan and returns true, so a review started from
// the result window ends here with the plan kept in runs_.
mock::MockLinks TestMockWindows::links() {
    mock::MockLinks links;
    links.showFigure = [](QWidget *) {};
    links.startRun = [this](const drill::RunPlan &plan, QWidget *) {
        runs_.push_back(plan);
        return true;
    };
    return links;
}

// The pointer to member chooses the format's radio button (optMini, optSession or optFull); the
// result is nullptr when no chooser opens or when exactly one paper window is not open after the
// start, as when a message answered No refuses the start.
mock::FrmMockPaper *TestMockWindows::startPaper(QRadioButton *mock::FrmMock::*format) {
    auto *chooser = qobject_cast<mock::FrmMock *>(mock::openMockWindow(*state_, *menu_, links()));
    if (!chooser) return nullptr;
    (chooser->*format)->setChecked(true);
    chooser->cmdStart->click();
    testsupport::flushDeletes();
    const auto papers = testsupport::openWindows<mock::FrmMockPaper>();
    return papers.size() == 1 ? papers[0] : nullptr;
}

void TestMockWindows::choosingAnsweringPausingEndingAndResults() {
    openState();
    auto *paper = startPaper(&mock::FrmMock::optMini);
    QVERIFY(paper);
    QVERIFY(QTest::qWaitForWindowExposed(paper));
    QVERIFY(!menu_->isVisible());
    QVERIFY(messages_.shown.isEmpty());
    QCOMPARE(state_->MockPaperInProgress->sessions.size(), size_t(1));
    QCOMPARE(state_->MockPaperInProgress->sessions[0].items.size(), size_t(50));
    QCOMPARE(paper->grid.size(), size_t(50));
    QVERIFY(paper->lblKeys->text().contains(QStringLiteral("R 見直し")));
    // The mini paper's full time, before any tick.
    QCOMPARE(paper->lblClock->text(), QStringLiteral("1:15:00"));
    // Small enough for 1280 × 1024 at a scale of 200 %.
    QVERIFY2(
        paper->minimumSizeHint().width() <= 640 && paper->minimumSizeHint().height() <= 480,
        qPrintable(
            QStringLiteral("%1 × %2").arg(paper->minimumSizeHint().width()).arg(paper->minimumSizeHint().height())));

    // Keys from whichever control has the focus: a choice on and off, 解なし by 0, ← and →, R.
    QTest::keyClick(paper->txtMondai, Qt::Key_3);
    // 3, 1 and then 3 again toggle choice 3 on and off, leaving only choice 1 marked, as the next
    // check shows.
    QTest::keyClick(paper->txtMondai, Qt::Key_1);
    QTest::keyClick(paper, Qt::Key_3);
    // Reads the items afresh on each call rather than keeping a reference taken now.
    const auto &items = [this]() -> const std::vector<core::MockItem> & {
        return state_->MockPaperInProgress->sessions[0].items;
    };
    QCOMPARE(items()[0].marks, (std::array<bool, 6>{true, false, false, false, false, false}));
    QCOMPARE(paper->cmdSelect[0]->text(), QStringLiteral("【１】"));
    // Saved at the answer: the file holds it.
    QCOMPARE(paperOnDisk(*state_)->sessions[0].items[0].marks[0], true);
    // The minute passes while item 0 is open, and it becomes items()[0].seconds == 60 further
    // down.
    clock_.advanceMilliseconds(60'000);
    QTest::keyClick(paper->cmdNext, Qt::Key_Right);
    QCOMPARE(state_->MockPaperInProgress->currentItem, 1);
    // 0 sets marks[5], the sixth slot of the array, which holds 解なし.
    QTest::keyClick(paper, Qt::Key_0);
    QTest::keyClick(paper, Qt::Key_R);
    QVERIFY(items()[1].marks[5]);
    QVERIFY(items()[1].review);
    QVERIFY(paperOnDisk(*state_)->sessions[0].items[1].review);
    QCOMPARE(paperOnDisk(*state_)->currentItem, 1);
    // Item 1 (見直し) and item 0 (answered) get different colours in the grid.
    QVERIFY(paper->grid[1]->styleSheet().contains(QStringLiteral("#ffb347")));
    QVERIFY(paper->grid[0]->styleSheet().contains(QStringLiteral("#4080ff")));
    QTest::keyClick(paper, Qt::Key_Left);
    QCOMPARE(state_->MockPaperInProgress->currentItem, 0);
    // Any number of the grid opens its question.
    paper->grid[9]->click();
    QCOMPARE(state_->MockPaperInProgress->currentItem, 9);
    QVERIFY(paper->txtMondai->toPlainText().startsWith(QStringLiteral("問10\n")));
    QCOMPARE(items()[0].seconds, 60);
    // 1:15:00 less the minute used gives 1:14:00.
    paper->tick();
    QCOMPARE(paper->lblClock->text(), QStringLiteral("1:14:00"));
    // While the clock runs the paper is saved every few seconds, answered or not.
    clock_.advanceMilliseconds(mock::kSaveEveryMs);
    paper->tick();
    // usedMs sums every running stretch: 60'000 plus the kSaveEveryMs just advanced.
    QCOMPARE(paperOnDisk(*state_)->sessions[0].usedMs, 60'000 + mock::kSaveEveryMs);

    // Hidden, the clock stands; paused, it stands and the question is hidden.
    paper->hide();
    clock_.advanceMilliseconds(600'000);
    paper->show();
    // The 600 s spent hidden are not counted: 75 minutes − 60 s − kSaveEveryMs = 74 × 60'000 −
    // kSaveEveryMs.
    QCOMPARE(paper->remainingMs(), 74 * 60'000 - mock::kSaveEveryMs);
    QTest::keyClick(paper, Qt::Key_Space);
    QCOMPARE(paper->page(), int(mock::FrmMockPaper::PausedPage));
    QVERIFY(!paper->txtMondai->isVisible());
    QTest::keyClick(paper, Qt::Key_2); // nothing is marked while paused
    // These 30 s stop the paper's time but are counted as pausedSeconds, which the result later
    // shows as 30.
    clock_.advanceMilliseconds(30'000);
    paper->tick();
    QCOMPARE(paper->remainingMs(), 74 * 60'000 - mock::kSaveEveryMs);
    QTest::keyClick(paper, Qt::Key_P);
    QCOMPARE(paper->page(), int(mock::FrmMockPaper::QuestionPage));
    QVERIFY(!items()[9].answered());
    // These 10 s do run, so usedSeconds = 60 + kSaveEveryMs / 1000 + 10, as checked after scoring.
    clock_.advanceMilliseconds(10'000);

    // 解答を終了する asks, naming the unanswered and the 見直し numbers; いいえ keeps the paper.
    messages_.answers = {platform::MessageAnswer::No};
    paper->cmdFinish->click();
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown[0].buttons, platform::MessageButtons::YesNo);
    // Items 1 and 2 are answered (2 with 解なし), so 問3～50 make 48.
    QVERIFY2(messages_.shown[0].text.contains(QStringLiteral("未解答の問題（48問）：問3～50")),
             qPrintable(messages_.shown[0].text));
    QVERIFY(messages_.shown[0].text.contains(QStringLiteral("見直しの印がある問題（1問）：問2")));
    QVERIFY(paper->isVisible());
    messages_.answers = {platform::MessageAnswer::Yes};
    paper->cmdFinish->click();
    testsupport::flushDeletes();

    // Scored: the result kept and appended, the answers in the log as the mock's, nothing in "rireki".
    QVERIFY(!state_->MockPaperInProgress);
    QVERIFY(!QFile::exists(state_->filePath(state_->MockPaperFileName)));
    QCOMPARE(state_->MockResults.size(), size_t(1));
    const core::MockResult &result = state_->MockResults[0];
    QCOMPARE(result.set, 50);
    QCOMPARE(result.pauses, 1);
    QCOMPARE(result.pausedSeconds, 30);
    QCOMPARE(result.usedSeconds, 70 + mock::kSaveEveryMs / 1000);
    QVERIFY(testsupport::readAll(state_->filePath(state_->MockResultsFileName)).contains('\n'));
    // Two log entries, one for each answered item: the answer to 問1 and the 解なし of 問2.
    QCOMPARE(state_->AnswerLog.entries().size(), size_t(2));
    for (const core::AnswerEntry &entry : state_->AnswerLog.entries()) QCOMPARE(entry.kind, core::RunKind::Mock);
    QCOMPARE(state_->QuestionHistory.count(), 0);

    const auto results = testsupport::openWindows<mock::FrmMockResult>();
    QCOMPARE(results.size(), 1);
    mock::FrmMockResult *window = results[0];
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(window->lblScore->text().contains(QStringLiteral("不合格")));
    // The pass mark for the 50-question paper, which this answer sheet does not reach.
    QVERIFY(window->lblScore->text().contains(QStringLiteral("合格基準 30点")));
    QVERIFY(window->lblDetails->text().contains(QStringLiteral("一時停止 1回、合計 30秒")));
    QCOMPARE(window->tblQuestions->rowCount(), 50);
    // Rows 0 to 2 show the three cases: a choice, 解なし and nothing answered.
    QCOMPARE(window->tblQuestions->item(0, 3)->text(), QStringLiteral("1"));
    QCOMPARE(window->tblQuestions->item(1, 3)->text(), QStringLiteral("解なし"));
    QCOMPARE(window->tblQuestions->item(2, 3)->text(), QStringLiteral("未解答"));
    QCOMPARE(window->tblQuestions->item(1, 5)->text(), QStringLiteral("見直し"));
    window->tblQuestions->setCurrentCell(0, 0);
    // Selecting row 0 shows the detail of the first logged question, found by its id in the log.
    const std::int32_t first = state_->AnswerLog.entries()[0].question;
    QVERIFY(window->txtDetail->toPlainText().contains(QStringLiteral("解説%1").arg(first)));
    QVERIFY(window->txtDetail->toPlainText().contains(QStringLiteral("あなたの解答：1")));

    // 間違えた問題を復習: every wrong or 見直し question, in the paper's order, block after block.
    const int wrong = result.set - result.right;
    QCOMPARE(static_cast<int>(window->reviewQuestionList().size()), wrong);
    window->cmdReviewRun->click();
    QCOMPARE(runs_.size(), size_t(1));
    QVERIFY(!runs_[0].BannerAfterEachBlock);
    QCOMPARE(runs_[0].Kind, core::RunKind::Drill);
    drill::RunState run;
    std::vector<std::int64_t> asked;
    // Calls the plan's chooseQuestion until it returns 0, passing true only on the first call, and
    // collects the order in which questions are asked.
    for (std::int64_t q; (q = runs_[0].chooseQuestion(*state_, run, asked.empty())) != 0;) asked.push_back(q);
    QCOMPARE(asked, window->reviewQuestionList());
    // The result window hides once the review run has started.
    QVERIFY(!window->isVisible());

    // The chooser lists the paper.
    auto *chooser = qobject_cast<mock::FrmMock *>(mock::openMockWindow(*state_, *menu_, links()));
    QVERIFY(chooser);
    QCOMPARE(chooser->tblPast->rowCount(), 1);
    QCOMPARE(chooser->tblPast->item(0, 1)->text(), QStringLiteral("ミニ模試"));
    QCOMPARE(chooser->tblPast->item(0, 3)->text(), QStringLiteral("不合格"));
}

// The first answer replies to the resume question; after いいえ, the second replies to whether to
// discard, so No twice keeps the file.
void TestMockWindows::resumeAtStartUp_data() {
    QTest::addColumn<QList<platform::MessageAnswer>>("answers");
    QTest::addColumn<bool>("resumed");
    QTest::addColumn<bool>("kept");
    using A = platform::MessageAnswer;
    QTest::newRow("はい") << QList<A>{A::Yes} << true << true;
    QTest::newRow("いいえ, then discard") << QList<A>{A::No, A::Yes} << false << false;
    QTest::newRow("いいえ twice: kept") << QList<A>{A::No, A::No} << false << true;
}

void TestMockWindows::resumeAtStartUp() {
    QFETCH(QList<platform::MessageAnswer>, answers);
    QFETCH(bool, resumed);
    QFETCH(bool, kept);
    openState();
    auto *paper = startPaper(&mock::FrmMock::optSession);
    QVERIFY(paper);
    QTest::keyClick(paper, Qt::Key_4);
    QTest::keyClick(paper, Qt::Key_Right);
    QTest::keyClick(paper, Qt::Key_R);
    clock_.advanceMilliseconds(125'000);
    paper->tick();
    // 125'000 ms is 2:05, the time saved with this answer and the time the resumed paper must
    // still have used.
    QTest::keyClick(paper, Qt::Key_5); // the last answer: saved with 2:05 used
    const QByteArray stored = testsupport::readAll(state_->filePath(state_->MockPaperFileName));
    // Deleting the window without finishing leaves the paper file exactly as last written.
    paper->hide(); // the window vanishes with the process, as after a kill
    paper->deleteLater();
    testsupport::flushDeletes();

    // The next start reads the file into a new state.
    state_->MockPaperInProgress = core::readMockPaper(stored);
    QVERIFY(state_->MockPaperInProgress);
    // A question the bank no longer holds is dropped with a message.
    core::MockItem gone = state_->MockPaperInProgress->sessions[0].items[50];
    gone.questionId = QStringLiteral("99999999");
    state_->MockPaperInProgress->sessions[0].items[50] = gone;
    menu_->show();
    messages_.answers = answers;
    QWidget *opened = mock::offerToResume(*state_, *menu_, links());
    QCOMPARE(messages_.shown[0].text, mock::kResumeQuestion);
    QCOMPARE(opened != nullptr, resumed);
    QCOMPARE(state_->MockPaperInProgress.has_value(), kept);
    QCOMPARE(QFile::exists(state_->filePath(state_->MockPaperFileName)), kept);
    if (!resumed) {
        QCOMPARE(messages_.shown.size(), 2);
        QVERIFY(messages_.shown[1].text.contains(QStringLiteral("破棄")));
        QVERIFY(menu_->isVisible());
        return;
    }
    auto *again = qobject_cast<mock::FrmMockPaper *>(opened);
    QVERIFY(again);
    // The second message reports the one dropped question.
    QVERIFY(messages_.shown.size() == 2 && messages_.shown[1].text.contains(QStringLiteral("1")));
    const auto &items = state_->MockPaperInProgress->sessions[0].items;
    QCOMPARE(items.size(), size_t(99));
    QVERIFY(items[0].marks[3]);
    QVERIFY(items[1].marks[4]);
    QVERIFY(items[1].review);
    QCOMPARE(state_->MockPaperInProgress->currentItem, 1);
    QCOMPARE(again->cmdSelect[4]->text(), QStringLiteral("【５】"));
    // 9000'000 ms, 150 minutes, is the session's time; the 125 s already used carry over.
    QCOMPARE(again->remainingMs(), 9000'000 - 125'000);
}

void TestMockWindows::timeUpEndsTheSessionAndTheBreakWaits() {
    openState();
    auto *paper = startPaper(&mock::FrmMock::optFull);
    QVERIFY(paper);
    // 本番形式 gives 100 questions to each session, 200 in all.
    QCOMPARE(paper->grid.size(), size_t(100));
    QTest::keyClick(paper, Qt::Key_2);
    // Advancing exactly the session's 9000'000 ms makes the next tick end the morning.
    clock_.advanceMilliseconds(9000'000);
    paper->tick();
    QCOMPARE(messages_.shown.size(), 1);
    QVERIFY(messages_.shown[0].text.startsWith(QStringLiteral("時間になりました。午前の解答を終了します。")));
    QCOMPARE(paper->page(), int(mock::FrmMockPaper::BreakPage));
    QVERIFY(state_->MockPaperInProgress->onBreak);
    QVERIFY(paperOnDisk(*state_)->onBreak);
    // The break takes no time of the afternoon's, however long.
    clock_.advanceMilliseconds(3600'000);
    paper->tick();
    QCOMPARE(paper->page(), int(mock::FrmMockPaper::BreakPage));
    // With no question open on the break page, the key marks nothing.
    QTest::keyClick(paper, Qt::Key_1); // no question is open
    paper->cmdAfternoon->click();
    QCOMPARE(state_->MockPaperInProgress->currentSession, 1);
    QCOMPARE(paper->page(), int(mock::FrmMockPaper::QuestionPage));
    QCOMPARE(paper->remainingMs(), 9000'000);
    QVERIFY(paper->lblSession->text().contains(QStringLiteral("午後")));
    QVERIFY(!state_->MockPaperInProgress->sessions[1].items[0].answered());
    // The afternoon's time up scores the paper.
    clock_.advanceMilliseconds(9000'000);
    paper->tick();
    testsupport::flushDeletes();
    QCOMPARE(messages_.shown.size(), 2);
    QCOMPARE(messages_.shown[1].text, QStringLiteral("時間になりました。解答を終了して採点します。"));
    QCOMPARE(state_->MockResults.size(), size_t(1));
    QCOMPARE(state_->MockResults[0].set, 200);
    // Both sessions count, 100 each, toward the 200 set.
    QCOMPARE(state_->MockResults[0].sessionSet, (std::vector<int>{100, 100}));
    QCOMPARE(testsupport::openWindows<mock::FrmMockResult>().size(), 1);
}

void TestMockWindows::shortBankIsToldBeforeTheStart() {
    openState(3); // the first genre three short of a paper of 200
    messages_.answers = {platform::MessageAnswer::No};
    // The No refuses the start, so no paper window opens and startPaper returns nullptr, with the
    // chooser left open.
    QVERIFY(!startPaper(&mock::FrmMock::optFull));
    QCOMPARE(messages_.shown.size(), 1);
    const QString text = messages_.shown[0].text;
    QVERIFY2(text.contains(core::paperGenreName(core::examPaper()[0].code)), qPrintable(text));
    // The message names the first genre and its shortage of three.
    QVERIFY2(text.contains(QStringLiteral("3")), qPrintable(text));
    QVERIFY(text.endsWith(QStringLiteral("このまま始めますか？")));
    QVERIFY(!state_->MockPaperInProgress);
    QVERIFY(!QFile::exists(state_->filePath(state_->MockPaperFileName)));
    // はい starts the shorter paper.
    auto *chooser = testsupport::openWindows<mock::FrmMock>().value(0);
    QVERIFY(chooser);
    messages_.answers = {platform::MessageAnswer::Yes};
    // The same question is asked again and answered はい, so the paper starts with the 197 questions
    // the bank holds.
    QVERIFY(chooser->start());
    QCOMPARE(state_->MockPaperInProgress->setCount(), 197);
}

QTEST_MAIN(TestMockWindows)
#include "test_mock_windows.moc"
