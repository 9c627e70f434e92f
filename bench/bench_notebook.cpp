// The overview's list as a PDF: 100 questions of about 600 characters, each with a figure of its own
// (photographs of 1024 × 768 as JPEG), with their explanations, notes and records, written to a file.
#include "bench/bench_fixture.h"
#include "core/app_state.h"
#include "core/memo_file.h"
#include "drill/figure_search.h"
#include "platform/japanese_ui.h"
#include "study/list_print.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The number of questions printed; they lie seven records apart, so the last, for i = 99, is
// record 693 of the 1,000 the fixture makes.
constexpr int kListed = 100;

// A picture with detail everywhere, as a photograph of a smear has: JPEG cannot shrink it to nothing.
QImage photograph(int seed) {
    QImage image(1024, 768, QImage::Format_RGB32);
    // The seed makes each picture the same on every run while each question's picture differs from
    // the others.
    QRandomGenerator random(static_cast<quint32>(seed));
    image.fill(QColor(240, 225, 230));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Four hundred filled circles with radii of 8 to 39 pixels at random centres, each outlined a
    // shade darker than its fill.
    for (int cell = 0; cell < 400; ++cell) {
        const QColor colour(random.bounded(120, 230), random.bounded(60, 160), random.bounded(120, 220));
        painter.setBrush(colour);
        painter.setPen(colour.darker(130));
        const int r = random.bounded(8, 40);
        painter.drawEllipse(QPoint(random.bounded(1024), random.bounded(768)), r, r);
    }
    return image;
}

void pdfOfAHundredQuestions(benchmark::State &run) {
    QTemporaryDir dir;
    // The variable is set to a folder inside the temporary folder and the figure folder is made
    // below it, so every file written here goes away with dir.
    const QByteArray drives = dir.filePath(QStringLiteral("drives")).toLocal8Bit();
    qputenv("VELK_DRIVES", drives);
    const QString zuhan = dir.filePath(QStringLiteral("drives/c/Program Files/Harwick/Tessel/zuhan"));
    QDir().mkpath(zuhan);
    core::AppState state;
    state.WorkingFolder = dir.path();
    benchfixture::fillState(state, 1000, 2000);
    state.PictureFolderTail = core::kPictureFolderTail;
    // The records are copied out, edited, and moved back into a new Bank, so the bank is rebuilt
    // from the edited records before printing.
    std::vector<core::QuestionRecord> questions(state.QuestionBank.questions().begin(),
                                                state.QuestionBank.questions().end());
    std::vector<std::int64_t> listed;
    for (int i = 0; i < kListed; ++i) {
        const QString name = QStringLiteral("p%1.jpg").arg(i);
        photograph(i).save(zuhan + QLatin1Char('/') + name, "JPG", 85);
        // Records count from zero and listed numbers from one: for i = 3 the picture goes to
        // record 21 and the list holds 22.
        questions[static_cast<size_t>(i * 7)].M_GAZO_FILE_NAME = name;
        listed.push_back(i * 7 + 1);
        // Each listed question also gets a note, so the PDF carries that text too.
        core::setNote(state, questions[static_cast<size_t>(i * 7)].MONDAI_ID,
                      QStringLiteral("間違えた理由：選択肢③と④を取り違えた。\n次は単位に注意する。"));
    }
    state.QuestionBank = core::Bank(std::move(questions));
    study::PrintOptions options;
    options.listName = QStringLiteral("学習状況：習熟度 ×△（100問）");
    options.date = QDate(2026, 12, 13);
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    qint64 bytes = 0;
    for (auto _ : run) {
        const auto printed = study::printedQuestions(state, listed);
        const auto outcome = study::writePdf(pdf, printed, options,
                                             [&](const QString &path) { return drill::loadPicture(state, path); });
        // A failed write skips the run with the writer's own error text; bytes is the size of the
        // file the last iteration wrote.
        if (!outcome.written) run.SkipWithError(outcome.error.toStdString().c_str());
        bytes = QFileInfo(pdf).size();
    }
    run.counters["pdf_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
// The iteration count is fixed at three instead of being chosen by the library.
BENCHMARK(pdfOfAHundredQuestions)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    // Set before the application object exists, and over any platform already named, so no display
    // is needed to paint the PDF.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
