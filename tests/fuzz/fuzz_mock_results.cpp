// The mock results "mogikiroku": whatever a file holds, reading it never crashes; the results read from it
// are written so that they read back the same, every line readable, and a second save gives the same bytes.
#include "core/app_state.h"
#include "core/mock_paper.h"
#include "core/state_files.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::AppState state;
    core::readMockResultsImage(state, {true, input});
    int skipped = 0;
    const auto parsed = core::parseMockResults(input, &skipped);
    FUZZ_CHECK(state.MockResultsUnreadable == !parsed.has_value());
    if (!parsed) {
        FUZZ_CHECK(state.MockResults.empty());
        return 0;
    }
    FUZZ_CHECK(state.MockResults == *parsed && state.MockResultsSkippedLines == skipped);

    const QByteArray saved = core::mockResultsBytes(*parsed);
    int skippedAgain = -1;
    const auto again = core::parseMockResults(saved, &skippedAgain);
    FUZZ_CHECK(again.has_value() && *again == *parsed && skippedAgain == 0);
    FUZZ_CHECK(core::mockResultsBytes(*again) == saved);
    FUZZ_CHECK(saved.count('\n') == static_cast<qsizetype>(parsed->size()) + 1);
    for (const core::MockResult &result : *parsed) {
        FUZZ_CHECK(result.right <= result.set && result.set <= result.wanted);
        FUZZ_CHECK(result.passLine() <= result.set);
    }
    return 0;
}
