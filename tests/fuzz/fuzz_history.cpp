// The history file "rireki": whatever it holds, start-up never crashes, a history that cannot be read is
// never replaced by nothing, and what is saved reads back the same and is saved the same again.
#include "core/history_file.h"
#include "core/mod_kyotu.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

namespace {

core::AppState stateIn(const QString &folder) {
    core::AppState state;
    state.WorkingFolder = folder;
    state.HistoryFileName = QStringLiteral("rireki");
    state.SettingsFileName = QStringLiteral("set1");
    state.GenreFileName = QStringLiteral("set2");
    core::applyDefaultSettings(state);
    return state;
}

qsizetype lineCount(QByteArrayView bytes) {
    return bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArrayView image(data, static_cast<qsizetype>(size));
    const QString folder = fuzz::scratchFolder();
    const QString rireki = folder + QStringLiteral("/rireki");
    fuzz::writeFile(rireki, image);

    core::AppState state = stateIn(folder);
    core::ReadHistory(state);
    if (state.HistoryUnreadable) {
        FUZZ_CHECK(state.QuestionHistory.count() == 0);
        FUZZ_CHECK(core::SaveAll(state).isEmpty());
        FUZZ_CHECK(fuzz::readFile(rireki) == image);
        return 0;
    }
    const qsizetype lines = lineCount(image);
    // Every line is a record; of a longer file the newest records stay, in whole blocks of ten.
    if (lines <= core::kHistoryCapacity)
        FUZZ_CHECK(state.QuestionHistory.count() == lines);
    else
        FUZZ_CHECK(state.QuestionHistory.count() > core::kHistoryCapacity - 10
                   && state.QuestionHistory.count() % 10 == lines % 10);

    FUZZ_CHECK(core::SaveAll(state).isEmpty());
    const QByteArray saved = fuzz::readFile(rireki);
    FUZZ_CHECK(saved.count("\r\n") == state.QuestionHistory.count());

    core::AppState again = stateIn(folder);
    core::ReadHistory(again);
    FUZZ_CHECK(!again.HistoryUnreadable && again.QuestionHistory.count() == state.QuestionHistory.count());
    for (std::int64_t k = 1; k <= state.QuestionHistory.count(); ++k) {
        const QString line = core::historyLine(state.QuestionHistory.record(k));
        const auto &read = again.QuestionHistory.record(k);
        FUZZ_CHECK(line.size() >= 11 && line.size() <= 13);
        FUZZ_CHECK(core::historyLine(read) == line);
        FUZZ_CHECK(read.QuestionId == line.left(7) && QString(QChar(char16_t(read.Result))) == line.mid(7, 1)
                   && read.GenreCode == line.mid(10));
    }
    FUZZ_CHECK(core::SaveAll(again).isEmpty());
    FUZZ_CHECK(fuzz::readFile(rireki) == saved);
    return 0;
}
