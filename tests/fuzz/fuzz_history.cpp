// The history file "rireki": whatever it holds, reading it never crashes, and what would be saved reads
// back the same and is saved the same again. Parsed from memory: saving to disk is the unit tests' part.
#include "core/app_state.h"
#include "core/history_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

namespace {

qsizetype lineCount(QByteArrayView bytes) {
    return bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    // Read in place, not copied: a copy would end in Qt's terminating zero, past which a read goes unnoticed.
    const QByteArray image =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::AppState state;
    core::readHistoryImage(state, {true, image});
    if (state.HistoryUnreadable) {
        FUZZ_CHECK(state.QuestionHistory.count() == 0);
        return 0;
    }
    const qsizetype lines = lineCount(image);
    // Every line is a record; of a longer file the newest records stay, in whole blocks of ten.
    if (lines <= core::kHistoryCapacity)
        FUZZ_CHECK(state.QuestionHistory.count() == lines);
    else
        FUZZ_CHECK(state.QuestionHistory.count() > core::kHistoryCapacity - 10
                   && state.QuestionHistory.count() % 10 == lines % 10);

    const auto saved = core::historyImage(state);
    FUZZ_CHECK(saved.has_value());
    FUZZ_CHECK(saved->count("\r\n") == state.QuestionHistory.count());

    core::AppState again;
    core::readHistoryImage(again, {true, *saved});
    FUZZ_CHECK(!again.HistoryUnreadable && again.QuestionHistory.count() == state.QuestionHistory.count());
    // Two lines reused for every record: a string per record was most of the time of a long file.
    QString line;
    QString lineRead;
    for (std::int64_t k = 1; k <= state.QuestionHistory.count(); ++k) {
        line.resize(0);
        core::appendHistoryLine(line, state.QuestionHistory.record(k));
        const auto &read = again.QuestionHistory.record(k);
        FUZZ_CHECK(line.size() >= 11 && line.size() <= core::kHistoryLineWidth);
        lineRead.resize(0);
        core::appendHistoryLine(lineRead, read);
        FUZZ_CHECK(lineRead == line);
        const QStringView columns(line);
        FUZZ_CHECK(read.QuestionId == columns.left(7) && QChar(char16_t(read.Result)) == columns[7]
                   && read.GenreCode == columns.mid(10));
    }
    FUZZ_CHECK(core::historyImage(again) == saved);
    return 0;
}
