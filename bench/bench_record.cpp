// 学習記録 with a bank of 20,000 questions and a log of 250,000 answers (three years of about 230 a day):
// building its figures alone, and opening the window from the menu's request to its first paint.
#include "app/menu_requests.h"
#include "bench/bench_fixture.h"
#include "bench/open_window.h"
#include "core/answer_log.h"
#include "core/app_state.h"
#include "core/state_files.h"
#include "menu/frm_menu.h"
#include "platform/clock.h"
#include "record/frm_record.h"
#include "record/record_figures.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kQuestions = 20000;
constexpr int kAnswers = 250000;
constexpr int kDays = 3 * 365;

// The log's lines, in time order, ending yesterday; a fifth wrong, a tenth unsure.
QByteArray threeYearsOfLog(const core::AppState &app) {
    // A fixed seed gives the same log on every run.
    std::mt19937_64 random(29);
    std::uniform_int_distribution<int> question(1, kQuestions);
    std::uniform_int_distribution<int> grade(0, 9);
    const QDateTime now = platform::clock().now();
    // The log ends the day before the clock's today: the day offset k × 1,095 / 250,000 runs from
    // 0 for k = 0 to 1,094 for k = 249,999.
    const QDate first = now.date().addDays(-kDays);
    QByteArray image;
    image.reserve(kAnswers * 80);
    for (int k = 0; k < kAnswers; ++k) {
        const QDate day = first.addDays(static_cast<qint64>(k) * kDays / kAnswers);
        // Each answer's time is 08:00 plus k mod 40,000 seconds, so it never passes 19:06:39 of
        // its day.
        const QDateTime at(day, QTime(8, 0).addSecs(k % 40000));
        const int g = grade(random);
        core::LogLine line;
        // The serial is the millisecond time times ten plus the last digit of k: for k = 12 it
        // ends in 2.
        line.serial = at.toMSecsSinceEpoch() * 10 + k % 10;
        line.time = at.toSecsSinceEpoch();
        line.offset = at.offsetFromUtc();
        line.questionId = app.QuestionBank.question(question(random)).MONDAI_ID;
        // With g from 0 to 9, 0 and 1 are wrong answers, and 2 is a right answer followed by an
        // Unsure line.
        line.right = g >= 2;
        line.answer = line.right ? QStringLiteral("1") : QStringLiteral("2");
        line.seconds = 30;
        image += core::logLineText(line);
        if (g == 2) {
            core::LogLine unsure;
            unsure.type = core::LogLine::Type::Unsure;
            // The Unsure line repeats the serial, time, offset and question of the answer it
            // follows.
            unsure.serial = line.serial;
            unsure.time = line.time;
            unsure.offset = line.offset;
            unsure.questionId = line.questionId;
            unsure.unsure = true;
            image += core::logLineText(unsure);
        }
    }
    return image;
}

void fillRecorded(core::AppState &app) {
    benchfixture::fillState(app, kQuestions, 9999);
    app.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    core::StoredImage log;
    log.exists = true;
    log.bytes = threeYearsOfLog(app);
    // The generated image is read as the answer log, with exists set so it is treated as present.
    core::readAnswerLog(app, log);
}

void BM_RecordFigures(benchmark::State &state) {
    core::AppState app;
    fillRecorded(app);
    for (auto _ : state) benchmark::DoNotOptimize(record::recordFigures(app));
    state.counters["answers"] = static_cast<double>(app.AnswerLog.entries().size());
}
BENCHMARK(BM_RecordFigures)->Unit(benchmark::kMillisecond);

// From the menu's request to 学習記録's first paint.
void BM_OpenRecord(benchmark::State &state) {
    core::AppState app;
    fillRecorded(app);
    menu::FrmMenu menu(app);
    app::connectMenuRequests(menu, app);
    menu.show();
    QCoreApplication::processEvents();
    benchwindows::timeOpenings<record::FrmRecord>(state, [&menu] {
        // Each opening stores the menu's position and then emits the request directly, without a
        // click event.
        menu.storePosition();
        emit menu.recordRequested();
    });
}
BENCHMARK(BM_OpenRecord)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return benchwindows::runWindowBenchmarks(argc, argv);
}
