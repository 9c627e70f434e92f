// The mock paper: composing one from a bank of 20,000 questions, scoring a paper of 200, and the save of
// "mogi" that follows every answer.
#include "bench/bench_fixture.h"
#include "core/mock_paper.h"
#include "mock/mock_composition.h"
#include "mock/mock_scoring.h"
#include "platform/random_source.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kQuestions = 20000;

const core::AppState &bankState() {
    static const auto state = [] {
        auto s = std::make_unique<core::AppState>();
        benchfixture::fillState(*s, kQuestions, 0);
        return s;
    }();
    return *state;
}

// Every third question answered before.
const std::vector<char> &answeredFlags() {
    static const std::vector<char> flags = [] {
        std::vector<char> f(kQuestions + 1, 0);
        for (int q = 1; q <= kQuestions; q += 3) f[static_cast<size_t>(q)] = 1;
        return f;
    }();
    return flags;
}

std::span<const bool> answered() {
    static const std::unique_ptr<bool[]> flags = [] {
        std::unique_ptr<bool[]> f(new bool[kQuestions + 1]);
        for (size_t q = 0; q <= kQuestions; ++q) f[q] = answeredFlags()[q] != 0;
        return f;
    }();
    return {flags.get(), kQuestions + 1};
}

void compose(benchmark::State &state, const mock::DrawChoice &choice, bool freshBank) {
    const core::Bank &shared = bankState().QuestionBank;
    platform::ClockRandomSource random(11);
    int set = 0;
    for (auto _ : state) {
        // A bank just read has not yet made its index by id.
        std::unique_ptr<core::Bank> fresh;
        if (freshBank) {
            state.PauseTiming();
            fresh = std::make_unique<core::Bank>(
                std::vector<core::QuestionRecord>(shared.questions().begin(), shared.questions().end()));
            state.ResumeTiming();
        }
        const mock::Composition paper = mock::composePaper(fresh ? *fresh : shared, choice, answered(), random);
        set = paper.setCount();
        benchmark::DoNotOptimize(set);
    }
    state.counters["set"] = set;
}

// 本番形式 from the whole bank, the unanswered first.
void BM_ComposeFullPaper(benchmark::State &state) {
    compose(state, {core::MockFormat::Full, {}, true}, false);
}
BENCHMARK(BM_ComposeFullPaper)->Unit(benchmark::kMillisecond);

// The same on a bank whose index by id is made in this call.
void BM_ComposeFullPaperFreshBank(benchmark::State &state) {
    compose(state, {core::MockFormat::Full, {}, true}, true);
}
BENCHMARK(BM_ComposeFullPaperFreshBank)->Unit(benchmark::kMillisecond);

// ミニ模試 from three ticked examinations.
void BM_ComposeMiniFromExaminations(benchmark::State &state) {
    compose(state, {core::MockFormat::Mini, {42, 45, 47}, false}, false);
}
BENCHMARK(BM_ComposeMiniFromExaminations)->Unit(benchmark::kMillisecond);

core::MockPaper answeredPaper() {
    const core::Bank &bank = bankState().QuestionBank;
    platform::ClockRandomSource random(5);
    core::MockPaper paper =
        mock::newPaper(bank, mock::composePaper(bank, {core::MockFormat::Full, {}, false}, {}, random),
                       core::MockFormat::Full, 1'800'000'000);
    int n = 0;
    for (core::MockSession &session : paper.sessions)
        for (core::MockItem &item : session.items) {
            item.marks[static_cast<size_t>(n % 5)] = true;
            item.review = n % 7 == 0;
            item.seconds = 40 + n % 50;
            ++n;
        }
    paper.sessions[0].usedMs = 8'000'000;
    paper.sessions[0].finished = true;
    paper.sessions[1].usedMs = 4'000'000;
    paper.currentSession = 1;
    paper.currentItem = 57;
    return paper;
}

// The results of a paper of 200: the score, the review list and the genres weakest first.
void BM_ScorePaperOf200(benchmark::State &state) {
    const core::Bank &bank = bankState().QuestionBank;
    const core::MockPaper paper = answeredPaper();
    for (auto _ : state) {
        const core::MockResult result = mock::scorePaper(bank, paper, 1'800'010'000);
        benchmark::DoNotOptimize(result.right);
        benchmark::DoNotOptimize(mock::weakestFirst(result));
        benchmark::DoNotOptimize(mock::reviewQuestions(bank, paper));
    }
}
BENCHMARK(BM_ScorePaperOf200)->Unit(benchmark::kMillisecond);

// The bytes of "mogi" for a paper of 200.
void BM_MogiBytesOf200(benchmark::State &state) {
    const core::MockPaper paper = answeredPaper();
    for (auto _ : state) benchmark::DoNotOptimize(core::mockPaperBytes(paper));
}
BENCHMARK(BM_MogiBytesOf200)->Unit(benchmark::kMicrosecond);

// What each answer costs on the window's thread: "mogi" of 200 written atomically and durably (on the disk
// of the temporary folder).
void BM_SaveMogiOf200(benchmark::State &state) {
    QTemporaryDir dir;
    core::AppState app;
    app.WorkingFolder = dir.path();
    app.MockPaperInProgress = answeredPaper();
    QString message;
    int n = 0;
    for (auto _ : state) {
        app.MockPaperInProgress->sessions[1].items[0].seconds = ++n; // a change to save each time
        if (!core::saveMockPaperNow(app, &message)) state.SkipWithError(qPrintable(message));
    }
}
BENCHMARK(BM_SaveMogiOf200)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
