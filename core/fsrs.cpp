#include "core/fsrs.h"

#include "core/study_settings.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

using fsrs::kDefaultParameters;
constexpr const std::array<double, 21> &w = kDefaultParameters;

// The reference rounds half-way cases up (towards +∞), also below zero, where std::round would not.
double roundHalfUp(double x) {
    // Truncation is floor for the non-negative values met here, and much cheaper than std::floor.
    const double down = x >= 0.0 && x < 1e15 ? static_cast<double>(static_cast<qint64>(x)) : std::floor(x);
    return x - down >= 0.5 ? down + 1.0 : down;
}

// Rounding to 8 decimals exactly as the reference does it: multiply, round, divide.
double round8(double x) {
    constexpr double factor = 1e8;
    return roundHalfUp(x * factor) / factor;
}

double clampStability(double s) {
    return std::clamp(s, fsrs::kMinimumStability, fsrs::kMaximumStability);
}

double decay() {
    return -w[20];
}

double curveFactor() {
    static const double factor = round8(std::exp((1.0 / decay()) * std::log(0.9)) - 1.0);
    return factor;
}

double forgettingCurve(double elapsedDays, double stability) {
    return round8(std::pow(1.0 + (curveFactor() * elapsedDays) / stability, decay()));
}

double initialDifficulty(int g) {
    return round8(w[4] - std::exp((g - 1) * w[5]) + 1.0);
}

double initialStability(int g) {
    return std::max(w[static_cast<size_t>(g - 1)], 0.1);
}

double nextDifficulty(double d, int g) {
    const double delta = -w[6] * (g - 3);
    const double damped = round8((delta * (10.0 - d)) / 9.0);
    const double next = d + damped;
    static const double easyInitial = initialDifficulty(4);
    const double reverted = round8(w[7] * easyInitial + (1.0 - w[7]) * next);
    return std::clamp(reverted, 1.0, 10.0);
}

// The stability after a lapse: the post-lapse stability, never above S (the short-term rules that would lower
// that bound are off).
double lapseStability(double d, double s, double r) {
    const double afterFail = round8(
        clampStability(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0) * std::exp((1.0 - r) * w[14])));
    return std::min(std::max(round8(s), fsrs::kMinimumStability), afterFail);
}

// The stabilities after Hard up to grade `upTo` ([1]..[upTo − 1]; the others are left alone) at recall r.
void recallStabilities(double d, double s, double r, int upTo, std::array<double, 4> &next) {
    static const double expW8 = std::exp(w[8]);
    // At recall 1 (a same-day review) the growth is exactly 0: e^0 − 1.
    const double growth =
        r == 1.0 ? 0.0 : expW8 * (11.0 - d) * std::pow(s, -w[9]) * (std::exp((1.0 - r) * w[10]) - 1.0);
    for (int g = 2; g <= upTo; ++g) {
        const double hardPenalty = g == 2 ? w[15] : 1.0;
        const double easyBonus = g == 4 ? w[16] : 1.0;
        next[static_cast<size_t>(g - 1)] = round8(clampStability(s * (1.0 + growth * hardPenalty * easyBonus)));
    }
}

qint64 intervalOf(double stability, double intervalModifier) {
    const double days = std::max(1.0, roundHalfUp(stability * intervalModifier));
    return static_cast<qint64>(std::min(days, static_cast<double>(fsrs::kMaximumInterval)));
}

} // namespace

FsrsScheduler::FsrsScheduler(double desiredRetention)
    : desiredRetention_(std::clamp(desiredRetention, kMinimumDesiredRetention, kMaximumDesiredRetention)),
      intervalModifier_(round8((std::pow(desiredRetention_, 1.0 / decay()) - 1.0) / curveFactor())) {}

CardMemory FsrsScheduler::review(const CardMemory &card, Grade grade, qint64 day) const {
    const int g = std::clamp(static_cast<int>(grade), 1, 4);
    const auto intervalFor = [this](double stability) { return intervalOf(stability, intervalModifier_); };
    std::array<double, 4> stability{};
    std::array<qint64, 4> interval{};
    double difficulty = 0.0;
    if (!card.reviewed) {
        for (int each = 1; each <= 4; ++each) {
            stability[static_cast<size_t>(each - 1)] = initialStability(each);
            interval[static_cast<size_t>(each - 1)] = intervalFor(initialStability(each));
        }
        difficulty = std::clamp(initialDifficulty(g), 1.0, 10.0);
    } else {
        day = std::max(day, card.lastReviewDay);
        const double s = card.stability;
        const double d = card.difficulty;
        const double r = forgettingCurve(static_cast<double>(day - card.lastReviewDay), s);
        difficulty = nextDifficulty(d, g);
        // Again's stability is never above Hard's (it is at most S, Hard's at least S), so neither is its
        // interval: Again's interval stands as it is, and it moves Hard's on only where the two are equal.
        // The post-lapse stability is worked out only where it can decide that.
        if (g == 1) {
            stability[0] = lapseStability(d, s, r);
            interval[0] = intervalFor(stability[0]);
            interval[1] = interval[0]; // Hard's is at least as long: all Again's own ordering asks
        } else {
            recallStabilities(d, s, r, g, stability);
            // The ordering runs upwards: the grades above this one do not matter.
            for (size_t i = 1; i < static_cast<size_t>(g); ++i) interval[i] = intervalFor(stability[i]);
            const bool lapseMayEqualHard = intervalFor(std::max(round8(s), fsrs::kMinimumStability)) >= interval[1];
            interval[0] = lapseMayEqualHard ? intervalFor(lapseStability(d, s, r)) : interval[1] - 1;
        }
    }
    // The reference orders the four intervals against each other, so each grade's depends on those below.
    interval[0] = std::min(interval[0], interval[1]);
    interval[1] = std::max(interval[1], interval[0] + 1);
    interval[2] = std::max(interval[2], interval[1] + 1);
    interval[3] = std::max(interval[3], interval[2] + 1);

    CardMemory next;
    next.reviewed = true;
    next.stability = stability[static_cast<size_t>(g - 1)];
    next.difficulty = difficulty;
    next.lastReviewDay = day;
    next.dueDay = day + interval[static_cast<size_t>(g - 1)];
    return next;
}

CardMemory review(const CardMemory &card, Grade grade, qint64 day, double desiredRetention) {
    return FsrsScheduler(desiredRetention).review(card, grade, day);
}

double recall(const CardMemory &card, qint64 day) {
    if (!card.reviewed) return 0.0;
    const qint64 elapsed = std::max<qint64>(0, day - card.lastReviewDay);
    return forgettingCurve(static_cast<double>(elapsed), card.stability);
}

} // namespace core
