// The mock paper "mogi": whatever a file holds, reading it never crashes; a paper read from it is written so
// that it reads back the same, with no line left out, and a second save gives the same bytes.
#include "core/app_state.h"
#include "core/mock_paper.h"
#include "core/state_files.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::AppState state;
    core::readMockPaperImage(state, {true, input});
    int skipped = 0;
    const auto parsed = core::readMockPaper(input, nullptr, &skipped);
    FUZZ_CHECK(state.MockPaperUnreadable == (!parsed && !input.isEmpty()));
    FUZZ_CHECK(state.MockPaperInProgress == parsed);
    if (!parsed) return 0;
    FUZZ_CHECK(state.MockPaperSkippedLines == skipped);

    const core::MockPaper &paper = *parsed;
    FUZZ_CHECK(paper.currentSession >= 0 && paper.currentSession < static_cast<int>(paper.sessions.size()));
    FUZZ_CHECK(paper.currentItem >= 0);
    const QByteArray saved = core::mockPaperBytes(paper);
    int skippedAgain = -1;
    const auto again = core::readMockPaper(saved, nullptr, &skippedAgain);
    FUZZ_CHECK(again.has_value() && *again == paper && skippedAgain == 0);
    FUZZ_CHECK(core::mockPaperBytes(*again) == saved);
    FUZZ_CHECK(!saved.contains('\r'));
    return 0;
}
