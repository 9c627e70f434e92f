// Backups: what the UI thread spends on the daily one (reading the files as last saved), and compressing
// and writing one of a full history, with its size.
#include "bench/bench_fixture.h"
#include "core/backup.h"
#include "core/candidate_files.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A folder with a full history (9,999 records), 2,000 flags and the settings, read into a state.
struct Folder {
    QTemporaryDir dir;
    core::AppState state;
    explicit Folder(int historyRecords) {
        benchfixture::writeFolder(dir.path(), 400, historyRecords);
        QByteArray flags;
        for (int k = 0; k < 2000; ++k) flags += QByteArray::number(4200000 + k) + "\r\n";
        QFile file(dir.filePath(QStringLiteral("fusen")));
        if (file.open(QIODevice::WriteOnly)) file.write(flags);
        state.WorkingFolder = dir.path();
        backup::reloadCandidateFiles(state);
    }
};

void BM_SnapshotOnTheUiThread(benchmark::State &run) {
    Folder folder(static_cast<int>(run.range(0)));
    for (auto _ : run) benchmark::DoNotOptimize(backup::takeSnapshot(folder.state));
}
BENCHMARK(BM_SnapshotOnTheUiThread)->Arg(9999)->Unit(benchmark::kMillisecond);

void BM_CompressFullHistory(benchmark::State &run) {
    Folder folder(static_cast<int>(run.range(0)));
    const backup::Snapshot snapshot = backup::takeSnapshot(folder.state);
    qint64 input = 0;
    for (const auto &file : snapshot.files) input += file.bytes.size();
    qint64 size = 0;
    for (auto _ : run) size = backup::zipArchive(snapshot.files, snapshot.taken)->size();
    run.counters["input_bytes"] = static_cast<double>(input);
    run.counters["zip_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_CompressFullHistory)->Arg(9999)->Unit(benchmark::kMillisecond);

// The background's whole job: compress, write beside, flush, rename, and apply retention.
void BM_WriteBackupFullHistory(benchmark::State &run) {
    Folder folder(static_cast<int>(run.range(0)));
    const backup::Snapshot snapshot = backup::takeSnapshot(folder.state);
    const QStringList folders{backup::primaryBackupFolder(folder.state)};
    for (auto _ : run) {
        const backup::WriteOutcome outcome = backup::writeBackup(snapshot, backup::Reason::Restore, folders);
        run.PauseTiming();
        for (const QString &path : outcome.written) QFile::remove(path);
        run.ResumeTiming();
    }
}
BENCHMARK(BM_WriteBackupFullHistory)->Arg(9999)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
