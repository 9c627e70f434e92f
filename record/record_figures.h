#pragma once
// 学習記録's figures as plain values: built from the answers of the log, the bank's genres and the review
// schedule, apart from the window that draws them (record/frm_record.h).
#include "core/app_state.h"
#include "core/review_schedule.h"

#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace record {

inline constexpr int kDays = 84; // answers per day: the last twelve weeks
inline constexpr int kWeeks = 12;
inline constexpr int kForecastDays = core::kForecastDays;

// One answer as the figures need it.
struct Answer {
    std::int32_t day = 0;      // the local day, QDate::toJulianDay
    std::int32_t question = 0; // bank index, 1..count
    bool right = false;
    bool seeded = false; // made from "rireki" at the upgrade: it counts as answered, not as a day's work
};

struct Rate {
    int right = 0;
    int answered = 0;
    // right / answered in percent, rounded; meaningless without answers.
    int percent() const { return answered > 0 ? (200 * right + answered) / (2 * answered) : 0; }
};

// 合格予測 as the schedule's prediction gives it.
struct Prediction {
    // Whether enough of every genre has been answered for an estimate; until then only stillNeeded holds.
    bool shown = false;
    // The expected score of a paper of 200 and its 10th to 90th percentile.
    double expected = 0, low = 0, high = 0;
    // Per genre 1..10: the expected share of its questions in percent, its questions in the paper, and the
    // answers still needed before the estimate is shown (0 once it has enough).
    std::array<double, core::kGenreCount + 1> genrePercent{};
    std::array<int, core::kGenreCount + 1> paperQuestions{};
    std::array<int, core::kGenreCount + 1> stillNeeded{};
    // The day the recall is predicted for: the examination's, or today without one.
    QDate forDay;
};

// One past mock paper (模擬試験) on the trend of their scores.
struct MockScore {
    QDate day;
    core::MockFormat format = core::MockFormat::Full;
    int right = 0;
    int set = 0;
    bool passed = false;
    bool shortPaper = false;
    // right / set in percent, rounded; 0 for a paper with no question.
    int percent() const { return set > 0 ? (200 * right + set) / (2 * set) : 0; }
};
inline constexpr int kMockTrendPapers = 20; // the trend shows the last papers, up to this many

// The trend's points from the past papers (oldest first): the last kMockTrendPapers, oldest first.
std::vector<MockScore> mockTrend(const std::vector<core::MockResult> &results);

struct RecordFigures {
    QDate today;
    // Answers given on each of the last kDays days, the last today (seeded answers left out).
    std::array<int, kDays> answersPerDay{};
    int answersInPeriod = 0;
    // Days in a row with an answer, up to today; a day without one yet today does not break it.
    int streak = 0;
    bool answeredToday = false;
    // Per genre 1..10, per week (the last kWeeks weeks of seven days, the last ending today): right over
    // answered, first tries and repeats alike.
    std::array<std::array<Rate, kWeeks>, core::kGenreCount + 1> weeklyRates{};
    // Per genre 1..10 (0: questions of no known genre): the bank's questions, and those answered at least
    // once (seeded answers included).
    std::array<int, core::kGenreCount + 1> questions{};
    std::array<int, core::kGenreCount + 1> covered{};
    // Reviews due on today + i; [0] holds every overdue one too.
    std::array<std::int64_t, kForecastDays> dueOnDay{};
    Prediction prediction;
    // The scores of the last mock papers, oldest first.
    std::vector<MockScore> mockScores;
    // The day from which the figures are real: the upgrade's, when the log was seeded from "rireki".
    std::optional<QDate> firstRealDay;
    // What the log's reading left out, and what to say of a log too large to be read.
    int skippedLines = 0;
    QString logNotice;

    // The first day of week w (0 the oldest).
    QDate weekStart(int week) const { return today.addDays(-(kWeeks - week) * 7 + 1); }
};

// The counts from plain inputs: `genreOf[q]` is question q's genre (1..10, 0 for none; [0] unused).
RecordFigures countAnswers(QDate today, std::span<const Answer> answers, const std::vector<int> &genreOf);

// Every figure of the candidate's state on platform::clock()'s today.
RecordFigures recordFigures(const core::AppState &state);

// The figures in words for the window's screen-reader description and the help's example.
QString streakText(const RecordFigures &figures);

} // namespace record
