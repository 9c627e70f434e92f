// The review schedule: the due count from a three years' log of 250,000 answers to a bank of 20,000 questions.
#include "core/review_schedule.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

constexpr qint64 kQuestions = 20000;
constexpr int kReviews = 250000;
constexpr qint64 kFirstDay = 2460000;
constexpr qint64 kDays = 3 * 365;
constexpr qint64 kToday = kFirstDay + kDays;

// About 230 answers a day, in time order; a fifth wrong, a tenth unsure; the first 20,000 seeded at the
// upgrade, as they would be from a full "rireki".
const std::vector<core::ReviewEvent> &threeYearsOfReviews() {
    static const std::vector<core::ReviewEvent> reviews = [] {
        std::mt19937_64 random(29);
        std::uniform_int_distribution<qint64> question(1, kQuestions);
        std::uniform_int_distribution<qint64> day(kFirstDay, kToday - 1);
        std::uniform_int_distribution<int> grade(0, 9);
        std::vector<core::ReviewEvent> all(kReviews);
        for (core::ReviewEvent &review : all) {
            review.question = question(random);
            review.day = day(random);
            const int g = grade(random);
            review.grade = g < 2 ? core::Grade::Again : g < 3 ? core::Grade::Hard : core::Grade::Good;
        }
        std::stable_sort(all.begin(), all.end(), [](const auto &a, const auto &b) { return a.day < b.day; });
        for (qint64 q = 1; q <= kQuestions; ++q) {
            all[static_cast<size_t>(q - 1)] = {q, kFirstDay - 1, core::Grade::Good, kFirstDay + q % 7};
        }
        return all;
    }();
    return reviews;
}

// What 今日の復習's button needs from the log read at start: the whole replay and the count.
void BM_DueCountFromLog(benchmark::State &state) {
    const auto &reviews = threeYearsOfReviews();
    qint64 due = 0;
    for (auto _ : state) {
        const core::ReviewSchedule schedule(kQuestions, 0.9, reviews);
        due = schedule.dueCount(kToday, kToday + 30);
        benchmark::DoNotOptimize(due);
    }
    state.counters["due"] = static_cast<double>(due);
}
BENCHMARK(BM_DueCountFromLog)->Unit(benchmark::kMillisecond);

// The count again on a schedule kept up to date answer by answer.
void BM_DueCountOfSchedule(benchmark::State &state) {
    const core::ReviewSchedule schedule(kQuestions, 0.9, threeYearsOfReviews());
    for (auto _ : state) benchmark::DoNotOptimize(schedule.dueCount(kToday, kToday + 30));
}
BENCHMARK(BM_DueCountOfSchedule)->Unit(benchmark::kMicrosecond);

// The ordered list a run of 今日の復習 starts from.
void BM_DueQuestions(benchmark::State &state) {
    const core::ReviewSchedule schedule(kQuestions, 0.9, threeYearsOfReviews());
    for (auto _ : state) benchmark::DoNotOptimize(schedule.dueQuestions(kToday, kToday + 30));
}
BENCHMARK(BM_DueQuestions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
