// The mock paper's logic: composing (a table of banks and choices), the session clock on given times,
// scoring by the drill's rules for each kind of item, and the files "mogi" and "mogikiroku".
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/exam_paper.h"
#include "core/mock_paper.h"
#include "core/state_files.h"
#include "mock/mock_clock.h"
#include "mock/mock_composition.h"
#include "mock/mock_scoring.h"
#include "tests/test_support.h"

#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <numeric>

namespace {

using Counts = QList<int>; // one number per genre of core::examPaper(), in its order

// Returns the 0–9 index of a genre code in core::examPaper(), or −1 for a code the paper lacks,
// such as "999".
int slotOf(const QString &code) {
    const auto &paper = core::examPaper();
    for (int g = 0; g < 10; ++g)
        if (paper[static_cast<size_t>(g)].code == code) return g;
    return -1;
}

// A bank of `perGenre[g]` questions of each paper genre in each examination, plus a few of a genre the paper
// does not have. Ids start with the examination's number ("61..."); `twice` puts every question of the
// first genre in the bank a second time under the same id.
core::Bank bankOf(const Counts &perGenre, const QList<int> &examinations = {61}, bool twice = false) {
    // Questions are kept in insertion order; the Bank built from them is indexed from 1 in that
    // order.
    std::vector<core::QuestionRecord> questions;
    // The serial keeps running across examinations, so ids never repeat between them. Examination
    // 61, serial 1 gives "6100001".
    int serial = 0;
    const auto add = [&](int examination, const QString &genre, const QString &id) {
        core::QuestionRecord q = testsupport::question(id, QStringLiteral("第%1回").arg(examination), genre,
                                                       QStringLiteral("問"), QString(), QStringLiteral("1"));
        questions.push_back(q);
    };
    for (const int examination : examinations) {
        for (int g = 0; g < 10; ++g)
            for (int n = 0; n < perGenre[g]; ++n) {
                const QString id = QStringLiteral("%1%2").arg(examination).arg(++serial, 5, 10, QLatin1Char('0'));
                add(examination, core::examPaper()[static_cast<size_t>(g)].code, id);
                // The duplicate comes right after the original and reuses its id, so it counts as
                // one question only if the code de-duplicates by id.
                if (twice && g == 0) add(examination, core::examPaper()[0].code, id);
            }
        // Five questions of genre "999" per examination that no paper genre may draw.
        for (int n = 0; n < 5; ++n)
            add(examination, QStringLiteral("999"),
                QStringLiteral("%1%2").arg(examination).arg(++serial, 5, 10, QLatin1Char('0')));
    }
    return core::Bank(std::move(questions));
}

// The same count for all ten genres.
Counts uniform(int n) {
    return Counts(10, n);
}

// Returns a copy with one slot changed. Calls nest, as in with(with(uniform(0), 0, 3), 3, 3).
Counts with(Counts counts, int slot, int n) {
    counts[slot] = n;
    return counts;
}

// Mark m sets marks[m − 1], so marks 1–5 are the choices and 6 is 解なし.
core::MockItem item(const QString &id, const QString &genre, std::initializer_list<int> marked = {},
                    bool review = false) {
    core::MockItem i;
    i.questionId = id;
    i.genre = genre;
    for (const int m : marked) i.marks[static_cast<size_t>(m - 1)] = true;
    i.review = review;
    return i;
}

// A paper with something in every field that is stored.
core::MockPaper samplePaper() {
    core::MockPaper paper;
    paper.format = core::MockFormat::Full;
    paper.startedAt = QDateTime(QDate(2026, 12, 13), QTime(9, 30, 5)).toSecsSinceEpoch();
    paper.sessions = {{{item(QStringLiteral("6100001"), QStringLiteral("200"), {2, 4}, true),
                        item(QStringLiteral("6100002"), QStringLiteral("500"), {6}),
                        item(QStringLiteral("6100003"), QStringLiteral("100"))},
                       1234567,
                       true},
                      {{item(QStringLiteral("6100004"), QStringLiteral("300"), {1, 2, 3, 4, 5})}, 42, false}};
    // A per-item time, so it too takes part in the round trip.
    paper.sessions[0].items[0].seconds = 75;
    paper.currentSession = 1;
    paper.currentItem = 0;
    paper.onBreak = false;
    paper.pausedMs = 61000;
    paper.pauses = 2;
    paper.wanted = 200;
    // Shortfall fields are genre, wanted and available: 300 wanted 32, 29 available.
    paper.shortfalls = {{QStringLiteral("300"), 32, 29}};
    paper.dropped = {QStringLiteral("6099999")};
    return paper;
}

// The right answers are split between the sessions as right / 2 and the rest, so 151 gives 75 and
// 76. Genre 300 takes right − 10 of 177, and with 200's 20 the set adds up to 197.
core::MockResult sampleResult(int right = 150) {
    core::MockResult result;
    result.finishedAt = QDateTime(QDate(2026, 12, 13), QTime(17, 0)).toSecsSinceEpoch();
    result.format = core::MockFormat::Full;
    result.right = right;
    result.set = 197;
    result.wanted = 200;
    result.sessionRight = {right / 2, right - right / 2};
    result.sessionSet = {99, 98};
    result.genres = {{QStringLiteral("200"), 10, 20}, {QStringLiteral("300"), right - 10, 177}};
    result.usedSeconds = 17000;
    result.pausedSeconds = 61;
    result.pauses = 2;
    return result;
}

} // namespace

// Qt Test fixture for the mock paper: composition, session clock, scoring, the two file formats
// and resolving a saved paper against the bank.
class TestMock : public QObject {
    Q_OBJECT

private slots:
    void quotas_data();
    void quotas();
    void largestRemaindersBreakTies_data();
    void largestRemaindersBreakTies();
    void composition_data();
    void composition();
    void clock_data();
    void clock();
    void fullPaperBreakAndResume();
    void itemJudgedByTheDrillsRules_data();
    void itemJudgedByTheDrillsRules();
    void paperScoredPerSessionAndGenre();
    void passLine_data();
    void passLine();
    void paperFileRoundTrip();
    void damagedPaper_data();
    void damagedPaper();
    void resultsRoundTripAndDamagedLines_data();
    void resultsRoundTripAndDamagedLines();
    void paperSavedRemovedAndKeptAside();
    void resultsSavedAndKeptAside();
    void resolveDropsWhatTheBankLacks();
};

// 本番形式 and 1部 share one per-session quota that sums to 100. ミニ模試 halves it to 50.
void TestMock::quotas_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<Counts>("expected");
    QTest::newRow("本番形式") << int(core::MockFormat::Full) << Counts{10, 5, 13, 16, 14, 9, 11, 11, 5, 6};
    // Halving gives floors that sum to 47, so three slots whose half ends in .5 are raised by one.
    QTest::newRow("1部") << int(core::MockFormat::Session) << Counts{10, 5, 13, 16, 14, 9, 11, 11, 5, 6};
    // Six halves of .5 for three questions: 臨床生理学 (26 on the paper), then 臨床微生物学 and 臨床免疫学 (22 each).
    QTest::newRow("ミニ模試") << int(core::MockFormat::Mini) << Counts{5, 2, 7, 8, 7, 4, 6, 6, 2, 3};
}

// The quota must add up to the format's questionsPerSession.
void TestMock::quotas() {
    QFETCH(int, format);
    QFETCH(Counts, expected);
    const auto quota = mock::sessionQuota(core::MockFormat(format));
    QCOMPARE(Counts(quota.begin(), quota.end()), expected);
    QCOMPARE(std::accumulate(quota.begin(), quota.end(), 0),
             core::mockFormatInfo(core::MockFormat(format)).questionsPerSession);
}

void TestMock::largestRemaindersBreakTies_data() {
    QTest::addColumn<Counts>("weights");
    QTest::addColumn<int>("target");
    QTest::addColumn<Counts>("expected");
    // Weights 3 and 1 for 2 questions give shares 1.5 and 0.5, with floors 1 and 0. The one left
    // over goes to the first genre: 2 and 0.
    QTest::newRow("larger remainder wins")
        << Counts{3, 1, 0, 0, 0, 0, 0, 0, 0, 0} << 2 << Counts{2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Shares 0.5 and 1.5 leave one to place, and it goes to the heavier second genre.
    QTest::newRow("tie to the larger weight")
        << Counts{1, 3, 0, 0, 0, 0, 0, 0, 0, 0} << 2 << Counts{0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    // Three weights of 1 for 2 questions give 2/3 each with floors of 0. The two left over go to
    // the first two of the three.
    QTest::newRow("then to the earlier genre")
        << Counts{0, 1, 1, 1, 0, 0, 0, 0, 0, 0} << 2 << Counts{0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    // 2, 2 and 4 of 8 for 4 questions divide exactly, leaving nothing over.
    QTest::newRow("exact shares") << Counts{2, 2, 4, 0, 0, 0, 0, 0, 0, 0} << 4 << Counts{1, 1, 2, 0, 0, 0, 0, 0, 0, 0};
}

void TestMock::largestRemaindersBreakTies() {
    QFETCH(Counts, weights);
    QFETCH(int, target);
    QFETCH(Counts, expected);
    // largestRemainders takes exactly ten weights, so the row's list is copied into a fixed array.
    std::array<int, 10> w{};
    std::copy(weights.begin(), weights.end(), w.begin());
    const auto shares = mock::largestRemainders(w, target);
    QCOMPARE(Counts(shares.begin(), shares.end()), expected);
}

// Each row gives a format, a bank and a log, and expects a paper size and shortfalls.
void TestMock::composition_data() {
    QTest::addColumn<int>("format");
    QTest::addColumn<Counts>("perGenre");
    QTest::addColumn<QList<int>>("examinations"); // in the bank
    QTest::addColumn<QList<int>>("ticked");       // drawn from
    QTest::addColumn<int>("answeredPerGenre");    // the first n of each genre were answered
    QTest::addColumn<bool>("preferUnanswered");
    QTest::addColumn<bool>("twice"); // the first genre's questions twice under one id
    QTest::addColumn<int>("expectedSet");
    QTest::addColumn<QStringList>("expectedShort"); // "genre:wanted:available"

    const QList<int> one{61};
    // 40 per genre exceeds every genre's 本番形式 need of at most 32, so the full 200 are drawn.
    QTest::newRow("本番形式 from a large bank") << int(core::MockFormat::Full) << uniform(40) << one << QList<int>{}
                                                << 0 << false << false << 200 << QStringList{};
    QTest::newRow("1部") << int(core::MockFormat::Session) << uniform(40) << one << QList<int>{} << 0 << false << false
                         << 100 << QStringList{};
    QTest::newRow("ミニ模試") << int(core::MockFormat::Mini) << uniform(40) << one << QList<int>{} << 0 << false
                              << false << 50 << QStringList{};
    // Each genre holds exactly twice its per-session quota, the whole 本番形式 paper with none to
    // spare.
    QTest::newRow("just enough") << int(core::MockFormat::Full) << Counts{20, 10, 26, 32, 28, 18, 22, 22, 10, 12} << one
                                 << QList<int>{} << 0 << false << false << 200 << QStringList{};
    // Slot 3 (genre 300) wants 32 but has 29, so the paper holds 200 − 3 = 197.
    QTest::newRow("臨床化学 short by 3") << int(core::MockFormat::Full) << with(uniform(40), 3, 29) << one
                                         << QList<int>{} << 0 << false << false << 197
                                         << QStringList{QStringLiteral("300:32:29")};
    // ミニ模試 wants 2 each of slots 1 and 8 but has 1 and 0, so 50 − 1 − 2 = 47.
    QTest::newRow("ミニ模試, two genres short")
        << int(core::MockFormat::Mini) << with(with(uniform(40), 1, 1), 8, 0) << one << QList<int>{} << 0 << false
        << false << 47 << QStringList{QStringLiteral("500:2:1"), QStringLiteral("600:2:0")};
    // Two ticked examinations of 20 each give 40 per genre, enough for the full paper.
    QTest::newRow("ticked examinations only") << int(core::MockFormat::Full) << uniform(20) << QList<int>{59, 60, 61}
                                              << QList<int>{59, 61} << 0 << false << false << 200 << QStringList{};
    // Only examination 60 is ticked, with 8 per genre. Quotas of 5, 5 and 6 are met; the seven
    // larger ones give 8 each: 56 + 16 = 72.
    QTest::newRow("one examination is too small")
        << int(core::MockFormat::Session) << uniform(8) << QList<int>{60, 61} << QList<int>{60} << 0 << false << false
        << 72 << QStringList{QStringLiteral("200:10:8"), QStringLiteral("100:13:8"), QStringLiteral("300:16:8"),
                             QStringLiteral("700:14:8"), QStringLiteral("800:9:8"),  QStringLiteral("840:11:8"),
                             QStringLiteral("860:11:8")};
    // 30 of 40 per genre were answered, leaving 10 unanswered that must be drawn before any
    // answered one.
    QTest::newRow("unanswered first") << int(core::MockFormat::Full) << uniform(40) << one << QList<int>{} << 30 << true
                                      << false << 200 << QStringList{};
    QTest::newRow("unanswered not asked for") << int(core::MockFormat::Session) << uniform(40) << one << QList<int>{}
                                              << 30 << false << false << 100 << QStringList{};
    // Slot 0's 15 ids each appear twice but count as 15 of the 20 wanted, so 200 − 5 = 195.
    QTest::newRow("one id twice counts once")
        << int(core::MockFormat::Full) << with(uniform(40), 0, 15) << one << QList<int>{} << 0 << false << true << 195
        << QStringList{QStringLiteral("200:20:15")};
}

// Builds the bank and answer log, composes a paper, then checks its size, shortfalls and message,
// its order and quotas, and the MockPaper made from it.
void TestMock::composition() {
    QFETCH(int, format);
    QFETCH(Counts, perGenre);
    QFETCH(QList<int>, examinations);
    QFETCH(QList<int>, ticked);
    QFETCH(int, answeredPerGenre);
    QFETCH(bool, preferUnanswered);
    QFETCH(bool, twice);
    QFETCH(int, expectedSet);
    QFETCH(QStringList, expectedShort);

    const core::Bank bank = bankOf(perGenre, examinations, twice);
    // The log's answers, twice for some, and one to a question beyond the bank.
    std::vector<core::AnswerEntry> log{{.question = static_cast<std::int32_t>(bank.count() + 5)}};
    std::array<int, 10> seenOfGenre{};
    for (std::int64_t q = 1; q <= bank.count(); ++q) {
        const int slot = slotOf(bank.question(q).GENRE);
        // Skips "999" questions, and counts the first answeredPerGenre of each genre across the
        // whole bank. Odd q are logged twice and even q once, so repeats must not add flags.
        if (slot >= 0 && seenOfGenre[static_cast<size_t>(slot)]++ < answeredPerGenre)
            log.insert(log.end(), 1 + q % 2, {.question = static_cast<std::int32_t>(q)});
    }
    const mock::AnsweredQuestions answeredQuestions(bank.count(), log);
    const std::span<const bool> answered = answeredQuestions.flags();
    // One flag per question number plus index 0, so flags can be indexed by the 1-based q.
    QCOMPARE(answered.size(), size_t(bank.count() + 1));
    // Exactly 10 × answeredPerGenre flags are set, despite the repeats and the entry beyond the
    // bank.
    QCOMPARE(std::count(answered.begin(), answered.end(), true), std::ptrdiff_t(10 * answeredPerGenre));

    const mock::DrawChoice choice{core::MockFormat(format), std::vector<int>(ticked.begin(), ticked.end()),
                                  preferUnanswered};
    platform::ClockRandomSource random(7);
    const mock::Composition paper = mock::composePaper(bank, choice, answered, random);
    const core::MockFormatInfo &info = core::mockFormatInfo(core::MockFormat(format));

    QCOMPARE(int(paper.sessions.size()), info.sessions);
    QCOMPARE(paper.wanted, info.sessions * info.questionsPerSession);
    QCOMPARE(paper.setCount(), expectedSet);
    QStringList shortfalls;
    for (const auto &s : paper.shortfalls)
        shortfalls.append(QStringLiteral("%1:%2:%3").arg(s.genre).arg(s.wanted).arg(s.available));
    QCOMPARE(shortfalls, expectedShort);
    // The message is empty exactly when there are no shortfalls.
    QCOMPARE(mock::shortfallMessage(paper).isEmpty(), expectedShort.isEmpty());
    for (const auto &s : paper.shortfalls) {
        QVERIFY(mock::shortfallMessage(paper).contains(core::paperGenreName(s.genre)));
        // Uses shortBy(), as in "3 問足りません" for 300 wanted 32 with 29 available.
        QVERIFY(mock::shortfallMessage(paper).contains(QStringLiteral("%1 問足りません").arg(s.shortBy())));
    }

    const auto quota = mock::sessionQuota(core::MockFormat(format));
    QSet<QString> ids;
    std::array<int, 10> drawnOfGenre{}, answeredDrawn{};
    // Within each session, genres follow the paper's order, ids never repeat across the whole
    // paper, only ticked examinations are used, and no genre exceeds its quota.
    for (const auto &session : paper.sessions) {
        std::array<int, 10> inSession{};
        int lastSlot = 0;
        for (const std::int32_t q : session) {
            const core::QuestionRecord &question = bank.question(q);
            const int slot = slotOf(question.GENRE);
            QVERIFY2(slot >= lastSlot, "the paper's order of genres");
            lastSlot = slot;
            QVERIFY2(!ids.contains(question.MONDAI_ID), "no question twice on one paper");
            ids.insert(question.MONDAI_ID);
            if (!ticked.isEmpty()) QVERIFY(ticked.contains(int(bank.examinationOf(q))));
            ++inSession[static_cast<size_t>(slot)];
            ++drawnOfGenre[static_cast<size_t>(slot)];
            answeredDrawn[static_cast<size_t>(slot)] += answered[static_cast<size_t>(q)] ? 1 : 0;
        }
        for (int g = 0; g < 10; ++g) QVERIFY(inSession[static_cast<size_t>(g)] <= quota[static_cast<size_t>(g)]);
    }
    for (int g = 0; g < 10; ++g) {
        const auto i = static_cast<size_t>(g);
        const bool isShort = std::any_of(paper.shortfalls.begin(), paper.shortfalls.end(),
                                         [&](const auto &s) { return s.genre == core::examPaper()[i].code; });
        // A genre that is not short gets its full quota in every session.
        if (!isShort) QCOMPARE(drawnOfGenre[i], quota[i] * info.sessions);
        // The sessions of a short genre differ by one at most.
        if (info.sessions == 2) {
            int first = 0, second = 0;
            for (const std::int32_t q : paper.sessions[0]) first += slotOf(bank.question(q).GENRE) == g;
            for (const std::int32_t q : paper.sessions[1]) second += slotOf(bank.question(q).GENRE) == g;
            QVERIFY(first - second == 0 || first - second == 1);
        }
        // Preferring the unanswered: an answered question only once every unanswered one of its genre is drawn.
        const int unanswered = perGenre[g] * int(examinations.size()) - answeredPerGenre;
        if (preferUnanswered && answeredDrawn[i] > 0) QCOMPARE(drawnOfGenre[i] - answeredDrawn[i], unanswered);
    }
    // Without the preference, with 30 of 40 per genre answered, some answered question is expected
    // among the 200 drawn.
    if (answeredPerGenre > 0 && !preferUnanswered)
        QVERIFY2(std::accumulate(answeredDrawn.begin(), answeredDrawn.end(), 0) > 0,
                 "answered questions are drawn like any other");

    // The paper starts at 1,800,000,000 seconds. Each item carries both the bank number and the
    // MONDAI_ID.
    const core::MockPaper made = mock::newPaper(bank, paper, core::MockFormat(format), 1'800'000'000);
    QCOMPARE(made.setCount(), expectedSet);
    QCOMPARE(made.sessions[0].items.front().question, paper.sessions[0].front());
    QCOMPARE(made.sessions[0].items.front().questionId, bank.question(paper.sessions[0].front()).MONDAI_ID);
    QCOMPARE(made.shortfalls, paper.shortfalls);
}

// Times are monotonic milliseconds. A session lasts 9,000,000 ms, and used time counts only while
// shown and not paused.
void TestMock::clock_data() {
    // Steps "show", "hide", "pause", "resume", "settle" or a number of milliseconds to wait.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("used");
    QTest::addColumn<int>("paused");
    QTest::addColumn<int>("pauses");
    // Never shown, so the minute counts for nothing.
    QTest::newRow("hidden from the start") << QStringList{"60000"} << 0 << 0 << 0;
    QTest::newRow("shown") << QStringList{"show", "60000"} << 60000 << 0 << 0;
    // 1000 + 500 = 1500; the 50,000 ms spent hidden is not counted.
    QTest::newRow("minimized") << QStringList{"show", "1000", "hide", "50000", "show", "500"} << 1500 << 0 << 0;
    QTest::newRow("paused") << QStringList{"show", "1000", "pause", "30000", "resume", "2000"} << 3000 << 30000 << 1;
    // Pause time keeps counting while hidden: 1000 + 1000 = 2000, plus the later 5, gives 2005. Of
    // the two pauses in a row only the first counts, so pauses is 2.
    QTest::newRow("paused twice, hidden meanwhile")
        << QStringList{"show", "pause", "1000", "hide", "1000", "show", "resume", "10", "pause", "pause", "5", "resume"}
        << 10 << 2005 << 2;
    // Settling more than once does not double count: 700 + 800 = 1500.
    QTest::newRow("settled halfway") << QStringList{"show", "700", "settle", "800", "settle", "hide", "settle"} << 1500
                                     << 0 << 0;
    // Used time stops at the session length even though 5000 ms more pass, and time is up exactly
    // then.
    QTest::newRow("time up") << QStringList{"show", "9000000", "5000"} << 9000000 << 0 << 0;
}

void TestMock::clock() {
    QFETCH(QStringList, steps);
    QFETCH(int, used);
    QFETCH(int, paused);
    QFETCH(int, pauses);
    core::MockPaper paper = samplePaper();
    // Resets the first session and the pause totals so each row's expectations start from zero.
    paper.currentSession = 0;
    paper.sessions[0].finished = false;
    paper.sessions[0].usedMs = 0;
    paper.pausedMs = 0;
    paper.pauses = 0;
    mock::SessionClock clock(paper);
    // An arbitrary start shows only differences between times matter.
    std::int64_t now = 5'000'000; // the monotonic clock starts anywhere
    for (const QString &step : steps) {
        if (step == u"show" || step == u"hide")
            clock.setShown(step == u"show", now);
        else if (step == u"pause" || step == u"resume")
            clock.setPaused(step == u"pause", now);
        else if (step == u"settle")
            clock.settle(now);
        else
            now += step.toLongLong();
    }
    QCOMPARE(clock.usedMs(now), std::int64_t(used));
    // Remaining time is the session length minus used time.
    QCOMPARE(clock.remainingMs(now), std::int64_t(9'000'000 - used));
    QCOMPARE(clock.timeUp(now), used == 9'000'000);
    QCOMPARE(clock.pausedMs(now), std::int64_t(paused));
    // settle writes the running totals into the paper.
    clock.settle(now);
    QCOMPARE(paper.sessions[0].usedMs, std::int64_t(used));
    QCOMPARE(paper.pausedMs, std::int64_t(paused));
    QCOMPARE(paper.pauses, pauses);
    // Only the current session's usedMs is written.
    QCOMPARE(paper.sessions[1].usedMs, std::int64_t(42)); // another session's time is not touched
}

// A 本番形式 paper runs its first session, takes a break, starts the second, is saved, and later
// resumes and finishes from the saved bytes.
void TestMock::fullPaperBreakAndResume() {
    core::MockPaper paper = samplePaper();
    paper.currentSession = 0;
    paper.sessions[0].finished = false;
    paper.sessions[0].usedMs = 0;
    paper.sessions[1].usedMs = 0;
    std::int64_t now = 0;
    {
        mock::SessionClock clock(paper);
        clock.setShown(true, now);
        now += 600'000;
        // Returns false because another session follows; the paper goes on break and the clock
        // stops.
        QVERIFY(!clock.finishSession(now)); // 午後 follows
        QVERIFY(paper.onBreak);
        QVERIFY(!clock.running());
        // Settling after the 900,000 ms break leaves session 0 at 600,000 and session 1 at 0.
        now += 900'000; // the break uses no session's time
        clock.settle(now);
        QCOMPARE(paper.sessions[0].usedMs, std::int64_t(600'000));
        QVERIFY(paper.sessions[0].finished);
        QCOMPARE(paper.sessions[1].usedMs, std::int64_t(0));
        // The second session starts at its first item and the clock runs again.
        clock.endBreak(now);
        QCOMPARE(paper.currentSession, 1);
        QCOMPARE(paper.currentItem, 0);
        QVERIFY(clock.running());
        now += 123'400;
        clock.settle(now); // the last answer is saved here
    }
    // 123,400 ms of the second session were used before the save.
    const std::int64_t remainingAtSave = 9'000'000 - 123'400;
    const QByteArray saved = core::mockPaperBytes(paper);
    // The hour between saving and resuming must not count as used time.
    now += 3'600'000; // killed: the hour until the next start is no one's

    auto resumed = core::readMockPaper(saved);
    QVERIFY(resumed);
    QCOMPARE(resumed->currentSession, 1);
    QVERIFY(!resumed->onBreak);
    mock::SessionClock clock(*resumed);
    clock.setShown(true, now);
    // Allows up to two seconds of difference from the remaining time at the save.
    QVERIFY(std::abs(clock.remainingMs(now) - remainingAtSave) <= 2000);
    now += 9'000'000;
    QVERIFY(clock.timeUp(now));
    // True on the last session, and no break follows.
    QVERIFY(clock.finishSession(now)); // the last session
    QVERIFY(!resumed->onBreak);
}

// Rule "" needs the exact set of correct choices. Rule "0" needs exactly all the listed ones. Rule
// "1" accepts any non-empty subset of them with no wrong mark.
void TestMock::itemJudgedByTheDrillsRules_data() {
    QTest::addColumn<QString>("rule");     // HANTEI_HOSHIKI
    QTest::addColumn<QString>("seikai");   // "2|4"; "" for 解なし
    QTest::addColumn<QList<int>>("marks"); // 6 is 解なし
    QTest::addColumn<bool>("right");
    QTest::newRow("one answer") << ""
                                << "3" << QList<int>{3} << true;
    QTest::newRow("one answer, another marked") << ""
                                                << "3" << QList<int>{2} << false;
    QTest::newRow("one answer, two marked") << ""
                                            << "3" << QList<int>{3, 4} << false;
    QTest::newRow("2つ選べ, both") << "0"
                                   << "2|4" << QList<int>{2, 4} << true;
    QTest::newRow("2つ選べ, one of them") << "0"
                                          << "2|4" << QList<int>{2} << false;
    QTest::newRow("2つ選べ, one more") << "0"
                                       << "2|4" << QList<int>{2, 4, 5} << false;
    QTest::newRow("any one, the first") << "1"
                                        << "2|4" << QList<int>{2} << true;
    QTest::newRow("any one, the second") << "1"
                                         << "2|4" << QList<int>{4} << true;
    QTest::newRow("any one, both") << "1"
                                   << "2|4" << QList<int>{2, 4} << true;
    QTest::newRow("any one, with a wrong one") << "1"
                                               << "2|4" << QList<int>{2, 3} << false;
    QTest::newRow("all five") << ""
                              << "1|2|3|4|5" << QList<int>{1, 2, 3, 4, 5} << true;
    // An empty seikai is right only when 6 (解なし) alone is marked.
    QTest::newRow("解なし chosen") << ""
                                   << "" << QList<int>{6} << true;
    QTest::newRow("解なし, a choice marked") << ""
                                             << "" << QList<int>{1} << false;
    QTest::newRow("unanswered") << ""
                                << "3" << QList<int>{} << false;
    // No marks is never right, even when the answer is 解なし.
    QTest::newRow("unanswered, 解なし") << ""
                                        << "" << QList<int>{} << false;
    QTest::newRow("unanswered, any one") << "1"
                                         << "2|4" << QList<int>{} << false;
}

// Judges one item by its HANTEI_HOSHIKI rule and checks the answer text built from its marks.
void TestMock::itemJudgedByTheDrillsRules() {
    QFETCH(QString, rule);
    QFETCH(QString, seikai);
    QFETCH(QList<int>, marks);
    QFETCH(bool, right);
    core::QuestionRecord question =
        testsupport::question(QStringLiteral("6100001"), QStringLiteral("第61回"), QStringLiteral("200"),
                              QStringLiteral("問"), QString(), seikai);
    question.HANTEI_HOSHIKI = rule;
    core::MockItem answer = item(QStringLiteral("6100001"), QStringLiteral("200"));
    for (const int m : marks) answer.marks[static_cast<size_t>(m - 1)] = true;
    QCOMPARE(mock::itemRight(question, answer), right);
    // What the answer log is given for it.
    QStringList text;
    for (const int m : marks) text.append(QString::number(m));
    // The marked numbers are joined by commas in ascending order, so {2, 4, 5} gives "2,4,5" and
    // no marks give "".
    QCOMPARE(mock::answerText(answer), text.join(QLatin1Char(',')));
}

void TestMock::paperScoredPerSessionAndGenre() {
    // Six questions: 1-3 of genre 200, 4-6 of 300; answer 1 is right for each.
    const core::Bank bank = bankOf(with(with(uniform(0), 0, 3), 3, 3));
    const auto id = [&](int q) { return bank.question(q).MONDAI_ID; };
    core::MockPaper paper;
    paper.format = core::MockFormat::Full;
    paper.wanted = 200;
    // Right answers are items 1 and 4 in session 0 and item 3 in session 1; 2, 5 and 6 are wrong.
    // Genre 200 scores 2 of 3 and genre 300 scores 1 of 3.
    paper.sessions = {
        {{item(id(1), "200", {1}), item(id(2), "200", {2}, true), item(id(4), "300", {1}, true)}, 1'000'400, true},
        {{item(id(3), "200", {1}), item(id(5), "300"), item(id(6), "300", {1, 2})}, 2'000'000, true}};
    paper.pausedMs = 90'600;
    paper.pauses = 3;
    const core::MockResult result = mock::scorePaper(bank, paper, 1'800'000'000);
    QCOMPARE(result.right, 3);
    QCOMPARE(result.set, 6);
    QCOMPARE(result.sessionRight, (std::vector<int>{2, 1}));
    QCOMPARE(result.sessionSet, (std::vector<int>{3, 3}));
    QCOMPARE(result.genres, (std::vector<core::MockGenreScore>{{"200", 2, 3}, {"300", 1, 3}}));
    // 3,000,400 ms gives 3000 s and 90,600 ms gives 91 s, consistent with rounding to the nearest
    // second.
    QCOMPARE(result.usedSeconds, std::int64_t(3000));
    QCOMPARE(result.pausedSeconds, std::int64_t(91));
    QCOMPARE(result.pauses, 3);
    // 60 % of 6 is 3.6, and the line is 4.
    QCOMPARE(result.passLine(), 4);
    QVERIFY(!result.passed());
    // Only 6 of the 200 wanted are set.
    QVERIFY(result.shortPaper());
    // Genres sort by weaker score first: 1/3 before 2/3.
    QCOMPARE(mock::weakestFirst(result), (std::vector<core::MockGenreScore>{{"300", 1, 3}, {"200", 2, 3}}));
    // Wrong or 見直し, in the paper's order: the right one marked 見直し is in.
    QCOMPARE(mock::reviewQuestions(bank, paper), (std::vector<std::int64_t>{2, 4, 5, 6}));
    // The result's line reads back the same.
    const auto again = core::readMockResults(core::mockResultsBytes({result}));
    QCOMPARE(again, std::vector<core::MockResult>{result});
}

// The line is 60 % rounded up: 197 × 0.6 = 118.2 → 119, 47 → 29, and 1 → 1.
void TestMock::passLine_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("line");
    QTest::newRow("200") << 200 << 120;
    QTest::newRow("197") << 197 << 119;
    QTest::newRow("100") << 100 << 60;
    QTest::newRow("50") << 50 << 30;
    QTest::newRow("47") << 47 << 29;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("none") << 0 << 0;
}

void TestMock::passLine() {
    QFETCH(int, set);
    QFETCH(int, line);
    QCOMPARE(core::mockPassLine(set), line);
    core::MockResult result;
    result.set = set;
    result.right = line;
    // Reaching the line passes only when something was set; an empty paper never passes.
    QCOMPARE(result.passed(), set > 0);
    result.right = line - 1;
    QVERIFY(!result.passed());
}

// The paper file has a header, LF line ends and an exact round trip.
void TestMock::paperFileRoundTrip() {
    const core::MockPaper paper = samplePaper();
    const QByteArray bytes = core::mockPaperBytes(paper);
    QVERIFY(bytes.startsWith("# velk mogi 1:"));
    QVERIFY(!bytes.contains('\r'));
    // Starts at −1 so the check proves the reader writes the count.
    int skipped = -1;
    const auto read = core::readMockPaper(bytes, nullptr, &skipped);
    QVERIFY(read);
    QCOMPARE(*read, paper);
    QCOMPARE(skipped, 0);
    // Another line end and a byte order mark read the same.
    QByteArray crlf = "\xEF\xBB\xBF" + bytes;
    crlf.replace("\n", "\r\n");
    QCOMPARE(core::readMockPaper(crlf), read);
}

// Each row damages the first match of find. The first seven reject the whole file. The rest drop a
// single line, counted in skipped, and leave the number of items given.
void TestMock::damagedPaper_data() {
    QTest::addColumn<QByteArray>("find");
    QTest::addColumn<QByteArray>("replace");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("skipped");
    QTest::addColumn<int>("items");
    QTest::newRow("another version") << QByteArray("mogi 1:") << QByteArray("mogi 2:") << false << 0 << 0;
    QTest::newRow("no first line") << QByteArray("# velk mogi 1") << QByteArray("P") << false << 0 << 0;
    QTest::newRow("unknown format") << QByteArray("P\tfull") << QByteArray("P\thalf") << false << 0 << 0;
    QTest::newRow("impossible date") << QByteArray("2026-12-13") << QByteArray("2026-02-30") << false << 0 << 0;
    QTest::newRow("session time not a number") << QByteArray("S\t42") << QByteArray("S\t4x") << false << 0 << 0;
    QTest::newRow("one session missing") << QByteArray("S\t42\t0\n") << QByteArray("") << false << 0 << 0;
    QTest::newRow("a third session") << QByteArray("H\t") << QByteArray("S\t0\t0\nH\t") << false << 0 << 0;
    // The first item's marks become invalid, so that item's line is dropped and 3 of the 4 items
    // remain.
    QTest::newRow("mark out of range") << QByteArray("\t2,4\t") << QByteArray("\t2,7\t") << true << 1 << 3;
    QTest::newRow("marks out of order") << QByteArray("\t2,4\t") << QByteArray("\t4,2\t") << true << 1 << 3;
    QTest::newRow("review neither 0 nor 1") << QByteArray("\t6\t0\t") << QByteArray("\t6\tx\t") << true << 1 << 3;
    QTest::newRow("item cut short") << QByteArray("\t6\t0\t0\n") << QByteArray("\t6\n") << true << 1 << 3;
    // The fourth item takes the first's id, so the repeat is dropped.
    QTest::newRow("the same question twice") << QByteArray("6100004") << QByteArray("6100001") << true << 1 << 3;
    QTest::newRow("not UTF-8") << QByteArray("I\t6100003") << QByteArray("I\t61\xff\xfe") << true << 1 << 3;
    QTest::newRow("unknown line") << QByteArray("D\t") << QByteArray("Z\tx\nD\t") << true << 1 << 4;
    // A line starting with # is ignored without counting as skipped.
    QTest::newRow("a comment") << QByteArray("D\t") << QByteArray("# note\nD\t") << true << 0 << 4;
    QTest::newRow("bad shortfall") << QByteArray("H\t300\t32") << QByteArray("H\t300\t-2") << true << 1 << 4;
}

// Applies the row's damage, reads the file back, and checks the outcome and that what survives
// round-trips.
void TestMock::damagedPaper() {
    QFETCH(QByteArray, find);
    QFETCH(QByteArray, replace);
    QFETCH(bool, readable);
    QFETCH(int, skipped);
    QFETCH(int, items);
    QByteArray bytes = core::mockPaperBytes(samplePaper());
    QVERIFY(bytes.contains(find));
    // Only the first occurrence is replaced.
    bytes.replace(bytes.indexOf(find), find.size(), replace);
    QString problem;
    int skippedLines = -1;
    const auto paper = core::readMockPaper(bytes, &problem, &skippedLines);
    QCOMPARE(paper.has_value(), readable);
    // A problem text is given exactly when the paper is rejected.
    QCOMPARE(problem.isEmpty(), readable);
    if (!paper) return;
    QCOMPARE(skippedLines, skipped);
    QCOMPARE(paper->setCount(), items);
    // What was read survives a write and a second read unchanged.
    QCOMPARE(core::readMockPaper(core::mockPaperBytes(*paper)), paper);
}

// Three results are written and the second line damaged. A bad line is skipped alone; "a line cut
// short" appends a fourth, broken line instead.
void TestMock::resultsRoundTripAndDamagedLines_data() {
    QTest::addColumn<QByteArray>("find"); // in the second of three lines
    QTest::addColumn<QByteArray>("replace");
    QTest::addColumn<int>("read");
    QTest::newRow("as written") << QByteArray() << QByteArray() << 3;
    QTest::newRow("right above set") << QByteArray("\t151\t197") << QByteArray("\t198\t197") << 2;
    QTest::newRow("sessions do not add up") << QByteArray("75/99") << QByteArray("74/99") << 2;
    QTest::newRow("one session for 本番形式") << QByteArray("75/99,76/98") << QByteArray("151/197") << 2;
    QTest::newRow("genres do not add up") << QByteArray("300:141/177") << QByteArray("300:141/176") << 2;
    QTest::newRow("a genre twice") << QByteArray("300:141/177") << QByteArray("200:141/177") << 2;
    QTest::newRow("unknown format") << QByteArray("\tfull\t151") << QByteArray("\tboth\t151") << 2;
    QTest::newRow("a field missing") << QByteArray("\t61\t2\n") << QByteArray("\t61\n") << 2;
    QTest::newRow("a negative time") << QByteArray("\t17000\t61") << QByteArray("\t-17000\t61") << 2;
    QTest::newRow("not UTF-8") << QByteArray("R\t") << QByteArray("\xff\t") << 2;
    QTest::newRow("a line cut short") << QByteArray("\t2\n") << QByteArray("\t2\nR\t2026-12\n") << 3;
}

void TestMock::resultsRoundTripAndDamagedLines() {
    QFETCH(QByteArray, find);
    QFETCH(QByteArray, replace);
    QFETCH(int, read);
    const std::vector<core::MockResult> results{sampleResult(150), sampleResult(151), sampleResult(152)};
    QByteArray bytes = core::mockResultsBytes(results);
    QVERIFY(bytes.startsWith("# velk mogikiroku 1:"));
    if (!find.isEmpty()) {
        // Finds the start of the second record line by searching past the first "\nR\t".
        const qsizetype second = bytes.indexOf("\nR\t", bytes.indexOf("\nR\t") + 1);
        const qsizetype at = bytes.indexOf(find, second);
        QVERIFY(at > 0);
        bytes.replace(at, find.size(), replace);
    }
    int skipped = -1;
    const auto parsed = core::parseMockResults(bytes, &skipped);
    QVERIFY(parsed);
    QCOMPARE(int(parsed->size()), read);
    QCOMPARE(skipped, find.isEmpty() ? 0 : 1);
    // The first and last results are never the damaged one.
    QCOMPARE(parsed->front(), results.front());
    QCOMPARE(parsed->back(), results.back());
    // Not this file at all: nothing is read, and it is kept aside.
    QVERIFY(!core::parseMockResults("R\tsomething else\n"));
    // Empty input gives an empty list, not a failure.
    QVERIFY(core::parseMockResults("")->empty());
}

// Saving the in-progress paper writes, removes, refuses or keeps aside the file depending on what
// is on disk.
void TestMock::paperSavedRemovedAndKeptAside() {
    QTemporaryDir dir;
    core::AppState state = testsupport::stateIn(dir.path());
    const QString path = state.filePath(state.MockPaperFileName);
    QString message;
    // No paper and no file: saving succeeds and writes nothing.
    QVERIFY(core::saveMockPaperNow(state, &message)); // nothing to write
    QVERIFY(!QFile::exists(path));

    state.MockPaperInProgress = samplePaper();
    QVERIFY(core::saveMockPaperNow(state, &message));
    core::AppState loaded = testsupport::stateIn(dir.path());
    core::readCandidateFiles(loaded);
    QCOMPARE(loaded.MockPaperInProgress, state.MockPaperInProgress);
    QVERIFY(!loaded.MockPaperUnreadable);

    // Another program's file is not replaced.
    testsupport::writeAll(path, testsupport::readAll(path) + "# edited\n");
    // A change is made so that there is something to write over the edited file.
    state.MockPaperInProgress->currentItem = 2;
    QVERIFY(!core::saveMockPaperNow(state, &message));
    QVERIFY(message.contains(state.MockPaperFileName));

    // A damaged file gives no paper and is kept aside when the next paper is saved.
    testsupport::writeAll(path, "# velk mogi 1:\nP\tfull\tnonsense\n");
    core::readCandidateFiles(loaded);
    QVERIFY(!loaded.MockPaperInProgress);
    QVERIFY(loaded.MockPaperUnreadable);
    QVERIFY(core::saveMockPaperNow(loaded, &message)); // no paper: the damaged file stays
    QCOMPARE(testsupport::readAll(path), QByteArray("# velk mogi 1:\nP\tfull\tnonsense\n"));
    loaded.MockPaperInProgress = samplePaper();
    QVERIFY(core::saveMockPaperNow(loaded, &message));
    // The unreadable file went to .bak before the new paper was written.
    QCOMPARE(testsupport::readAll(path + ".bak"), QByteArray("# velk mogi 1:\nP\tfull\tnonsense\n"));
    QCOMPARE(core::readMockPaper(testsupport::readAll(path)), loaded.MockPaperInProgress);

    // A file with a line left out is kept aside too, then the paper ends and the file goes.
    QByteArray partly = core::mockPaperBytes(samplePaper());
    // Mark 9 is out of range, so one line is skipped and 3 items remain.
    partly.replace("\t2,4\t", "\t9\t");
    testsupport::writeAll(path, partly);
    core::readCandidateFiles(loaded);
    QCOMPARE(loaded.MockPaperSkippedLines, 1);
    QCOMPARE(loaded.MockPaperInProgress->setCount(), 3);
    loaded.MockPaperInProgress.reset();
    QVERIFY(core::saveMockPaperNow(loaded, &message));
    // With no paper in progress, the file is deleted.
    QVERIFY(!QFile::exists(path));
    // The older copy moved to .bak.1, and the partly read file took .bak.
    QCOMPARE(testsupport::readAll(path + ".bak.1"), QByteArray("# velk mogi 1:\nP\tfull\tnonsense\n"));
    QCOMPARE(testsupport::readAll(path + ".bak"), partly);
}

// The results file is appended to, and a damaged or foreign file is kept aside before it is
// rewritten.
void TestMock::resultsSavedAndKeptAside() {
    QTemporaryDir dir;
    core::AppState state = testsupport::stateIn(dir.path());
    const QString path = state.filePath(state.MockResultsFileName);
    QString message;
    QVERIFY(core::appendMockResult(state, sampleResult(150), &message));
    QVERIFY(core::appendMockResult(state, sampleResult(160), &message));
    core::AppState loaded = testsupport::stateIn(dir.path());
    core::readCandidateFiles(loaded);
    QCOMPARE(loaded.MockResults, state.MockResults);
    // An empty return means no error.
    QVERIFY(core::saveFileNow(loaded, loaded.MockResultsFileName).isEmpty()); // nothing new to write

    // A line that cannot be read stays in the copy kept aside before the next result is written.
    QByteArray damaged = testsupport::readAll(path);
    // 999 right of 197 set cannot be read, so that line is skipped and one result remains.
    damaged.replace("\tfull\t160", "\tfull\t999");
    testsupport::writeAll(path, damaged);
    core::readCandidateFiles(loaded);
    QCOMPARE(loaded.MockResults.size(), size_t(1));
    QCOMPARE(loaded.MockResultsSkippedLines, 1);
    // The rewrite keeps only readable results (150, then 170); the damaged line survives only in
    // .bak.
    QVERIFY(core::appendMockResult(loaded, sampleResult(170), &message));
    QCOMPARE(testsupport::readAll(path + ".bak"), damaged);
    QCOMPARE(core::readMockResults(testsupport::readAll(path)),
             (std::vector<core::MockResult>{sampleResult(150), sampleResult(170)}));

    // Not a results file at all: nothing read, kept aside at the next result.
    testsupport::writeAll(path, "something else\n");
    core::readCandidateFiles(loaded);
    QVERIFY(loaded.MockResultsUnreadable);
    QVERIFY(loaded.MockResults.empty());
    QVERIFY(core::saveFileNow(loaded, loaded.MockResultsFileName).isEmpty()); // nothing to keep yet: the file stays
    QCOMPARE(testsupport::readAll(path), QByteArray("something else\n"));
    QVERIFY(core::appendMockResult(loaded, sampleResult(180), &message));
    // As with the paper file, the earlier copy moved on to .bak.1.
    QCOMPARE(testsupport::readAll(path + ".bak.1"), damaged);
    QCOMPARE(testsupport::readAll(path + ".bak"), QByteArray("something else\n"));
    QCOMPARE(core::readMockResults(testsupport::readAll(path)), std::vector<core::MockResult>{sampleResult(180)});
}

void TestMock::resolveDropsWhatTheBankLacks() {
    // Genre 200 questions 1–4; numbers 5–9 are the "999" ones.
    const core::Bank bank = bankOf(with(uniform(0), 0, 4)); // 6100001 .. 6100004
    core::MockPaper paper;
    paper.format = core::MockFormat::Session;
    paper.wanted = 100;
    paper.sessions = {{{item("6100001", "200", {1}), item("6100002", "200", {1}), item("6199999", "200", {1}),
                        item("6100003", "200", {1}), item("6100004", "200", {2})},
                       0,
                       false}};
    // The saved position is the item being dropped.
    paper.currentItem = 2; // on the question that is gone
    const QString message = mock::resolvePaper(bank, paper);
    QVERIFY(message.contains(QStringLiteral("6199999")));
    QCOMPARE(paper.dropped, QStringList{"6199999"});
    QCOMPARE(paper.setCount(), 4);
    QCOMPARE(paper.sessions[0].items[2].questionId, QStringLiteral("6100003"));
    QCOMPARE(paper.sessions[0].items[2].question, 3);
    // Dropping shifts later items down, so index 2 now points to 6100003.
    QCOMPARE(paper.currentItem, 2); // the question after it
    const core::MockResult result = mock::scorePaper(bank, paper, 1'800'000'000);
    QCOMPARE(result.set, 4);
    // Items 1–3 mark choice 1 and are right; 6100004 marks 2 and is wrong. The dropped item no
    // longer counts.
    QCOMPARE(result.right, 3);
    // A second pass finds nothing left to drop and returns an empty message.
    QVERIFY(mock::resolvePaper(bank, paper).isEmpty()); // nothing more to drop
}

// QTEST_GUILESS_MAIN runs these tests with a core application only, since no widgets are used.
QTEST_GUILESS_MAIN(TestMock)
#include "test_mock.moc"
