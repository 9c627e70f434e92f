// The notes "memo": whatever a file holds, what velk keeps of it is written so that it reads back the same,
// and a second save gives the same bytes; a note never breaks its line.
#include "core/app_state.h"
#include "core/memo_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::AppState state;
    core::readNotesImage(state, {true, input});
    const auto parsed = core::parseNotes(input);
    FUZZ_CHECK(state.NotesUnreadable == !parsed.has_value());
    if (!parsed) return 0;
    FUZZ_CHECK(state.Notes == *parsed);

    const QByteArray saved = core::notesImage(state.Notes);
    const auto again = core::parseNotes(saved);
    FUZZ_CHECK(again.has_value() && *again == state.Notes);
    FUZZ_CHECK(core::notesImage(*again) == saved);
    FUZZ_CHECK(saved.count('\n') == static_cast<qsizetype>(again->size()));
    for (const auto &[id, note] : *again) {
        FUZZ_CHECK(!id.trimmed().isEmpty() && !note.trimmed().isEmpty());
        FUZZ_CHECK(core::unescapeNote(core::escapeNote(note)) == note);
    }
    return 0;
}
