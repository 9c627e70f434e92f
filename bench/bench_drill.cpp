// The question drill: drawing a question, and opening the question window on a question with a figure.
#include "app/menu_requests.h"
#include "bench/bench_fixture.h"
#include "bench/open_window.h"
#include "core/app_state.h"
#include "drill/frm_mondai.h"
#include "drill/question_selection.h"
#include "menu/frm_menu.h"

#include <QDir>
#include <QImage>
#include <QPainter>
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

    menu::FrmMenu menu(app);
    app::connectMenuRequests(menu, app);
    menu.show();
    QCoreApplication::processEvents();
    benchwindows::timeOpenings<drill::FrmMondai>(
        state, [&] { menu.cmdStart()->click(); }, [&] { app.PictureFolder.clear(); });
}
BENCHMARK(BM_OpenQuestionWindowWithFigure)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return benchwindows::runWindowBenchmarks(argc, argv); }
