// 学習記録's figures on a small fixture, its window through the menu (Esc back, 記録を消す behind いいえ),
// and 今日の復習 from the menu with questions due and with none.
#include "app/menu_requests.h"
#include "core/answer_log.h"
#include "core/app_state.h"
#include "core/genre_table.h"
#include "core/option_values.h"
#include "core/review_today.h"
#include "core/state_files.h"
#include "drill/frm_mondai.h"
#include "menu/frm_menu.h"
#include "platform/clock.h"
#include "platform/scripted_message_boxes.h"
#include "record/frm_record.h"
#include "record/record_figures.h"
#include "tests/test_support.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <numeric>

namespace {

using record::Answer;

const QDate kToday(2026, 12, 13);

std::int32_t day(int fromToday) {
    return static_cast<std::int32_t>(kToday.addDays(fromToday).toJulianDay());
}

// Twenty questions, two of each genre: question q has genre 1 + (q - 1) % 10.
void fillBank(core::AppState &state) {
    testsupport::fillBank(state, 20, [](int q) {
        return testsupport::question(testsupport::numberedId(q), QStringLiteral("第45回"),
                                     core::GenreTable()[static_cast<size_t>(1 + (q - 1) % 10)].code,
                                     QStringLiteral("問"), QString(), QStringLiteral("1"));
    });
}

// A verdict line of the log: question q answered `daysAgo` days before today at noon.
core::LogLine verdict(int q, int daysAgo, bool right, std::int64_t serial) {
    core::LogLine line;
    line.type = core::LogLine::Type::Verdict;
    line.serial = serial;
    line.time = QDateTime(kToday.addDays(-daysAgo), QTime(12, 0)).toSecsSinceEpoch();
    line.offset = QDateTime(kToday, QTime(12, 0)).offsetFromUtc();
    line.questionId = testsupport::numberedId(q);
    line.answer = right ? QStringLiteral("1") : QStringLiteral("2");
    line.right = right;
    line.seconds = 20;
    return line;
}

} // namespace

class TestRecord : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The figures.
    void countsOfAnswers();
    void streak_data();
    void streak();
    void mockTrend();

    // The window and 今日の復習.
    void recordThroughTheMenu();
    void clearRecordAsksFirst_data();
    void clearRecordAsksFirst();
    void reviewFromTheMenu_data();
    void reviewFromTheMenu();

private:
    // The state in a folder of its own, on kToday at noon, with the log of these verdicts.
    void openState(const std::vector<core::LogLine> &lines);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<core::AppState> state_;
    platform::ManualClock clock_;
    platform::ScriptedMessageBoxes messages_;
};

void TestRecord::init() {
    clock_.setWall(QDateTime(kToday, QTime(12, 30)).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock_);
    messages_ = {};
    platform::setMessageBoxes(&messages_);
}

void TestRecord::cleanup() {
    for (QWidget *widget : QApplication::topLevelWidgets()) widget->close();
    testsupport::flushDeletes();
    state_.reset();
    dir_.reset();
    platform::setMessageBoxes(nullptr);
    platform::setClock(nullptr);
}

void TestRecord::openState(const std::vector<core::LogLine> &lines) {
    dir_ = std::make_unique<QTemporaryDir>();
    state_ = std::make_unique<core::AppState>(testsupport::stateIn(dir_->path()));
    core::applyDefaultSettings(*state_);
    state_->TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    fillBank(*state_);
    QByteArray image;
    for (const core::LogLine &line : lines) image += core::logLineText(line);
    testsupport::writeAll(state_->filePath(state_->AnswerLogFileName), image);
    core::StoredImage stored;
    stored.exists = true;
    stored.bytes = image;
    core::readAnswerLog(*state_, stored);
    QCOMPARE(static_cast<int>(state_->AnswerLog.entries().size()), static_cast<int>(lines.size()));
}

void TestRecord::countsOfAnswers() {
    // Questions 1..6: genres 1, 1, 2, 2, 3 and none.
    const std::vector<int> genreOf{0, 1, 1, 2, 2, 3, 0};
    const std::vector<Answer> answers{
        {day(-200), 1, true, true}, // seeded: answered, but no day's work
        {day(0), 1, true, false},   {day(0), 2, false, false},
        {day(-1), 3, true, false},  {day(-7), 3, false, false}, // the week before this one
        {day(-6), 4, true, false},                              // the first day of this week
        {day(-84), 5, true, false},                             // before the twelve weeks: covered only
        {day(0), 99, true, false},                              // no such question
        {day(0), 6, false, false},                              // a question of no genre counts in the days
    };
    const record::RecordFigures f = record::countAnswers(kToday, answers, genreOf);

    QCOMPARE(f.answersInPeriod, 6);
    QCOMPARE(f.answersPerDay[83], 3);
    QCOMPARE(f.answersPerDay[82], 1);
    QCOMPARE(f.answersPerDay[77], 1);
    QCOMPARE(f.answersPerDay[76], 1);
    QCOMPARE(std::accumulate(f.answersPerDay.begin(), f.answersPerDay.end(), 0), 6);
    QCOMPARE(f.streak, 2);
    QVERIFY(f.answeredToday);

    QCOMPARE(f.weekStart(11), kToday.addDays(-6));
    QCOMPARE(f.weekStart(0), kToday.addDays(-83));
    // True rates: right over answered, each answer counted.
    QCOMPARE(f.weeklyRates[1][11].right, 1);
    QCOMPARE(f.weeklyRates[1][11].answered, 2);
    QCOMPARE(f.weeklyRates[1][11].percent(), 50);
    QCOMPARE(f.weeklyRates[2][11].right, 2);
    QCOMPARE(f.weeklyRates[2][11].answered, 2);
    QCOMPARE(f.weeklyRates[2][10].answered, 1);
    QCOMPARE(f.weeklyRates[2][10].right, 0);
    for (int w = 0; w < record::kWeeks; ++w) QCOMPARE(f.weeklyRates[3][w].answered, 0);

    QCOMPARE(f.questions[1], 2);
    QCOMPARE(f.questions[2], 2);
    QCOMPARE(f.questions[3], 1);
    QCOMPARE(f.questions[0], 1);
    QCOMPARE(f.covered[1], 2);
    QCOMPARE(f.covered[2], 2);
    QCOMPARE(f.covered[3], 1); // answered only before the twelve weeks
    QCOMPARE(f.covered[4], 0);
}

void TestRecord::streak_data() {
    QTest::addColumn<QList<int>>("days"); // days with an answer, 0 today, -1 yesterday …
    QTest::addColumn<int>("seededDay");   // a seeded answer on this day; 1 for none
    QTest::addColumn<int>("streak");
    QTest::addColumn<bool>("today");
    QTest::newRow("nothing") << QList<int>{} << 1 << 0 << false;
    QTest::newRow("today only") << QList<int>{0} << 1 << 1 << true;
    QTest::newRow("not yet today") << QList<int>{-1, -2, -3} << 1 << 3 << false;
    QTest::newRow("a gap breaks it") << QList<int>{0, -1, -3} << 1 << 2 << true;
    QTest::newRow("two days ago only") << QList<int>{-2} << 1 << 0 << false;
    QTest::newRow("a seeded day is no day's work") << QList<int>{0} << -1 << 1 << true;
    QList<int> hundred;
    for (int d = 0; d > -100; --d) hundred.append(d);
    QTest::newRow("longer than twelve weeks") << hundred << 1 << 100 << true;
}

void TestRecord::streak() {
    QFETCH(QList<int>, days);
    QFETCH(int, seededDay);
    QFETCH(int, streak);
    QFETCH(bool, today);
    std::vector<Answer> answers;
    if (seededDay <= 0) answers.push_back({day(seededDay), 1, true, true});
    for (int d : days) answers.push_back({day(d), 1, true, false});
    const record::RecordFigures f = record::countAnswers(kToday, answers, {0, 1});
    QCOMPARE(f.streak, streak);
    QCOMPARE(f.answeredToday, today);
}

// The trend of the mock papers: the last twenty, oldest first, each its share right of the questions set.
void TestRecord::mockTrend() {
    std::vector<core::MockResult> results;
    for (int i = 0; i < record::kMockTrendPapers + 5; ++i) {
        core::MockResult result;
        result.finishedAt = QDateTime(kToday.addDays(i - 30), QTime(18, 0)).toSecsSinceEpoch();
        result.format = i % 2 ? core::MockFormat::Mini : core::MockFormat::Full;
        result.set = result.wanted = i % 2 ? 50 : 200;
        result.right = i % 2 ? 29 : 120;
        results.push_back(result);
    }
    results.back().set = 197; // a short paper: 119 of 197 is its pass line
    results.back().right = 119;
    const auto trend = record::mockTrend(results);
    QCOMPARE(static_cast<int>(trend.size()), record::kMockTrendPapers);
    QCOMPARE(trend.front().day, kToday.addDays(5 - 30));
    QCOMPARE(trend.front().percent(), 58); // 29 of 50, not passed
    QVERIFY(!trend.front().passed);
    QCOMPARE(trend[1].percent(), 60);
    QVERIFY(trend[1].passed);
    QCOMPARE(trend.back().percent(), 60);
    QVERIFY(trend.back().passed);
    QVERIFY(trend.back().shortPaper);
    QVERIFY(record::mockTrend({}).empty());
}

void TestRecord::recordThroughTheMenu() {
    // Question 1 wrong two days ago: due today. Question 2 right today.
    openState({verdict(1, 2, false, 1), verdict(2, 0, true, 2), verdict(12, 0, false, 3)});
    for (const int right : {104, 131, 118}) {
        core::MockResult result;
        result.finishedAt = QDateTime(kToday.addDays(right % 10 - 20), QTime(18, 0)).toSecsSinceEpoch();
        result.set = result.wanted = 200;
        result.right = right;
        state_->MockResults.push_back(result);
    }
    menu::FrmMenu menu(*state_);
    app::connectMenuRequests(menu, *state_);
    menu.show();
    QTest::mouseClick(menu.cmdRecord(), Qt::LeftButton);
    const auto windows = testsupport::openWindows<record::FrmRecord>();
    QCOMPARE(windows.size(), 1);
    record::FrmRecord &window = *windows.first();
    QVERIFY(!menu.isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const record::RecordFigures &f = window.figures();
    QCOMPARE(f.today, kToday);
    QCOMPARE(f.answersInPeriod, 3);
    QCOMPARE(f.answersPerDay[83], 2);
    QCOMPARE(f.covered[2], 2); // questions 2 and 12
    QCOMPARE(f.dueOnDay[0], core::reviewsDueToday(*state_));
    QVERIFY(f.dueOnDay[0] >= 1);
    QVERIFY(!f.prediction.shown);
    // Two questions a genre: half of them, one answer, opens a genre's part of the gate.
    QCOMPARE(f.prediction.stillNeeded[1], 0);
    QCOMPARE(f.prediction.stillNeeded[3], 1);
    QVERIFY(!window.lblNotice->isVisible());
    QVERIFY(messages_.shown.isEmpty());
    QCOMPARE(f.mockScores.size(), size_t(3));
    QCOMPARE(f.mockScores[1].right, 131);

    // Esc goes back to the menu.
    QTest::keyClick(&window, Qt::Key_Escape);
    testsupport::flushDeletes();
    QVERIFY(testsupport::openWindows<record::FrmRecord>().isEmpty());
    QVERIFY(menu.isVisible());
}

void TestRecord::clearRecordAsksFirst_data() {
    QTest::addColumn<bool>("yes");
    QTest::newRow("いいえ keeps the log") << false;
    QTest::newRow("はい clears it") << true;
}

void TestRecord::clearRecordAsksFirst() {
    QFETCH(bool, yes);
    openState({verdict(1, 2, false, 1), verdict(2, 0, true, 2)});
    QWidget menu;
    record::FrmRecord *window = record::openRecordWindow(*state_, menu);
    messages_.answers = {yes ? platform::MessageAnswer::Yes : platform::MessageAnswer::No};
    window->cmdClearRecord->click();
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown.first().buttons, platform::MessageButtons::YesNo);
    QCOMPARE(state_->AnswerLog.entries().empty(), yes);
    QCOMPARE(window->figures().answersInPeriod, yes ? 0 : 2);
    QCOMPARE(QFile::exists(state_->filePath(state_->AnswerLogFileName + QStringLiteral(".1"))), yes);
    window->close();
    testsupport::flushDeletes();
}

void TestRecord::reviewFromTheMenu_data() {
    QTest::addColumn<bool>("anyDue");
    QTest::addColumn<bool>("anyAnswer");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message"); // a part of it; empty: the question window opens
    QTest::newRow("due") << true << true << "今日の復習 (2)"
                         << "";
    QTest::newRow("none due") << false << true << "今日の復習 (0)"
                              << "次の復習は";
    QTest::newRow("nothing answered") << false << false << "今日の復習 (0)"
                                      << "まだありません";
}

void TestRecord::reviewFromTheMenu() {
    QFETCH(bool, anyDue);
    QFETCH(bool, anyAnswer);
    QFETCH(QString, caption);
    QFETCH(QString, message);
    std::vector<core::LogLine> lines;
    // Questions 3 (genre 3) and 13 (genre 3) wrong two days ago: due today, and one genre's letter.
    if (anyDue)
        lines = {verdict(3, 2, false, 1), verdict(13, 2, false, 2), verdict(4, 0, true, 3)};
    else if (anyAnswer)
        lines = {verdict(4, 0, true, 1)};
    openState(lines);
    menu::FrmMenu menu(*state_);
    app::connectMenuRequests(menu, *state_);
    menu.show();
    QCOMPARE(menu.cmdReview()->text(), caption);
    QTest::mouseClick(menu.cmdReview(), Qt::LeftButton);
    const auto windows = testsupport::openWindows<drill::FrmMondai>();
    if (message.isEmpty()) {
        QCOMPARE(windows.size(), 1);
        QVERIFY(messages_.shown.isEmpty());
        const drill::RunState &run = windows.first()->runState();
        QCOMPARE(run.Plan.Kind, core::RunKind::Review);
        QCOMPARE(run.Plan.RangeSymbol, core::GenreTable()[3].letter);
        QCOMPARE(run.QuestionIndex[1], 3); // bank order between equal recalls
        QVERIFY(!menu.isVisible());
    } else {
        QVERIFY(windows.isEmpty());
        QCOMPARE(messages_.shown.size(), 1);
        QVERIFY2(messages_.shown.first().text.contains(message), qPrintable(messages_.shown.first().text));
        QVERIFY(menu.isVisible());
    }
}

QTEST_MAIN(TestRecord)
#include "test_record.moc"
