// The score graphs with a full history of 9,999 records: the builds alone, and opening each window from
// the click on the menu's button to its first paint.
#include "app/menu_requests.h"
#include "bench/bench_fixture.h"
#include "bench/open_window.h"
#include "core/app_state.h"
#include "graphs/frm_graph1.h"
#include "graphs/frm_graph2.h"
#include "graphs/graph_build.h"
#include "menu/frm_menu.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

// The fixture's history, made to look studied: runs of every score and symbol, some ended early.
void fillHistory(core::AppState &app) {
    benchfixture::fillState(app, 2000, 9999);
    app.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    const QString symbols = QStringLiteral("*+ABCDEFGHIJ23456789");
    const auto filled = app.QuestionHistory.records();
    std::vector<core::HistoryRecord> history(filled.begin(), filled.end());
    for (std::int64_t h = 1; h <= static_cast<std::int64_t>(history.size()); ++h) {
        auto &record = history[static_cast<size_t>(h - 1)];
        const std::int64_t run = (h - 1) / 10;
        const std::int64_t place = (h - 1) % 10;
        record.RangeSymbol = symbols.at(static_cast<qsizetype>(run % symbols.size()));
        if (run % 13 == 0 && place >= 7) {
            record.QuestionId = QStringLiteral("       ");
            record.GenreCode = QStringLiteral(" ");
            record.Result = core::AnswerResult::NotReached;
            record.Exclusion = core::ExclusionFlag::None;
        } else {
            record.Result =
                (place * 7 + run) % 10 < 3 + run % 7 ? core::AnswerResult::Correct : core::AnswerResult::Wrong;
        }
    }
    app.QuestionHistory.assign(std::move(history));
}

void BM_BuildTimeGraph(benchmark::State &state) {
    core::AppState app;
    fillHistory(app);
    for (auto _ : state) benchmark::DoNotOptimize(graphs::buildTimeGraph(app));
}
BENCHMARK(BM_BuildTimeGraph)->Unit(benchmark::kMicrosecond);

void BM_BuildGenreGraph(benchmark::State &state) {
    core::AppState app;
    fillHistory(app);
    for (auto _ : state) benchmark::DoNotOptimize(graphs::buildGenreGraph(app));
}
BENCHMARK(BM_BuildGenreGraph)->Unit(benchmark::kMicrosecond);

// From the click on the menu's button to the graph window's first paint; closing it brings the menu back.
template <typename Graph> void openGraph(benchmark::State &state, const char *buttonName) {
    core::AppState app;
    fillHistory(app);
    menu::FrmMenu menu(app);
    app::connectMenuRequests(menu, app);
    menu.show();
    QCoreApplication::processEvents();
    QPushButton *button = menu.findChild<QPushButton *>(QLatin1String(buttonName));
    benchwindows::timeOpenings<Graph>(state, [button] { button->click(); });
}

void BM_OpenGraph1(benchmark::State &state) {
    openGraph<graphs::FrmGraph1>(state, "cmdGraph1");
}
BENCHMARK(BM_OpenGraph1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenGraph2(benchmark::State &state) {
    openGraph<graphs::FrmGraph2>(state, "cmdGraph2");
}
BENCHMARK(BM_OpenGraph2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return benchwindows::runWindowBenchmarks(argc, argv);
}
