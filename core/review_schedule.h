#pragma once
// From the answers given, in time order, to what is due for review: each question's memory replayed through
// the scheduler (core/fsrs.h), the examination-date cap applied when asking, and the answers 今日の復習 and
// 学習記録 need. Plain values, no Qt widget.
//
// The examination-date cap. With an examination on day E, the last day for reviews is E − 1:
// - a review made before E − 1 whose next review would fall after E − 1 is due on E − 1 instead;
// - a review made on E − 1 or later keeps the scheduler's day (it is at least a day later, so the question
//   is not asked twice on the last day, nor again on the day of the examination);
// - a question not reviewed by its (capped) due day stays due until it is: due means due day ≤ today;
// - once the examination is past (today > E) the date no longer counts and every due day is the
//   scheduler's own: a candidate who goes on after the examination gets no flood of reviews on E − 1.
// The cap is applied when asking, never stored, so a changed date changes every answer at once.
//
// Cost: hearing a review works out a few powers, about 0.2 µs; replaying a log of 250,000 answers takes tens
// of milliseconds, so build the schedule once when the log is read and `add` each new answer as it is given.
// Asking a kept schedule is cheap: the due count of 20,000 questions takes well under a millisecond, the
// ordered list a few (bench/bench_review.cpp). A changed desired retention needs a new replay.
#include "core/fsrs.h"
#include "core/study_settings.h"

#include <QtGlobal>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace core {

// One answer that the scheduler hears.
struct ReviewEvent {
    qint64 question = 0; // bank index, 1..question count
    qint64 day = 0;      // local calendar day, QDate::toJulianDay
    Grade grade = Grade::Good;
    // Set on the reviews seeded from "rireki" at the upgrade: the memory comes from the grade as for any
    // review, the due day is this one.
    std::optional<qint64> seededDueDay;
};

// The examination day when it still counts on `today` (today ≤ the examination day), else nullopt.
std::optional<qint64> examinationInForce(std::optional<qint64> examinationDay, qint64 today);

// The due day after the cap: `memory.dueDay`, or E − 1 where the cap moves it (see above).
// `examinationDay` is the day as set; whether it still counts on `today` is decided here.
qint64 cappedDueDay(const CardMemory &memory, std::optional<qint64> examinationDay, qint64 today);

inline constexpr int kForecastDays = 14;

class ReviewSchedule {
public:
    ReviewSchedule() : ReviewSchedule(0, kDefaultDesiredRetention) {}
    // An empty schedule for questions 1..questionCount.
    ReviewSchedule(qint64 questionCount, double desiredRetention);
    // The same, with these reviews heard in order.
    ReviewSchedule(qint64 questionCount, double desiredRetention, std::span<const ReviewEvent> reviews);

    // Hears one more review (the next in time order). A review of a question outside 1..questionCount is
    // ignored and counted.
    void add(const ReviewEvent &review);

    // Hears `review` in place of the review heard last, as when 迷った changes the grade of the verdict just
    // given. False, and nothing changed, when the last review heard was of another question or ignored.
    bool replaceLast(const ReviewEvent &review);

    qint64 questionCount() const { return static_cast<qint64>(memory_.size()) - 1; }
    double desiredRetention() const { return scheduler_.desiredRetention(); }
    qint64 ignoredReviews() const { return ignored_; }

    // Question `question`'s memory (never reviewed: reviewed == false; also for an index out of range).
    const CardMemory &memory(qint64 question) const;

    // The grade of the question's first review (its first answer ever, or the seeded one); nullopt when
    // it has none.
    std::optional<Grade> firstGrade(qint64 question) const;

    // The number of reviewed questions due on `today` (due day ≤ today after the cap).
    qint64 dueCount(qint64 today, std::optional<qint64> examinationDay) const;

    // The due questions, lowest predicted recall on `today` first; equal recall in bank order.
    std::vector<qint64> dueQuestions(qint64 today, std::optional<qint64> examinationDay) const;

    // The first day after `today` on which some question falls due; nullopt when none will.
    std::optional<qint64> nextDueDay(qint64 today, std::optional<qint64> examinationDay) const;

    // The reviews due on each of the next kForecastDays days: [0] is today, with every overdue question
    // (the same as dueCount), [i] the questions whose due day is today + i.
    std::array<qint64, kForecastDays> forecast(qint64 today, std::optional<qint64> examinationDay) const;

private:
    FsrsScheduler scheduler_;
    std::vector<CardMemory> memory_; // [0] is never reviewed
    std::vector<qint8> firstGrade_;  // 0: none
    qint64 ignored_ = 0;
    // The question heard last (0: none) and what it was before, for replaceLast.
    qint64 lastQuestion_ = 0;
    CardMemory lastMemoryBefore_;
    qint8 lastFirstGradeBefore_ = 0;
};

} // namespace core
