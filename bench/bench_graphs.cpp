// The score graphs with a full history of 9,999 records: the builds alone, and opening each window from
// the click on the menu's button to its first paint.
#include "bench/bench_fixture.h"
#include "core/app_state.h"
#include "graphs/frm_graph1.h"
#include "graphs/frm_graph2.h"
#include "graphs/graph_build.h"
#include "menu/frm_menu.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

// The fixture's history, made to look studied: runs of every score and symbol, some ended early.
void fillHistory(core::AppState &app) {
    benchfixture::fillState(app, 2000, 9999);
    app.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    const QString symbols = QStringLiteral("*+ABCDEFGHIJ23456789");
    for (std::int64_t h = 1; h <= app.HistoryCount; ++h) {
        auto &record = app.QuestionHistory[static_cast<size_t>(h)];
        const std::int64_t run = (h - 1) / 10;
        const std::int64_t place = (h - 1) % 10;
        record.RangeSymbol = symbols.at(static_cast<qsizetype>(run % symbols.size()));
        if (run % 13 == 0 && place >= 7) {
            record.QuestionId = QStringLiteral("       ");
            record.Result = record.GenreCode = record.ExclusionFlag = QStringLiteral(" ");
        } else {
            record.Result = (place * 7 + run) % 10 < 3 + run % 7 ? QStringLiteral("1") : QStringLiteral("0");
        }
    }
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

// Notes the first paint of a graph window.
template <typename Graph>
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && qobject_cast<Graph *>(widget->window()))
                painted = true;
        return false;
    }
};

// From the click on the menu's button to the graph window's first paint; closing it brings the menu back.
template <typename Graph>
void openGraph(benchmark::State &state, const char *buttonName, Graph *(*open)(core::AppState &, QWidget &)) {
    core::AppState app;
    fillHistory(app);
    platform::ScriptedMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    menu::FrmMenu menu(app);
    // As the application wires it.
    QPushButton *button = menu.findChild<QPushButton *>(QLatin1String(buttonName));
    QObject::connect(button, &QPushButton::clicked, &menu, [&] {
        menu.storePosition();
        open(app, menu);
    });
    menu.show();
    QCoreApplication::processEvents();
    FirstPaint<Graph> firstPaint;
    qApp->installEventFilter(&firstPaint);

    auto openOnce = [&]() -> double {
        firstPaint.painted = false;
        QElapsedTimer timer;
        timer.start();
        button->click();
        while (!firstPaint.painted && timer.elapsed() < 5000) QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Graph *>(widget)) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return firstPaint.painted ? seconds : -1.0;
    };

    // The very first opening also loads the fonts and the background picture.
    const double first = openOnce();
    for (auto _ : state) {
        const double seconds = openOnce();
        if (seconds < 0) {
            state.SkipWithError("the graph window was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["first_open_ms"] = first * 1000.0;
    qApp->removeEventFilter(&firstPaint);
    platform::setMessageBoxes(nullptr);
    if (!boxes.shown.isEmpty()) state.SkipWithError("a message box was shown");
}

void BM_OpenGraph1(benchmark::State &state) { openGraph<graphs::FrmGraph1>(state, "cmdGraph1", graphs::openGraph1); }
BENCHMARK(BM_OpenGraph1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_OpenGraph2(benchmark::State &state) { openGraph<graphs::FrmGraph2>(state, "cmdGraph2", graphs::openGraph2); }
BENCHMARK(BM_OpenGraph2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
