// The review scheduler against the reference's table, the examination-date cap, what is due and in what
// order, the examination's paper and the predicted score.
#include "core/exam_paper.h"
#include "core/fsrs.h"
#include "core/genre_table.h"
#include "core/pass_prediction.h"
#include "core/review_schedule.h"

#include <QFile>
#include <QtTest>

#include <cmath>
#include <set>

using core::CardMemory;
using core::Grade;
using core::ReviewEvent;
using core::ReviewSchedule;

namespace {

// The options for the cap's table: no examination.
constexpr qint64 kNone = -1;
std::optional<qint64> examinationOrNone(qint64 day) {
    return day == kNone ? std::nullopt : std::optional<qint64>(day);
}

CardMemory memoryOf(qint64 lastReviewDay, qint64 dueDay) {
    CardMemory memory;
    memory.reviewed = true;
    memory.stability = 10.0;
    memory.difficulty = 5.0;
    memory.lastReviewDay = lastReviewDay;
    memory.dueDay = dueDay;
    return memory;
}

core::PredictionQuestion answeredQuestion(const QString &genre, double recall, double guess, bool firstTryRight) {
    return {genre, guess, true, firstTryRight, recall};
}

core::PredictionQuestion newQuestion(const QString &genre) {
    return {genre, 0.2, false, false, 0.0};
}

} // namespace

class TestReview : public QObject {
    Q_OBJECT
private slots:
    void schedulerMatchesReference();
    void stabilityIsTheDaysToNinetyPercentRecall();
    void examinationCap_data();
    void examinationCap();
    void dueQuestionsAndForecast();
    void capKeepsOverdueQuestionsDue();
    void replacingTheLastReview();
    void examPaperHasTheGenresOfTheBank();
    void guessChance_data();
    void guessChance();
    void predictionOfAHandComputedCase();
    void predictionWaitsForAnswersInEveryGenre();
    void predictionInputsFromBankAndSchedule();
};

// Every step of every sequence of tests/data/fsrs_reference.tsv (written by scripts/fsrs_reference/).
void TestReview::schedulerMatchesReference() {
    QFile file(QStringLiteral(VELK_FSRS_REFERENCE));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    int sequences = 0;
    int steps = 0;
    int sameDaySteps = 0;
    std::set<int> grades;
    int sequence = 0;
    CardMemory memory;
    int lineNumber = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#') || line.startsWith("sequence")) continue;
        const QList<QByteArray> f = line.split('\t');
        QCOMPARE(f.size(), 7);
        const int thisSequence = f[0].toInt();
        const double retention = f[1].toDouble();
        const qint64 day = f[2].toLongLong();
        const int grade = f[3].toInt();
        if (thisSequence != sequence) {
            sequence = thisSequence;
            memory = CardMemory{};
            ++sequences;
        } else if (day == memory.lastReviewDay) {
            ++sameDaySteps;
        }
        grades.insert(grade);
        memory = core::review(memory, static_cast<Grade>(grade), day, retention);
        ++steps;
        const QString where = QStringLiteral("line %1: %2").arg(lineNumber).arg(QString::fromLatin1(line));
        QVERIFY2(memory.dueDay == f[6].toLongLong(), qPrintable(where + QStringLiteral(" due %1").arg(memory.dueDay)));
        QVERIFY2(std::abs(memory.stability - f[4].toDouble()) <= 1e-4,
                 qPrintable(where + QStringLiteral(" stability %1").arg(memory.stability, 0, 'g', 12)));
        QVERIFY2(std::abs(memory.difficulty - f[5].toDouble()) <= 1e-4,
                 qPrintable(where + QStringLiteral(" difficulty %1").arg(memory.difficulty, 0, 'g', 12)));
    }
    // A cut table would pass on what is left of it.
    QVERIFY2(sequences >= 200, qPrintable(QString::number(sequences)));
    QVERIFY(sameDaySteps > 0);
    QCOMPARE(grades, (std::set<int>{1, 2, 3, 4}));
    QVERIFY(steps > sequences);
}

// The forgetting curve: recall falls to 90 % when as many days have passed as the stability.
void TestReview::stabilityIsTheDaysToNinetyPercentRecall() {
    CardMemory memory = core::review({}, Grade::Good, 1000, 0.9);
    memory = core::review(memory, Grade::Good, memory.dueDay, 0.9);
    const double stability = memory.stability;
    memory.stability = std::round(stability); // a whole number of days
    QCOMPARE(core::recall(memory, memory.lastReviewDay), 1.0);
    QCOMPARE(core::recall(memory, memory.lastReviewDay - 3), 1.0);
    QVERIFY(std::abs(core::recall(memory, memory.lastReviewDay + qint64(memory.stability)) - 0.9) < 1e-6);
    QVERIFY(core::recall(memory, memory.lastReviewDay + 2 * qint64(memory.stability)) < 0.9);
    QCOMPARE(core::recall(CardMemory{}, 5), 0.0);
}

void TestReview::examinationCap_data() {
    QTest::addColumn<qint64>("reviewDay");
    QTest::addColumn<qint64>("schedulerDue");
    QTest::addColumn<qint64>("examination");
    QTest::addColumn<qint64>("today");
    QTest::addColumn<qint64>("due");
    // The examination on day 100: the last day for reviews is 99.
    QTest::newRow("no examination") << qint64(90) << qint64(150) << kNone << qint64(90) << qint64(150);
    QTest::newRow("due before the last day") << qint64(90) << qint64(95) << qint64(100) << qint64(90) << qint64(95);
    QTest::newRow("due on the last day") << qint64(90) << qint64(99) << qint64(100) << qint64(90) << qint64(99);
    QTest::newRow("due on the examination") << qint64(90) << qint64(100) << qint64(100) << qint64(90) << qint64(99);
    QTest::newRow("due after it") << qint64(50) << qint64(400) << qint64(100) << qint64(60) << qint64(99);
    QTest::newRow("reviewed two days before") << qint64(98) << qint64(103) << qint64(100) << qint64(98) << qint64(99);
    QTest::newRow("reviewed on the last day") << qint64(99) << qint64(102) << qint64(100) << qint64(99) << qint64(102);
    QTest::newRow("reviewed on the examination")
        << qint64(100) << qint64(104) << qint64(100) << qint64(100) << qint64(104);
    QTest::newRow("asked on the examination") << qint64(50) << qint64(400) << qint64(100) << qint64(100) << qint64(99);
    QTest::newRow("asked after the examination")
        << qint64(50) << qint64(400) << qint64(100) << qint64(101) << qint64(400);
    QTest::newRow("reviewed after the examination")
        << qint64(120) << qint64(130) << qint64(100) << qint64(120) << qint64(130);
}

void TestReview::examinationCap() {
    QFETCH(qint64, reviewDay);
    QFETCH(qint64, schedulerDue);
    QFETCH(qint64, examination);
    QFETCH(qint64, today);
    QFETCH(qint64, due);
    QCOMPARE(core::cappedDueDay(memoryOf(reviewDay, schedulerDue), examinationOrNone(examination), today), due);

    // The same through the schedule: a seeded review gives the scheduler's due day.
    const ReviewEvent review{1, reviewDay, Grade::Good, schedulerDue};
    const ReviewSchedule schedule(1, 0.9, std::span(&review, 1));
    QCOMPARE(schedule.dueCount(today, examinationOrNone(examination)), due <= today ? 1 : 0);
    if (due > today) QCOMPARE(schedule.nextDueDay(today, examinationOrNone(examination)), std::optional(due));
}

void TestReview::dueQuestionsAndForecast() {
    // Day 100: 2 forgot (stability 0.212), 1 and 3 answered right (2.3065), both due on 103; 5 answered
    // right on 100, seeded due on 110; 4 never answered; 6 answered right and then, the same day, wrong.
    const std::vector<ReviewEvent> reviews{
        {1, 100, Grade::Good, {}},  {2, 100, Grade::Again, {}}, {3, 100, Grade::Good, {}},
        {5, 100, Grade::Good, 110}, {9, 100, Grade::Good, {}}, // 9 is not in the bank
        {6, 100, Grade::Good, {}},  {6, 100, Grade::Again, {}},
    };
    const ReviewSchedule schedule(6, 0.9, reviews);
    QCOMPARE(schedule.ignoredReviews(), 1);
    QVERIFY(!schedule.memory(4).reviewed);
    // Seeding changes the due day, never the memory.
    QCOMPARE(schedule.memory(5).stability, schedule.memory(1).stability);
    QCOMPARE(schedule.memory(5).dueDay, 110);
    QCOMPARE(schedule.memory(1).dueDay, 103);
    QCOMPARE(schedule.memory(2).dueDay, 101);
    // The same-day lapse keeps the lower of the stability and the post-lapse stability at recall 1.
    QVERIFY(schedule.memory(6).stability < schedule.memory(1).stability);
    QCOMPARE(schedule.memory(6).lastReviewDay, 100);
    QCOMPARE(schedule.memory(6).dueDay, 101);

    QCOMPARE(schedule.dueCount(100, std::nullopt), 0);
    QCOMPARE(schedule.nextDueDay(100, std::nullopt), std::optional<qint64>(101));
    const auto forecast = schedule.forecast(100, std::nullopt);
    QCOMPARE(forecast[1], 2); // 2, and 6 after its lapse
    QCOMPARE(forecast[3], 2);
    QCOMPARE(forecast[10], 1);

    // Day 120: every reviewed question is overdue; lowest recall first, equal recall in bank order.
    const std::vector<qint64> due = schedule.dueQuestions(120, std::nullopt);
    QCOMPARE(due.size(), size_t(5));
    QCOMPARE(schedule.dueCount(120, std::nullopt), 5);
    for (size_t i = 1; i < due.size(); ++i) {
        const double before = core::recall(schedule.memory(due[i - 1]), 120);
        const double after = core::recall(schedule.memory(due[i]), 120);
        QVERIFY(before < after || (before == after && due[i - 1] < due[i]));
    }
    QCOMPARE(due.front(), 2);
    const auto position = [&due](qint64 q) { return std::find(due.begin(), due.end(), q) - due.begin(); };
    QCOMPARE(position(1) + 1, position(3)); // equal memory: bank order
    QCOMPARE(position(3) + 1, position(5));
    const auto overdue = schedule.forecast(120, std::nullopt);
    QCOMPARE(overdue[0], 5);
    QCOMPARE(schedule.nextDueDay(120, std::nullopt), std::nullopt);
}

// A question capped to the last day and not reviewed stays due until it is, and the review moves it on.
void TestReview::capKeepsOverdueQuestionsDue() {
    const std::optional<qint64> examination = 200;
    ReviewSchedule schedule(1, 0.9);
    schedule.add({1, 150, Grade::Good, {}});
    schedule.add({1, schedule.memory(1).dueDay, Grade::Good, {}});
    schedule.add({1, schedule.memory(1).dueDay, Grade::Good, {}});
    QVERIFY(schedule.memory(1).dueDay > 200);
    QCOMPARE(schedule.forecast(190, examination)[9], 1);
    QCOMPARE(schedule.dueCount(198, examination), 0);
    QCOMPARE(schedule.dueCount(199, examination), 1);
    QCOMPARE(schedule.dueCount(200, examination), 1);
    schedule.add({1, 200, Grade::Good, {}});
    QCOMPARE(schedule.dueCount(200, examination), 0);
    QVERIFY(schedule.nextDueDay(200, examination) > 200);
}

// 迷った after the verdict: the schedule is as if the verdict had been Hard from the start.
void TestReview::replacingTheLastReview() {
    const std::vector<ReviewEvent> hard{{1, 100, Grade::Again, {}}, {1, 103, Grade::Hard, {}}};
    const ReviewSchedule expected(2, 0.9, hard);

    ReviewSchedule schedule(2, 0.9);
    schedule.add({1, 100, Grade::Again, {}});
    schedule.add({1, 103, Grade::Good, {}});
    QVERIFY(schedule.memory(1) != expected.memory(1));
    QVERIFY(schedule.replaceLast({1, 103, Grade::Hard, {}}));
    QCOMPARE(schedule.memory(1), expected.memory(1));
    QCOMPARE(schedule.firstGrade(1), std::optional(Grade::Again));

    // A first answer replaced: its first grade goes with it.
    schedule.add({2, 103, Grade::Again, {}});
    QVERIFY(schedule.replaceLast({2, 103, Grade::Good, {}}));
    QCOMPARE(schedule.firstGrade(2), std::optional(Grade::Good));
    QCOMPARE(schedule.memory(2), core::review({}, Grade::Good, 103, 0.9));

    // Only the last one heard.
    const CardMemory before = schedule.memory(1);
    QVERIFY(!schedule.replaceLast({1, 103, Grade::Again, {}}));
    QCOMPARE(schedule.memory(1), before);
    schedule.add({7, 103, Grade::Good, {}}); // not in the bank
    QVERIFY(!schedule.replaceLast({2, 103, Grade::Hard, {}}));
    QCOMPARE(schedule.firstGrade(2), std::optional(Grade::Good));
}

void TestReview::examPaperHasTheGenresOfTheBank() {
    int total = 0;
    std::set<QString> codes;
    for (const core::PaperGenre &genre : core::examPaper()) {
        QVERIFY2(core::genreIndexOfCode(genre.code) > 0, qPrintable(genre.code));
        QCOMPARE(genre.questions % core::kSessionCount, 0);
        QCOMPARE(core::sessionQuestionsOfGenre(genre.code) * 2, genre.questions);
        codes.insert(genre.code);
        total += genre.questions;
    }
    QCOMPARE(total, core::kPaperQuestionCount);
    QCOMPARE(codes.size(), core::GenreTable().size() - 1);
    QCOMPARE(core::paperQuestionsOfGenre(QStringLiteral("300")), 32);
    QCOMPARE(core::paperGenreName(QStringLiteral("300")), QStringLiteral("臨床化学"));
    QCOMPARE(core::paperQuestionsOfGenre(QStringLiteral("999")), 0);
}

void TestReview::guessChance_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<double>("chance");
    QTest::newRow("one of five") << QStringList{"3"} << QString() << 0.2;
    QTest::newRow("one, rule 0") << QStringList{"3"} << QStringLiteral("0") << 0.2;
    QTest::newRow("2つ選べ") << QStringList{"2", "4"} << QString() << 0.1;
    QTest::newRow("three") << QStringList{"1", "2", "4"} << QString() << 0.1;
    QTest::newRow("全問正解") << QStringList{"1", "2", "3", "4", "5"} << QString() << 1.0 / 32;
    QTest::newRow("解なし") << QStringList{} << QString() << 1.0 / 32;
    QTest::newRow("any one of two") << QStringList{"1", "3"} << QStringLiteral("1") << 0.4;
    QTest::newRow("repeated key") << QStringList{"2", "2"} << QString() << 0.2;
    QTest::newRow("key out of range") << QStringList{"2", "7"} << QString() << 0.2;
}

void TestReview::guessChance() {
    QFETCH(QStringList, keys);
    QFETCH(QString, rule);
    QFETCH(double, chance);
    core::QuestionRecord question;
    for (int i = 0; i < keys.size(); ++i) question.SEIKAI[static_cast<size_t>(i + 1)] = keys[i];
    question.HANTEI_HOSHIKI = rule;
    QCOMPARE(core::guessChance(question), chance);
}

void TestReview::predictionOfAHandComputedCase() {
    // 臨床検査総論 (200, 20 in the paper): three questions.
    //   a: recall 0.5, guess 1/5, first try right: 0.5 + 0.5 × 0.2 = 0.6
    //   b: recall 0,   guess 1/10, first try wrong: 0 + 1 × 0.1    = 0.1
    //   c: never answered: the genre's first-try rate 1/2           = 0.5
    //   share (0.6 + 0.1 + 0.5) / 3 = 0.4, score 0.4 × 20 = 8; needs ⌈3/2⌉ = 2 answered, has 2.
    // 臨床病理学総論 (500, 10): no question in the bank: the first-try rate over all genres, 9 right of 10
    //   first answers (a, b and one in each of the eight genres below) = 0.9, score 9.
    // The other eight genres (26 + 32 + 28 + 18 + 22 + 22 + 10 + 12 = 170 in the paper): one question each,
    //   recall 0.75, guess 1/5, first try right: 0.75 + 0.25 × 0.2 = 0.8; score 0.8 × 170 = 136.
    // Total 8 + 9 + 136 = 153.
    // Variance: 20 × 0.4 × 0.6 + 10 × 0.9 × 0.1 + 170 × 0.8 × 0.2 = 4.8 + 0.9 + 27.2 = 32.9;
    //   spread 1.2816 × √32.9 = 1.2816 × 5.735852 = 7.351068: from 145.648932 to 160.351068.
    std::vector<core::PredictionQuestion> questions{
        answeredQuestion(QStringLiteral("200"), 0.5, 0.2, true),
        answeredQuestion(QStringLiteral("200"), 0.0, 0.1, false), newQuestion(QStringLiteral("200")),
        answeredQuestion(QStringLiteral("999"), 0.0, 0.2, false), // not on the paper: left out
    };
    for (const QString code : {"100", "300", "400", "600", "700", "800", "840", "860"})
        questions.push_back(answeredQuestion(code, 0.75, 0.2, true));

    const core::PassPrediction p = core::predictPass(questions);
    QVERIFY(p.ready);
    QCOMPARE(p.passMark, 120);
    QVERIFY(std::abs(p.expectedScore - 153.0) < 1e-9);
    QVERIFY(std::abs(p.low - 145.648932) < 1e-5);
    QVERIFY(std::abs(p.high - 160.351068) < 1e-5);
    QVERIFY(p.reachesPassMark);
    QCOMPARE(p.genres.size(), size_t(10));
    const core::GenrePrediction &general = p.genres[0];
    QCOMPARE(general.code, QStringLiteral("200"));
    QCOMPARE(general.bankQuestions, 3);
    QCOMPARE(general.answered, 2);
    QCOMPARE(general.firstTryRate, std::optional(0.5));
    QVERIFY(std::abs(general.expectedShare - 0.4) < 1e-12);
    QVERIFY(std::abs(general.expectedScore - 8.0) < 1e-12);
    QVERIFY(!general.reachesTarget);
    const core::GenrePrediction &pathology = p.genres[1];
    QCOMPARE(pathology.code, QStringLiteral("500"));
    QCOMPARE(pathology.stillNeeded, 0);
    QVERIFY(std::abs(pathology.expectedScore - 9.0) < 1e-12);
    QVERIFY(pathology.reachesTarget);
}

void TestReview::predictionWaitsForAnswersInEveryGenre() {
    std::vector<core::PredictionQuestion> questions;
    // 臨床化学: 50 questions, 5 answered: 15 more. 臨床血液学: 7 questions, 2 answered: ⌈7/2⌉ − 2 = 2 more.
    // Every other genre: 40 questions, 20 answered: ready.
    for (const core::PaperGenre &genre : core::examPaper()) {
        const int bank = genre.code == "300" ? 50 : genre.code == "800" ? 7 : 40;
        const int answered = genre.code == "300" ? 5 : genre.code == "800" ? 2 : 20;
        for (int i = 0; i < bank; ++i)
            questions.push_back(i < answered ? answeredQuestion(genre.code, 0.9, 0.2, true) : newQuestion(genre.code));
    }
    core::PassPrediction p = core::predictPass(questions);
    QVERIFY(!p.ready);
    for (const core::GenrePrediction &genre : p.genres)
        QCOMPARE(genre.stillNeeded, genre.code == "300" ? 15 : genre.code == "800" ? 2 : 0);

    // Answering them (not answering the same ones again) opens it.
    for (core::PredictionQuestion &q : questions) q.answered = true;
    p = core::predictPass(questions);
    QVERIFY(p.ready);
    // No answer anywhere: an unanswered question counts as a guess.
    for (core::PredictionQuestion &q : questions) q.answered = false;
    p = core::predictPass(questions);
    QVERIFY(!p.ready);
    QCOMPARE(p.genres[0].firstTryRate, std::nullopt);
    QVERIFY(std::abs(p.expectedScore - 40.0) < 1e-9);
}

void TestReview::predictionInputsFromBankAndSchedule() {
    std::vector<core::QuestionRecord> records(3);
    records[0].GENRE = QStringLiteral("300");
    records[0].SEIKAI[1] = QStringLiteral("2");
    records[1].GENRE = QStringLiteral("300");
    records[2].GENRE = QStringLiteral("100");
    records[2].SEIKAI[1] = QStringLiteral("1");
    records[2].SEIKAI[2] = QStringLiteral("5");
    const core::Bank bank(records);
    ReviewSchedule schedule(3, 0.9);
    schedule.add({1, 100, Grade::Again, {}});
    schedule.add({1, 101, Grade::Good, {}});
    schedule.add({3, 100, Grade::Hard, {}});

    // With the examination ahead, recall on its day; once it is past, today's.
    for (const auto &[today, day] : {std::pair<qint64, qint64>{105, 110}, {120, 120}}) {
        const auto inputs = core::predictionQuestions(bank, schedule, today, qint64(110));
        QCOMPARE(inputs.size(), size_t(3));
        QCOMPARE(inputs[0].genre, QStringLiteral("300"));
        QVERIFY(inputs[0].answered);
        QVERIFY(!inputs[0].firstTryRight);
        QCOMPARE(inputs[0].recall, core::recall(schedule.memory(1), day));
        QCOMPARE(inputs[0].guessChance, 0.2);
        QVERIFY(!inputs[1].answered);
        QVERIFY(inputs[2].answered);
        QVERIFY(inputs[2].firstTryRight);
        QCOMPARE(inputs[2].recall, core::recall(schedule.memory(3), day));
        QCOMPARE(inputs[2].guessChance, 0.1);
    }
    QVERIFY(core::recall(schedule.memory(1), 110) > core::recall(schedule.memory(1), 120));
}

QTEST_GUILESS_MAIN(TestReview)
#include "test_review.moc"
