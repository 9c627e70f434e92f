// The answer log: what a verdict costs the question window's thread, and reading three years of answers
// (250,000 lines) at start-up.
#include "bench/bench_fixture.h"
#include "core/answer_log.h"
#include "core/state_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 20000;
constexpr int kLines = 250000;

// 200 answers a day for 1,250 days, a 迷った line after every twentieth verdict.
QByteArray threeYears(const core::AppState &app) {
    QByteArray out("# velk kaitolog 1\n");
    out.reserve(kLines * 72);
    const qint64 start = QDateTime(QDate(2023, 1, 1), QTime(8, 0)).toSecsSinceEpoch();
    for (int i = 0; i < kLines; ++i) {
        core::LogLine line;
        line.serial = (start + i * 432LL) * 1000;
        line.time = start + i * 432LL;
        line.offset = 9 * 3600;
        line.questionId = app.QuestionBank.question(1 + (i * 7919LL) % kQuestions).MONDAI_ID;
        if (i % 20 == 19) {
            line.type = core::LogLine::Type::Unsure;
            line.serial -= 432'000;
            line.questionId = app.QuestionBank.question(1 + ((i - 1) * 7919LL) % kQuestions).MONDAI_ID;
            line.unsure = true;
        } else {
            line.answer = i % 3 ? QStringLiteral("2") : QStringLiteral("1,4");
            line.right = i % 4 != 0;
            line.seconds = 20 + i % 60;
            line.kind = i % 5 ? core::RunKind::Drill : core::RunKind::Review;
        }
        out.append(core::logLineText(line));
    }
    return out;
}

// The start-up's whole share: the file read into memory and parsed against the bank.
void BM_ReadAnswerLog(benchmark::State &state) {
    QTemporaryDir dir;
    core::AppState app;
    benchfixture::fillState(app, kQuestions, 0);
    app.WorkingFolder = dir.path();
    {
        QFile file(app.filePath(app.AnswerLogFileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(threeYears(app)) < 0) state.SkipWithError("no log");
    }
    for (auto _ : state) {
        const core::StoredImage image =
            core::readStoredImage(app.filePath(app.AnswerLogFileName), core::kAnswerLogSizeLimit);
        core::readAnswerLog(app, image);
        benchmark::DoNotOptimize(app.AnswerLog.entries().data());
    }
    state.counters["entries"] = static_cast<double>(app.AnswerLog.entries().size());
    state.counters["skipped"] = app.AnswerLog.skippedTotal();
    state.counters["megabytes"] = static_cast<double>(QFileInfo(app.filePath(app.AnswerLogFileName)).size()) / 1e6;
}
BENCHMARK(BM_ReadAnswerLog)->Unit(benchmark::kMillisecond);

// The parse alone, the image in memory.
void BM_ParseAnswerLog(benchmark::State &state) {
    core::AppState app;
    benchfixture::fillState(app, kQuestions, 0);
    const QByteArray image = threeYears(app);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (auto _ : state) {
        const core::ParsedLog log = core::parseAnswerLog(image, app.QuestionBank, now);
        benchmark::DoNotOptimize(log.entries.data());
    }
}
BENCHMARK(BM_ParseAnswerLog)->Unit(benchmark::kMillisecond);

// One verdict on the window's thread: the entry, the line, its write into the file; the sync is the
// writer thread's.
void BM_AppendVerdict(benchmark::State &state) {
    QTemporaryDir dir;
    core::AppState app;
    benchfixture::fillState(app, 200, 0);
    app.WorkingFolder = dir.path();
    core::readAnswerLog(app, core::readStoredImage(app.filePath(app.AnswerLogFileName), core::kAnswerLogSizeLimit));
    std::int32_t question = 1;
    for (auto _ : state) {
        app.AnswerLog.appendVerdict(question, app.QuestionBank.question(question).MONDAI_ID, QStringLiteral("1,3"),
                                    true, 31, core::RunKind::Drill);
        question = question % 200 + 1;
    }
    app.AnswerLog.flush();
}
BENCHMARK(BM_AppendVerdict)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
