// 模擬試験's results for a paper of 200 drawn from a bank of 20,000 questions, every question answered: the
// rows of its list alone, and the results window from the paper's end (scoring included) to its first paint.
#include "bench/bench_fixture.h"
#include "bench/open_window.h"
#include "core/app_state.h"
#include "mock/frm_mock_result.h"
#include "mock/mock_composition.h"
#include "mock/mock_scoring.h"
#include "platform/random_source.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kQuestions = 20000;

// A 本番形式 paper of the bench's bank, each question answered by a mark or two.
core::MockPaper answeredPaper(const core::AppState &app) {
    mock::DrawChoice choice;
    choice.format = core::MockFormat::Full;
    const mock::Composition composition = mock::composePaper(app.QuestionBank, choice, {}, platform::randomSource());
    core::MockPaper paper = mock::newPaper(app.QuestionBank, composition, core::MockFormat::Full, 1'780'000'000);
    std::mt19937 random(30);
    std::uniform_int_distribution<int> mark(0, 5);
    for (core::MockSession &session : paper.sessions) {
        for (core::MockItem &item : session.items) {
            item.marks[static_cast<size_t>(mark(random))] = true;
            if (mark(random) == 0) item.marks[static_cast<size_t>(mark(random))] = true;
            item.review = mark(random) == 0;
            item.seconds = 40;
        }
        session.usedMs = 8'000'000;
        session.finished = true;
    }
    return paper;
}

void BM_ResultRows(benchmark::State &state) {
    core::AppState app;
    benchfixture::fillState(app, kQuestions, 0);
    const core::MockPaper paper = answeredPaper(app);
    for (auto _ : state) benchmark::DoNotOptimize(mock::resultRows(app.QuestionBank, paper));
    state.counters["questions"] = static_cast<double>(paper.setCount());
}
BENCHMARK(BM_ResultRows)->Unit(benchmark::kMillisecond);

// From the paper's end (scored) to the results window's first paint.
void BM_OpenResults(benchmark::State &state) {
    core::AppState app;
    benchfixture::fillState(app, kQuestions, 0);
    app.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    const core::MockPaper paper = answeredPaper(app);
    QWidget menu;
    menu.show();
    QCoreApplication::processEvents();
    benchwindows::timeOpenings<mock::FrmMockResult>(state, [&app, &menu, &paper] {
        core::MockResult result = mock::scorePaper(app.QuestionBank, paper, 1'780'020'000);
        mock::openResultWindow(app, menu, {}, std::move(result), paper);
    });
    state.counters["questions"] = static_cast<double>(paper.setCount());
}
BENCHMARK(BM_OpenResults)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return benchwindows::runWindowBenchmarks(argc, argv);
}
