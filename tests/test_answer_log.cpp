// The answer log "kaitolog": what is read from each kind of line, what a verdict and 迷った write, the
// seeding from "rireki" at the first start after upgrading, a log too large to read, and 記録を消す.
#include "core/answer_log.h"
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/history_file.h"
#include "core/state_files.h"
#include "core/study_settings.h"
#include "drill/answer_log_recorder.h"
#include "drill/history_block.h"
#include "drill/run_plans.h"
#include "options/option_logic.h"
#include "platform/clock.h"
#include "tests/test_support.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using core::SkippedLines;
using core::SkipReason;

namespace {

// 2026-12-13T12:00:00Z, a day of velk's own clock in every test.
constexpr qint64 kNow = 1'797'163'200LL;

using testsupport::readAll;
using testsupport::writeAll;

QString idOf(int i) {
    return QStringLiteral("451%1").arg(i, 4, 10, QLatin1Char('0'));
}

// Questions 4510001..4510020.
core::AppState stateIn(const QString &folder, int questions = 20) {
    core::AppState state = testsupport::stateIn(folder);
    testsupport::fillBank(state, questions, [](int i) {
        core::QuestionRecord q;
        q.MONDAI_ID = idOf(i);
        q.GENRE = QStringLiteral("100");
        q.SEIKAI[1] = QStringLiteral("1");
        return q;
    });
    return state;
}

core::StoredImage imageOf(const QString &path) {
    return core::readStoredImage(path, core::kAnswerLogSizeLimit);
}

SkippedLines skipped(std::initializer_list<std::pair<SkipReason, int>> counts) {
    SkippedLines out{};
    for (const auto &[reason, n] : counts) out[static_cast<size_t>(reason)] = n;
    return out;
}

} // namespace

class TestAnswerLog : public QObject {
    Q_OBJECT
    platform::ManualClock clock_{kNow * 1'000'000'000};
    QTemporaryDir dir_;

private slots:
    void init() {
        clock_.setWall(kNow * 1'000'000'000);
        platform::setClock(&clock_);
        QDir(dir_.path()).removeRecursively();
        QDir().mkpath(dir_.path());
    }
    void cleanup() { platform::setClock(nullptr); }

    void readsLines_data();
    void readsLines();
    void linesRoundTrip_data();
    void linesRoundTrip();
    void verdictsAreWrittenAndReadBack();
    void tornLastLineIsEndedBeforeTheNextAppend();
    void recorderLogsEveryVerdictWithItsKindAndTime();
    void seedsFromHistoryOnce();
    void skippedLinesAreToldOnce();
    void logTooLargeIsLeftAndJoinedBack();
    void clearKeepsTheOldLog();
    void optionClearsLeaveTheLog();
    void verdictsAreCountedWithoutTheirAmendments();
};

// A whole log and what is read from it, against a bank of 4510001..4510020 at 2026-12-13T12:00:00Z.
void TestAnswerLog::readsLines_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("entries");
    QTest::addColumn<SkippedLines>("skipped");
    QTest::addColumn<int>("unsure");
    QTest::addColumn<bool>("tornEnd");
    const QByteArray v1("V\t100\t2026-12-12T09:15:00+09:00\t4510001\t1,3\t1\t35\tdrill\n");
    const QByteArray v2("V\t101\t2026-12-12T09:16:00+09:00\t4510002\t6\t0\t12\treview\n");
    QTest::newRow("two verdicts") << v1 + v2 << 2 << SkippedLines{} << 0 << false;
    QTest::newRow("CR LF") << QByteArray(v1).replace('\n', "\r\n") + v2 << 2 << SkippedLines{} << 0 << false;
    QTest::newRow("comments and empty lines") << "# velk kaitolog 1\n\n" + v1 + "\n"
                                              << 1 << SkippedLines{} << 0 << false;
    QTest::newRow("torn last line") << v1 + v2.left(30) << 1 << skipped({{SkipReason::Torn, 1}}) << 0 << true;
    QTest::newRow("torn line that only lacks its LF")
        << v1 + v2.chopped(1) << 1 << skipped({{SkipReason::Torn, 1}}) << 0 << true;
    QTest::newRow("garbage") << "just some words\n\xff\xfe\n" + v1 + "V\t102\n"
                             << 1 << skipped({{SkipReason::Unreadable, 3}}) << 0 << false;
    QTest::newRow("fields out of form") << QByteArray(
        "V\t102\t2026-12-12T09:15:00+09:00\t4510001\t3,1\t1\t3\tdrill\n"       // choices not ascending
        "V\t103\t2026-12-12T09:15:00+09:00\t4510001\t7\t1\t3\tdrill\n"         // no choice 7
        "V\t104\t2026-12-12T09:15:00+09:00\t4510001\t1\t2\t3\tdrill\n"         // result 2
        "V\t105\t2026-12-12T09:15:00+09:00\t4510001\t1\t1\t-3\tdrill\n"        // negative seconds
        "V\t106\t2026-12-12T09:15:00+09:00\t4510001\t1\t1\t3\texam\n"          // unknown kind
        "V\t107\t2026-02-30T09:15:00+09:00\t4510001\t1\t1\t3\tdrill\n"         // no such day
        "V\t108\t2026-12-12 09:15:00\t4510001\t1\t1\t3\tdrill\n"               // no offset
        "V\t109\t2026-12-12T09:15:00+09:00\t45100\t1\t1\t3\tdrill\n"           // no question id
        "V\t0\t2026-12-12T09:15:00+09:00\t4510001\t1\t1\t3\tdrill\n"           // serial 0
        "V\t110\t2026-12-12T09:15:00+09:00\t4510001\t1\t1\t3\tdrill\textra\n") // a field more
                                        << 0 << skipped({{SkipReason::Unreadable, 10}}) << 0 << false;
    QTest::newRow("in the future") << v1 + "V\t102\t2026-12-13T12:00:01Z\t4510001\t1\t1\t3\tdrill\n"
                                   << 1 << skipped({{SkipReason::Future, 1}}) << 0 << false;
    QTest::newRow("now is not the future") << v1 + "V\t102\t2026-12-13T21:00:00+09:00\t4510001\t1\t1\t3\tdrill\n"
                                           << 2 << SkippedLines{} << 0 << false;
    QTest::newRow("a question no longer in the bank")
        << v1 + "V\t102\t2026-12-12T09:15:00+09:00\t4519999\t2\t1\t8\tdrill\n"
        << 1 << skipped({{SkipReason::UnknownQuestion, 1}}) << 0 << false;
    QTest::newRow("a serial read twice") << v1 + v1 + v2 << 2 << skipped({{SkipReason::Duplicate, 1}}) << 0 << false;
    QTest::newRow("迷った amends its verdict") << v1 + v2 + "U\t100\t2026-12-12T09:15:20+09:00\t4510001\t1\n"
                                               << 2 << SkippedLines{} << 1 << false;
    QTest::newRow("迷った taken back")
        << v1 + "U\t100\t2026-12-12T09:15:20+09:00\t4510001\t1\nU\t100\t2026-12-12T09:15:22+09:00\t4510001\t0\n"
        << 1 << SkippedLines{} << 0 << false;
    QTest::newRow("迷った that refers to nothing") << v1 + "U\t99\t2026-12-12T09:15:20+09:00\t4510001\t1\n"
                                                   << 1 << skipped({{SkipReason::Orphan, 1}}) << 0 << false;
    QTest::newRow("迷った of another question") << v1 + "U\t100\t2026-12-12T09:15:20+09:00\t4510002\t1\n"
                                                << 1 << skipped({{SkipReason::Orphan, 1}}) << 0 << false;
    QTest::newRow("迷った before its verdict") << "U\t100\t2026-12-12T09:15:20+09:00\t4510001\t1\n" + v1 << 1
                                               << skipped({{SkipReason::Orphan, 1}}) << 0 << false;
    QTest::newRow("serials out of order, 迷った still found")
        << v2 + v1 + "U\t100\t2026-12-12T09:15:20+09:00\t4510001\t1\nU\t101\t2026-12-12T09:17:00+09:00\t4510002\t1\n"
        << 2 << SkippedLines{} << 2 << false;
    QTest::newRow("seeded") << QByteArray("S\t5\t2026-12-11T12:00:00+09:00\t4510003\t1\t2026-12-15\n") + v1 << 2
                            << SkippedLines{} << 0 << false;
}

void TestAnswerLog::readsLines() {
    QFETCH(QByteArray, image);
    QFETCH(int, entries);
    QFETCH(SkippedLines, skipped);
    QFETCH(int, unsure);
    QFETCH(bool, tornEnd);
    const core::AppState state = stateIn(dir_.path());
    const core::ParsedLog log = core::parseAnswerLog(image, state.QuestionBank, kNow);
    QCOMPARE(static_cast<int>(log.entries.size()), entries);
    QCOMPARE(log.skipped, skipped);
    QCOMPARE(static_cast<int>(std::count_if(log.entries.begin(), log.entries.end(),
                                            [](const core::AnswerEntry &e) { return e.unsure; })),
             unsure);
    QCOMPARE(log.tornEnd, tornEnd);
    for (const core::AnswerEntry &entry : log.entries) {
        QCOMPARE(state.QuestionBank.question(entry.question).MONDAI_ID.left(3), QStringLiteral("451"));
        QVERIFY(entry.time <= kNow);
    }
    if (QByteArray(QTest::currentDataTag()) == "two verdicts") {
        const core::AnswerEntry &first = log.entries[0];
        QCOMPARE(first.serial, 100);
        QCOMPARE(first.question, 1);
        QVERIFY(first.right);
        QCOMPARE(first.seconds, 35);
        QCOMPARE(first.kind, core::RunKind::Drill);
        QCOMPARE(first.date(), QDate(2026, 12, 12)); // the day as the candidate lived it
        QCOMPARE(first.time, QDateTime(QDate(2026, 12, 12), QTime(0, 15), Qt::UTC).toSecsSinceEpoch());
        QCOMPARE(log.entries[1].kind, core::RunKind::Review);
        QVERIFY(!log.entries[1].right);
    }
    if (QByteArray(QTest::currentDataTag()) == "seeded") {
        QVERIFY(log.entries[0].seeded);
        QCOMPARE(QDate::fromJulianDay(log.entries[0].seededDueDay), QDate(2026, 12, 15));
        QVERIFY(!log.entries[1].seeded);
        QCOMPARE(log.entries[1].seededDueDay, 0);
    }
}

void TestAnswerLog::linesRoundTrip_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("verdict, east of UTC")
        << QByteArray("V\t1797163200123\t2026-12-13T21:00:05+09:00\t4510001\t1,3\t1\t35\tdrill\n");
    QTest::newRow("verdict, west of UTC, half hours")
        << QByteArray("V\t7\t2026-03-01T00:30:00-03:30\t4510002\t1,2,3,4,5,6\t0\t0\tmock\n");
    QTest::newRow("verdict in UTC") << QByteArray("V\t8\t2024-02-29T23:59:59Z\t4510002\t6\t0\t999999999\treview\n");
    QTest::newRow("unsure") << QByteArray("U\t7\t2026-03-01T00:31:00-03:30\t4510002\t0\n");
    QTest::newRow("seeded") << QByteArray("S\t9\t2026-12-12T12:00:00+09:00\t4510003\t0\t2026-12-13\n");
    QTest::newRow("id of kanji") << QByteArray("V\t10\t2026-12-12T12:00:00+09:00\t臨床検査技師国\t2\t1\t4\tdrill\n");
}

void TestAnswerLog::linesRoundTrip() {
    QFETCH(QByteArray, line);
    const auto parsed = core::parseLogLine(QByteArrayView(line).chopped(1));
    QVERIFY(parsed);
    QCOMPARE(core::logLineText(*parsed), line);
}

void TestAnswerLog::verdictsAreWrittenAndReadBack() {
    core::AppState state = stateIn(dir_.path());
    core::readAnswerLog(state, imageOf(state.filePath(state.AnswerLogFileName)));
    QCOMPARE(state.AnswerLog.writingTo(), QStringLiteral("kaitolog"));
    const std::int64_t first =
        state.AnswerLog.appendVerdict(3, idOf(3), QStringLiteral("2,4"), true, 41, core::RunKind::Drill);
    clock_.advanceMilliseconds(1); // two verdicts in one millisecond still get two serials
    const std::int64_t second =
        state.AnswerLog.appendVerdict(5, idOf(5), QStringLiteral("6"), false, 3, core::RunKind::Review);
    QVERIFY(second > first);
    QVERIFY(state.AnswerLog.markUnsure(first, true));
    QVERIFY(!state.AnswerLog.markUnsure(12345, true));
    QVERIFY(state.AnswerLog.flush());

    const QByteArray written = readAll(state.filePath(QStringLiteral("kaitolog")));
    const QList<QByteArray> lines = written.split('\n');
    QCOMPARE(lines.size(), 5); // the comment, two verdicts, 迷った, and nothing after the last LF
    QVERIFY(lines[0].startsWith('#'));
    QVERIFY(lines[1].startsWith("V\t" + QByteArray::number(first) + '\t'));
    QVERIFY(lines[1].endsWith("\t" + idOf(3).toUtf8() + "\t2,4\t1\t41\tdrill"));
    QVERIFY(lines[2].endsWith("\t" + idOf(5).toUtf8() + "\t6\t0\t3\treview"));
    QVERIFY(lines[3].startsWith("U\t" + QByteArray::number(first) + '\t'));
    QVERIFY(lines[3].endsWith("\t" + idOf(3).toUtf8() + "\t1"));

    core::AppState again = stateIn(dir_.path());
    core::readAnswerLog(again, imageOf(again.filePath(again.AnswerLogFileName)));
    QCOMPARE(again.AnswerLog.entries(), state.AnswerLog.entries());
    QCOMPARE(again.AnswerLog.skippedTotal(), 0);
    // New serials stay above every one in the log, whatever the clock says.
    clock_.setWall((kNow - 86400) * 1'000'000'000);
    QVERIFY(again.AnswerLog.appendVerdict(1, idOf(1), QStringLiteral("1"), true, 1, core::RunKind::Drill) > second);
}

void TestAnswerLog::tornLastLineIsEndedBeforeTheNextAppend() {
    core::AppState state = stateIn(dir_.path());
    const QString path = state.filePath(state.AnswerLogFileName);
    const QByteArray whole("V\t100\t2026-12-12T09:15:00+09:00\t4510001\t1\t1\t35\tdrill\n");
    writeAll(path, whole + "V\t101\t2026-12-12T09:16:00+09:00\t4510002\t2\t1\t");
    core::readAnswerLog(state, imageOf(path));
    QCOMPARE(state.AnswerLog.skipped()[static_cast<size_t>(SkipReason::Torn)], 1);
    state.AnswerLog.appendVerdict(4, idOf(4), QStringLiteral("1"), true, 7, core::RunKind::Drill);
    QVERIFY(state.AnswerLog.flush());

    core::AppState again = stateIn(dir_.path());
    core::readAnswerLog(again, imageOf(path));
    QCOMPARE(again.AnswerLog.entries().size(), size_t(2));
    QCOMPARE(again.AnswerLog.entries().back().question, 4);
    // The torn line is now a whole line of its own, and no longer a verdict.
    QCOMPARE(again.AnswerLog.skipped(), skipped({{SkipReason::Unreadable, 1}}));
}

void TestAnswerLog::recorderLogsEveryVerdictWithItsKindAndTime() {
    core::AppState state = stateIn(dir_.path());
    core::readAnswerLog(state, imageOf(state.filePath(state.AnswerLogFileName)));
    drill::RunState run(drill::listPlan({7, 8}, QStringLiteral("+")));
    run.Plan.Kind = core::RunKind::Review;
    drill::AnswerLogRecorder *recorder = drill::answerLogRecorder(run.Plan);
    QVERIFY(recorder);
    QCOMPARE(drill::RunPlan().Kind, core::RunKind::Drill);
    run.Position = 1;
    run.QuestionIndex[1] = 7;
    run.QuestionShownAt = clock_.elapsedMilliseconds();
    clock_.advanceMilliseconds(12'400);
    run.Marks[1][2] = 1;
    run.Marks[1][5] = 1;
    run.Results[1] = 0;
    recorder->verdictGiven(state, run, 1);
    QCOMPARE(state.AnswerLog.entries().size(), size_t(1));
    const core::AnswerEntry &entry = state.AnswerLog.entries().back();
    QCOMPARE(entry.question, 7);
    QCOMPARE(entry.seconds, 12);
    QCOMPARE(entry.kind, core::RunKind::Review);
    QVERIFY(!entry.right);
    QCOMPARE(recorder->lastVerdict(), entry.serial);
    QVERIFY(recorder->setLastVerdictUnsure(state, true));
    QVERIFY(recorder->lastVerdictUnsure(state));
    QVERIFY(state.AnswerLog.flush());
    const QByteArray written = readAll(state.filePath(QStringLiteral("kaitolog")));
    QVERIFY(written.contains("\t" + idOf(7).toUtf8() + "\t2,5\t0\t12\treview\n"));
    QVERIFY(written.contains("U\t" + QByteArray::number(entry.serial)));
}

// The first start after upgrading: "rireki" with records and no log. Each question once, the day before,
// as its last answer; wrong ones due on the upgrade day, right ones spread over the seven days after it.
void TestAnswerLog::seedsFromHistoryOnce() {
    core::AppState state = stateIn(dir_.path());
    std::vector<core::HistoryRecord> records;
    const auto add = [&](int question, bool right) {
        records.push_back(core::historyRecordFromLine(idOf(question) + (right ? "1" : "0") + "*1100"));
    };
    add(1, false);
    add(1, true); // last right
    add(2, true);
    add(2, false);                              // last wrong
    for (int q = 20; q >= 5; --q) add(q, true); // answered in another order than the bank's
    add(4, false);
    records.push_back(drill::placeholderRecord(QStringLiteral("*")));
    add(999, true); // no longer in the bank
    state.QuestionHistory.assign(records);

    const QDate upgrade = platform::clock().now().date();
    core::readAnswerLog(state, imageOf(state.filePath(state.AnswerLogFileName)));
    const auto &entries = state.AnswerLog.entries();
    QCOMPARE(entries.size(), size_t(19)); // 1, 2, 4, 5..20
    QCOMPARE(state.AnswerLog.firstRealDay(), std::optional<QDate>(upgrade));
    std::map<int, int> dueByDay;
    for (const core::AnswerEntry &entry : entries) {
        QVERIFY(entry.seeded);
        QCOMPARE(entry.date(), upgrade.addDays(-1));
        const QDate due = QDate::fromJulianDay(entry.seededDueDay);
        const bool right = entry.question != 2 && entry.question != 4;
        QCOMPARE(entry.right, right);
        if (!right)
            QCOMPARE(due, upgrade);
        else
            ++dueByDay[static_cast<int>(upgrade.daysTo(due))];
    }
    // 17 right ones over days 1..7 of the upgrade: three or two each, in bank order.
    QCOMPARE(dueByDay.size(), size_t(7));
    for (const auto &[day, count] : dueByDay) QVERIFY2(count == 2 || count == 3, qPrintable(QString::number(day)));
    QCOMPARE(QDate::fromJulianDay(entries[0].seededDueDay), upgrade.addDays(1)); // question 1, the first right
    QCOMPARE(QDate::fromJulianDay(entries[3].seededDueDay), upgrade.addDays(2)); // question 5, the second

    // Seeded once: the next start reads the seeded lines and the verdicts given since, and adds none.
    state.AnswerLog.appendVerdict(3, idOf(3), QStringLiteral("1"), true, 9, core::RunKind::Drill);
    QVERIFY(state.AnswerLog.flush());
    clock_.advanceMilliseconds(2 * 86'400'000);
    core::AppState later = stateIn(dir_.path());
    later.QuestionHistory.assign(records);
    core::readAnswerLog(later, imageOf(later.filePath(later.AnswerLogFileName)));
    QCOMPARE(later.AnswerLog.entries(), state.AnswerLog.entries());
    QCOMPARE(later.AnswerLog.firstRealDay(), std::optional<QDate>(upgrade));

    // No answers in "rireki", no seeding: and no file until the first verdict.
    QTemporaryDir empty;
    core::AppState fresh = stateIn(empty.path());
    fresh.QuestionHistory.assign({drill::placeholderRecord(QStringLiteral("*"))});
    core::readAnswerLog(fresh, imageOf(fresh.filePath(fresh.AnswerLogFileName)));
    QVERIFY(fresh.AnswerLog.entries().empty());
    QVERIFY(!fresh.AnswerLog.firstRealDay());
    QVERIFY(!QFileInfo::exists(fresh.filePath(QStringLiteral("kaitolog"))));
}

void TestAnswerLog::skippedLinesAreToldOnce() {
    core::AppState state = stateIn(dir_.path());
    const QString path = state.filePath(state.AnswerLogFileName);
    const QByteArray garbage("garbage\n");
    const QByteArray unknown("V\t102\t2026-12-12T09:15:00+09:00\t4519999\t2\t1\t8\tdrill\n");
    writeAll(path, garbage + unknown);
    core::readAnswerLog(state, imageOf(path));
    const QString notice = core::takeSkippedLinesNotice(state);
    QVERIFY(notice.contains(QStringLiteral("「kaitolog」")));
    QVERIFY(notice.contains(QStringLiteral("形式が正しくない行：1行")));
    QVERIFY(notice.contains(QStringLiteral("問題集にない問題の行：1行")));
    // Remembered in velk.ini: the next start with the same lines says nothing.
    const QByteArray ini = core::preferencesImage(state.Preferences);
    core::AppState next = stateIn(dir_.path());
    next.Preferences = *core::parsePreferences(ini);
    core::readAnswerLog(next, imageOf(path));
    QCOMPARE(core::takeSkippedLinesNotice(next), QString());
    // One more garbage line is told again.
    writeAll(path, garbage + unknown + garbage);
    core::readAnswerLog(next, imageOf(path));
    QVERIFY(core::takeSkippedLinesNotice(next).contains(QStringLiteral("形式が正しくない行：2行")));
    QCOMPARE(core::reportedSkippedLines(next.Preferences),
             skipped({{SkipReason::Unreadable, 2}, {SkipReason::UnknownQuestion, 1}}));
}

// A log far too large: left as it is and named; verdicts go to "kaitolog.new", which is joined back onto
// its end once the log can be read again.
void TestAnswerLog::logTooLargeIsLeftAndJoinedBack() {
    core::AppState state = stateIn(dir_.path());
    const QString path = state.filePath(QStringLiteral("kaitolog"));
    const QByteArray old("V\t100\t2026-12-12T09:15:00+09:00\t4510001\t1\t1\t35\tdrill\n");
    writeAll(path, old);
    {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::ReadWrite));
        QVERIFY(huge.resize(core::kAnswerLogSizeLimit + 1)); // sparse
    }
    core::readCandidateFiles(state);
    QCOMPARE(state.TooLargeFiles, QStringList{QStringLiteral("kaitolog")});
    QVERIFY(state.AnswerLog.oldLogRefused());
    QCOMPARE(state.AnswerLog.writingTo(), QStringLiteral("kaitolog.new"));
    const QStringList messages = core::tooLargeMessages(state);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0].contains(QStringLiteral("「kaitolog」")));
    QVERIFY(messages[0].contains(QStringLiteral("「kaitolog.new」")));
    QVERIFY(messages[0].contains(core::bringBackOldLogText(state)));
    const std::int64_t serial =
        state.AnswerLog.appendVerdict(2, idOf(2), QStringLiteral("3"), false, 5, core::RunKind::Drill);
    QVERIFY(state.AnswerLog.flush());
    QCOMPARE(QFileInfo(path).size(), core::kAnswerLogSizeLimit + 1);

    // The candidate cuts the log back to its real lines: the next start joins the fresh log onto it.
    {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::ReadWrite));
        QVERIFY(huge.resize(old.size()));
    }
    core::AppState next = stateIn(dir_.path());
    core::readCandidateFiles(next);
    QVERIFY(next.TooLargeFiles.isEmpty());
    QVERIFY(!QFileInfo::exists(state.filePath(QStringLiteral("kaitolog.new"))));
    QCOMPARE(next.AnswerLog.writingTo(), QStringLiteral("kaitolog"));
    QCOMPARE(next.AnswerLog.entries().size(), size_t(2));
    QCOMPARE(next.AnswerLog.entries().back().serial, serial);
    QVERIFY(readAll(path).startsWith(old));
}

// 記録を消す: the log is kept as "kaitolog.1" and a fresh one starts, which the next start does not seed.
void TestAnswerLog::clearKeepsTheOldLog() {
    core::AppState state = stateIn(dir_.path());
    state.QuestionHistory.assign({core::historyRecordFromLine(idOf(1) + "1*1100")});
    core::readAnswerLog(state, imageOf(state.filePath(state.AnswerLogFileName)));
    QCOMPARE(state.AnswerLog.entries().size(), size_t(1)); // seeded
    state.AnswerLog.appendVerdict(2, idOf(2), QStringLiteral("3"), false, 5, core::RunKind::Drill);
    const auto kept = core::clearAnswerLog(state);
    QCOMPARE(kept, std::optional<QString>(QStringLiteral("kaitolog.1")));
    QVERIFY(state.AnswerLog.entries().empty());
    const QByteArray old = readAll(state.filePath(QStringLiteral("kaitolog.1")));
    QCOMPARE(old.count("\nS\t"), 1);
    QCOMPARE(old.count("\nV\t"), 1); // the verdict given just before went into the copy
    state.AnswerLog.appendVerdict(3, idOf(3), QStringLiteral("1"), true, 5, core::RunKind::Drill);
    QVERIFY(state.AnswerLog.flush());

    core::AppState next = stateIn(dir_.path());
    next.QuestionHistory = state.QuestionHistory;
    core::readAnswerLog(next, imageOf(next.filePath(next.AnswerLogFileName)));
    QCOMPARE(next.AnswerLog.entries().size(), size_t(1));
    QCOMPARE(next.AnswerLog.entries()[0].question, 3);
    QVERIFY(!next.AnswerLog.firstRealDay());
    QCOMPARE(core::clearAnswerLog(next), std::optional<QString>(QStringLiteral("kaitolog.2")));
    QCOMPARE(readAll(state.filePath(QStringLiteral("kaitolog.1"))), old);
}

// 解答履歴のクリア and 不出題問題のクリア clear "rireki", never the log.
void TestAnswerLog::optionClearsLeaveTheLog() {
    core::AppState state = stateIn(dir_.path());
    core::applyDefaultSettings(state);
    state.QuestionHistory.assign({core::historyRecordFromLine(idOf(1) + "1*1101")});
    core::readAnswerLog(state, imageOf(state.filePath(state.AnswerLogFileName)));
    state.AnswerLog.appendVerdict(2, idOf(2), QStringLiteral("3"), false, 5, core::RunKind::Drill);
    QVERIFY(state.AnswerLog.flush());
    const QByteArray before = readAll(state.filePath(QStringLiteral("kaitolog")));
    const auto entries = state.AnswerLog.entries();
    options::clearExclusions(state);
    options::clearHistory(state);
    QVERIFY(state.QuestionHistory.isEmpty());
    QCOMPARE(state.AnswerLog.entries(), entries);
    QVERIFY(state.AnswerLog.flush());
    QCOMPARE(readAll(state.filePath(QStringLiteral("kaitolog"))), before);
}

// A backup's listing counts the answers a log holds: verdicts given and seeded, not the comment, the 迷った
// lines, nor a torn last line.
void TestAnswerLog::verdictsAreCountedWithoutTheirAmendments() {
    const QByteArray image = "# velk kaitolog 1\n"
                             "S\t1\t2026-12-12T12:00:00+09:00\t4210003\t0\t2026-12-13\n"
                             "V\t2\t2026-12-13T21:00:05+09:00\t4510001\t1,3\t1\t35\tdrill\n"
                             "U\t2\t2026-12-13T21:00:09+09:00\t4510001\t1\n"
                             "garbage\n"
                             "V\t3\t2026-12-13T21:01:05+09:00\t4510002\t2\t0\t12\treview\n"
                             "V\t4\t2026-12-13T21:0";
    QCOMPARE(core::verdictLineCount(image), 3);
    QCOMPARE(core::verdictLineCount(""), 0);
}

QTEST_GUILESS_MAIN(TestAnswerLog)
#include "test_answer_log.moc"
