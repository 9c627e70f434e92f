/*
 * Turns the app state into the plain counts that 学習記録 draws. recordFigures maps each bank question
 * to its genre index and each log entry to an Answer, then hands both to countAnswers for the
 * daily, weekly, coverage and streak counts. After that it adds the review forecast, 合格予測, the
 * log's notices and the mock trend. countAnswers reads only plain inputs, so it can run without an
 * AppState.
 */
#include "record/record_figures.h"

#include "core/answer_log.h"
#include "core/exam_paper.h"
#include "core/genre_table.h"
#include "core/pass_prediction.h"
#include "core/review_today.h"
#include "platform/clock.h"

#include <QDateTime>

#include <algorithm>

namespace record {

RecordFigures countAnswers(QDate today, std::span<const Answer> answers, const std::vector<int> &genreOf) {
    RecordFigures figures;
    figures.today = today;
    const std::int64_t last = today.toJulianDay();
    // first is last - 83, so the window holds kDays days ending today, and the week index below
    // lines up with kWeeks weeks of seven.
    const std::int64_t first = last - kDays + 1;
    // Slot [0] of genreOf is unused, so the bank has size - 1 questions; an empty vector means no
    // questions at all.
    const auto questionCount = static_cast<std::int32_t>(genreOf.empty() ? 0 : genreOf.size() - 1);
    for (std::int32_t q = 1; q <= questionCount; ++q) ++figures.questions[static_cast<size_t>(genreOf[q])];

    std::vector<bool> answered(static_cast<size_t>(questionCount) + 1, false);
    for (const Answer &answer : answers) {
        // An answer outside 1..questionCount is dropped entirely: it counts toward neither
        // coverage nor any day.
        if (answer.question < 1 || answer.question > questionCount) continue;
        const int genre = genreOf[static_cast<size_t>(answer.question)];
        // Coverage is counted before the seeded and window checks, so seeded and old answers still
        // mark a question as answered, once per question.
        if (!answered[static_cast<size_t>(answer.question)]) {
            answered[static_cast<size_t>(answer.question)] = true;
            ++figures.covered[static_cast<size_t>(genre)];
        }
        if (answer.seeded || answer.day < first || answer.day > last) continue;
        const auto offset = static_cast<int>(answer.day - first);
        ++figures.answersPerDay[static_cast<size_t>(offset)];
        ++figures.answersInPeriod;
        // offset / 7 picks the week: offset 83 (today) gives week 11, the newest, and offsets 0..6
        // give week 0.
        Rate &rate = figures.weeklyRates[static_cast<size_t>(genre)][static_cast<size_t>(offset / 7)];
        ++rate.answered;
        if (answer.right) ++rate.right;
    }

    // The streak runs back from today; a day not yet studied today leaves yesterday's streak standing.
    figures.answeredToday = figures.answersPerDay[kDays - 1] > 0;
    // The count starts at today if answered, else at yesterday (index 82). Answers on offsets
    // 80..82 but none today give a streak of 3.
    for (int d = figures.answeredToday ? kDays - 1 : kDays - 2; d >= 0 && figures.answersPerDay[d] > 0; --d)
        ++figures.streak;
    // A streak longer than the window is counted on in the answers themselves.
    if (figures.streak == kDays - (figures.answeredToday ? 0 : 1)) {
        std::vector<bool> studied;
        const std::int64_t before = first - 1;
        for (const Answer &answer : answers) {
            if (answer.seeded || answer.day > before) continue;
            // back 0 is the day just before the window; studied grows to reach the oldest such
            // answer.
            const std::int64_t back = before - answer.day;
            if (back >= static_cast<std::int64_t>(studied.size())) studied.resize(static_cast<size_t>(back) + 1, false);
            studied[static_cast<size_t>(back)] = true;
        }
        // The count goes on from back 0 until the first day with no non-seeded answer.
        for (size_t back = 0; back < studied.size() && studied[back]; ++back) ++figures.streak;
    }
    return figures;
}

namespace {

// 合格予測 from the schedule, for the examination day while it is ahead, else today.
Prediction predictionOf(const core::AppState &state, const core::ReviewSchedule &schedule, qint64 today,
                        std::optional<qint64> examination) {
    const std::vector<core::PredictionQuestion> questions =
        core::predictionQuestions(state.QuestionBank, schedule, today, examination);
    const core::PassPrediction pass = core::predictPass(questions);
    Prediction prediction;
    prediction.shown = pass.ready;
    prediction.expected = pass.expectedScore;
    prediction.low = pass.low;
    prediction.high = pass.high;
    prediction.forDay = QDate::fromJulianDay(core::predictionDay(examination, today));
    for (const core::GenrePrediction &genre : pass.genres) {
        const int g = core::genreIndexOfCode(genre.code);
        // A genre whose code maps outside 1..kGenreCount is left out of the per-genre arrays.
        if (g < 1 || g > core::kGenreCount) continue;
        // expectedShare is scaled by 100 to give the percent that genrePercent holds.
        prediction.genrePercent[static_cast<size_t>(g)] = genre.expectedShare * 100;
        prediction.paperQuestions[static_cast<size_t>(g)] = genre.paperQuestions;
        prediction.stillNeeded[static_cast<size_t>(g)] = static_cast<int>(genre.stillNeeded);
    }
    return prediction;
}

} // namespace

RecordFigures recordFigures(const core::AppState &state) {
    const qint64 today = core::todayDay();
    const std::int64_t count = state.QuestionBank.count();
    // The size is count + 1 so that question q indexes directly; [0] stays 0.
    std::vector<int> genreOf(static_cast<size_t>(count) + 1, 0);
    for (std::int64_t q = 1; q <= count; ++q)
        genreOf[static_cast<size_t>(q)] = core::genreIndexOfCode(state.QuestionBank.question(q).GENRE);
    const std::vector<core::AnswerEntry> &entries = state.AnswerLog.entries();
    std::vector<Answer> answers;
    answers.reserve(entries.size());
    for (const core::AnswerEntry &entry : entries)
        answers.push_back({entry.day, entry.question, entry.right, entry.seeded});

    RecordFigures figures = countAnswers(QDate::fromJulianDay(today), answers, genreOf);
    const core::ReviewSchedule &schedule = core::reviewScheduleOf(state);
    const std::optional<qint64> examination = core::examinationDay(state);
    const auto forecast = schedule.forecast(today, examination);
    std::copy(forecast.begin(), forecast.end(), figures.dueOnDay.begin());
    figures.prediction = predictionOf(state, schedule, today, examination);
    figures.firstRealDay = state.AnswerLog.firstRealDay();
    figures.skippedLines = state.AnswerLog.skippedTotal();
    if (state.AnswerLog.oldLogRefused()) figures.logNotice = core::bringBackOldLogText(state);
    figures.mockScores = mockTrend(state.MockResults);
    return figures;
}

std::vector<MockScore> mockTrend(const std::vector<core::MockResult> &results) {
    std::vector<MockScore> scores;
    // Only the newest kMockTrendPapers are kept. With 25 results, first is 5, so indices 5..24
    // give twenty papers, oldest first.
    const size_t first = results.size() > kMockTrendPapers ? results.size() - kMockTrendPapers : 0;
    for (size_t i = first; i < results.size(); ++i) {
        const core::MockResult &result = results[i];
        // finishedAt is read as seconds since the epoch, and only its local date is kept.
        scores.push_back({QDateTime::fromSecsSinceEpoch(result.finishedAt).date(), result.format, result.right,
                          result.set, result.passed(), result.shortPaper()});
    }
    return scores;
}

QString streakText(const RecordFigures &figures) {
    // A streak of zero, a streak standing from yesterday and a streak including today each get
    // their own wording.
    if (figures.streak == 0) return QStringLiteral("連続学習日数：0日（今日、1問解くと1日目です）");
    if (!figures.answeredToday)
        return QStringLiteral("連続学習日数：%1日（昨日まで。今日も解くと続きます）").arg(figures.streak);
    return QStringLiteral("連続学習日数：%1日").arg(figures.streak);
}

} // namespace record
