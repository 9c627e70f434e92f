// The question drill: drawing a question, and opening the question window on a question with a figure.
#include "bench/bench_fixture.h"
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "drill/frm_mondai.h"
#include "drill/question_selection.h"
#include "menu/frm_menu.h"
#include "platform/japanese_ui.h"
#include "platform/scripted_message_boxes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// By genre with exclusion on, 2,000 questions and 9,999 history records: one question is left.
void BM_MondaiGetByGenreOneLeft(benchmark::State &state) {
    core::AppState app;
    benchfixture::fillState(app, 2000, 9999);
    drill::RunState run;
    run.Position = 1;
    std::int64_t index = 0;
    for (auto _ : state) {
        index = drill::FC_MondaiGet(app, run);
        benchmark::DoNotOptimize(index);
    }
    if (index != app.QuestionCount) state.SkipWithError("the one question left was not drawn");
}
BENCHMARK(BM_MondaiGetByGenreOneLeft)->Unit(benchmark::kMicrosecond);

// Notes the first paint of the question window.
class FirstPaint : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && qobject_cast<drill::FrmMondai *>(widget->window()))
                painted = true;
        }
        return false;
    }
};

void writeFigure(const QString &path) {
    QImage figure(640, 480, QImage::Format_RGB32);
    figure.fill(QColor(255, 240, 240));
    QPainter painter(&figure);
    painter.setPen(QPen(QColor(240, 160, 160), 1));
    for (int x = 0; x < 640; x += 16) painter.drawLine(x, 0, x, 480);
    for (int y = 0; y < 480; y += 16) painter.drawLine(0, y, 640, y);
    painter.setPen(QPen(Qt::black, 2));
    QPolygonF trace;
    for (int x = 0; x < 640; ++x) trace << QPointF(x, 240 - 120 * std::sin(x / 9.0) * std::exp(-((x % 160) - 60) * ((x % 160) - 60) / 300.0));
    painter.drawPolyline(trace);
    painter.end();
    figure.save(path, "JPG", 90);
}

// From the click on the menu's start button to the first paint of the question window, whose question
// has a figure; the figure folder is searched afresh every time, on the second drive.
void BM_OpenQuestionWindowWithFigure(benchmark::State &state) {
    QTemporaryDir dir;
    const QString zuhan = dir.filePath(QStringLiteral("drives/d/Program Files/Harwick/Tessel/zuhan"));
    QDir().mkpath(zuhan);
    writeFigure(zuhan + QStringLiteral("/ecg.jpg"));
    qputenv("VELK_DRIVES", dir.filePath(QStringLiteral("drives")).toLocal8Bit());

    core::AppState app;
    benchfixture::fillState(app, 2000, 9999);
    app.WorkingFolder = dir.path();
    app.PictureFolderTail = core::kPictureFolderTail;
    app.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    app.QuestionBank[static_cast<size_t>(app.QuestionCount)].M_GAZO_FILE_NAME = QStringLiteral("ecg.jpg");

    platform::ScriptedMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    menu::FrmMenu menu(app);
    app::connectMenuRequests(menu, app);
    menu.show();
    QCoreApplication::processEvents();
    FirstPaint firstPaint;
    qApp->installEventFilter(&firstPaint);

    auto openOnce = [&]() -> double {
        app.PictureFolder.clear();
        firstPaint.painted = false;
        QElapsedTimer timer;
        timer.start();
        menu.cmdStart()->click();
        while (!firstPaint.painted && timer.elapsed() < 5000) QCoreApplication::processEvents();
        const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<drill::FrmMondai *>(widget)) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        return firstPaint.painted ? seconds : -1.0;
    };

    // The very first opening also loads the fonts.
    const double first = openOnce();
    for (auto _ : state) {
        const double seconds = openOnce();
        if (seconds < 0) {
            state.SkipWithError("the question window was not painted");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["first_open_ms"] = first * 1000.0;
    qApp->removeEventFilter(&firstPaint);
    platform::setMessageBoxes(nullptr);
    if (!boxes.shown.isEmpty()) state.SkipWithError("a message box was shown");
}
BENCHMARK(BM_OpenQuestionWindowWithFigure)->UseManualTime()->Unit(benchmark::kMillisecond);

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
