// An archive from anywhere, checked as a restore checks it: either it is refused and nothing is taken from
// it, or every file it gives is one of the list's, once, within its size limit, and velk's own writer
// makes an archive of them that is taken the same way.
#include "core/app_state.h"
#include "core/backup.h"
#include "core/backup_archive.h"
#include "core/candidate_files.h"
#include "tests/fuzz/fuzz_check.h"

#include <QSet>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::AppState state;
    state.WorkingFolder = fuzz::scratchFolder();
    const backup::CheckedArchive checked = backup::checkArchive(input, state);
    if (!checked.problem.isEmpty()) {
        FUZZ_CHECK(checked.files.empty());
        return 0;
    }
    FUZZ_CHECK(!checked.files.empty());
    QSet<QString> names;
    for (const backup::ArchiveEntry &file : checked.files) {
        FUZZ_CHECK(!names.contains(file.name));
        names.insert(file.name);
        bool listed = false;
        for (const core::CandidateFile &candidate : core::candidateFiles())
            if (candidate.backedUp && state.*candidate.name == file.name) {
                listed = true;
                FUZZ_CHECK(file.bytes.size() <= candidate.sizeLimit);
            }
        FUZZ_CHECK(listed);
    }
    FUZZ_CHECK(checked.notHeld.size() + static_cast<qsizetype>(checked.files.size()) >= 1);

    const auto zip = backup::zipArchive(checked.files, QDateTime::fromSecsSinceEpoch(0));
    FUZZ_CHECK(zip.has_value());
    const backup::CheckedArchive again = backup::checkArchive(*zip, state);
    FUZZ_CHECK(again.problem.isEmpty());
    FUZZ_CHECK(again.files.size() == checked.files.size());
    for (size_t k = 0; k < again.files.size(); ++k) {
        FUZZ_CHECK(again.files[k].name == checked.files[k].name);
        FUZZ_CHECK(again.files[k].bytes == checked.files[k].bytes);
    }
    FUZZ_CHECK(again.notes == checked.notes && again.notHeld == checked.notHeld);
    FUZZ_CHECK(again.historyRecords == checked.historyRecords && again.logLines == checked.logLines);
    return 0;
}
