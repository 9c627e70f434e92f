// Opening a window by a click, timed to its first paint: shared by the window benchmarks.
#pragma once

#include "platform/japanese_ui.h"
#include "platform/scripted_message_boxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>

namespace benchwindows {

// Notes the first paint of any widget in a top-level window of type Window.
template <typename Window> class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && qobject_cast<Window *>(widget->window()))
                painted = true;
        return false;
    }
};

// The benchmark loop over openings: each runs prepare (not timed), then click, and is timed until a
// Window has painted; then every Window is closed. The very first opening, which also loads fonts and
// pictures, is reported apart as first_open_ms. A message box on the way spoils the run.
template <typename Window>
void timeOpenings(benchmark::State &state, const std::function<void()> &click,
                  const std::function<void()> &prepare = {}) {
    platform::ScriptedMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    FirstPaint<Window> firstPaint;
    qApp->installEventFilter(&firstPaint);

    auto openOnce = [&]() -> double {
        if (prepare) prepare();
        firstPaint.painted = false;
        QElapsedTimer timer;
        timer.start();
        click();
        while (!firstPaint.painted && timer.elapsed() < 5000) QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(widget)) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return firstPaint.painted ? seconds : -1.0;
    };

    const double first = openOnce();
    for (auto _ : state) {
        const double seconds = openOnce();
        if (seconds < 0) {
            state.SkipWithError("the window was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["first_open_ms"] = first * 1000.0;
    qApp->removeEventFilter(&firstPaint);
    platform::setMessageBoxes(nullptr);
    if (!boxes.shown.isEmpty()) state.SkipWithError("a message box was shown");
}

// The main() of a window benchmark: offscreen unless a platform is named, fonts as velk has them.
inline int runWindowBenchmarks(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchwindows
