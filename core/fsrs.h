#pragma once
// The review scheduler: FSRS-6 with its 21 default parameters, in whole days, computed step for step as the
// reference implementation (ts-fsrs, scripts/fsrs_reference/) computes it with its short-term rules and its
// fuzz off and the default maximum interval. tests/data/fsrs_reference.tsv holds its answers, and
// test_review compares every step with them.
//
// A day is a local calendar day as a number (QDate::toJulianDay): reviews on the same day are 0 days apart.
//
// How the long-term scheduler treats the cases that need care, and so how this one does:
// - The first review sets the difficulty D0(G) = w4 − e^((G−1)·w5) + 1 (clamped to 1..10) and the
//   stability S0(G) = max(w[G−1], 0.1).
// - A same-day review (0 days since the last) is an ordinary review at recall 1: the short-term
//   stability formula is not used. Hard, Good and Easy then leave the stability as it is (the growth
//   term is e^0 − 1 = 0), Again takes min(S, the post-lapse stability at recall 1), and the difficulty moves
//   as for any review.
// - A lapse (Again) takes the post-lapse stability w11·D^−w12·((S+1)^w13 − 1)·e^(w14·(1−R)), never more
//   than S; the card stays a review card, its next review is 1 day or more away.
// - Intervals: round(S × the interval modifier of the desired retention), at least 1 and at most
//   kMaximumInterval days; then, over the four grades of the same review, Again ≤ Hard, Hard > Again,
//   Good > Hard, Easy > Good (each raised to one more than the one before where it is not).
// - The difficulty moves by −w6·(G − 3) damped by (10 − D)/9, reverts by w7 towards D0(Easy), and is
//   clamped to 1..10. Values are rounded to 8 decimals where the reference rounds them.
#include <QtGlobal>

#include <array>

namespace core {

// The grades velk gives: Again for a wrong answer, Hard for a right one marked 迷った, Good for any other
// right one. Easy is there because the scheduler has it; velk does not give it.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

namespace fsrs {
// FSRS-6's default parameters w0..w20; w20 is the decay of the forgetting curve.
inline constexpr std::array<double, 21> kDefaultParameters{
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542,
};
inline constexpr qint64 kMaximumInterval = 36500; // days
inline constexpr double kMinimumStability = 0.001;
inline constexpr double kMaximumStability = 36500.0;
} // namespace fsrs

// What the scheduler knows of one question after its reviews so far.
struct CardMemory {
    bool reviewed = false;    // false: never reviewed; the other fields mean nothing then
    double stability = 0.0;   // days until recall falls to 90 %
    double difficulty = 0.0;  // 1..10
    qint64 lastReviewDay = 0; // the day of the last review
    qint64 dueDay = 0;        // the day the scheduler asks for the next review
    bool operator==(const CardMemory &) const = default;
};

// The scheduler for one desired retention. A retention outside 0.80..0.97 is taken as the nearest of them.
class FsrsScheduler {
public:
    explicit FsrsScheduler(double desiredRetention);

    double desiredRetention() const { return desiredRetention_; }

    // The memory after a review with this grade on `day`. A day before the last review counts as that
    // same day (the clock was set back); the result's lastReviewDay is the day the review counts for.
    CardMemory review(const CardMemory &card, Grade grade, qint64 day) const;

private:
    double desiredRetention_;
    double intervalModifier_;
};

// The same without keeping a scheduler (it works out the interval modifier on every call).
CardMemory review(const CardMemory &card, Grade grade, qint64 day, double desiredRetention);

// The predicted recall (retrievability) of the question on `day`: 1 on the day of its last review (and
// before it), falling with the days since; 0 for a question never reviewed.
double recall(const CardMemory &card, qint64 day);

} // namespace core
