// The flags file "fusen": whatever it holds, reading it never crashes, and the flags kept of it are
// written so that they read back the same, and a second save gives the same bytes.
#include "core/app_state.h"
#include "core/bank_file.h"
#include "core/flag_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    core::AppState state;
    core::readFlagsImage(state, {true, input});
    const auto parsed = core::parseFlags(input);
    FUZZ_CHECK(state.FlagsUnreadable == !parsed.has_value());
    if (!parsed) {
        FUZZ_CHECK(state.Flags.isEmpty());
        return 0;
    }
    FUZZ_CHECK(state.Flags == *parsed);

    const auto saved = core::flagFileImage(state.Flags);
    FUZZ_CHECK(saved.has_value());
    FUZZ_CHECK(saved->count("\r\n") == state.Flags.size() && saved->count('\n') == state.Flags.size());
    core::AppState again;
    core::readFlagsImage(again, {true, *saved});
    FUZZ_CHECK(!again.FlagsUnreadable && again.Flags == state.Flags);
    FUZZ_CHECK(core::flagFileImage(again.Flags) == saved);
    for (const QString &id : again.Flags) {
        FUZZ_CHECK(!id.trimmed().isEmpty() && id.size() <= core::kQuestionIdLength);
        FUZZ_CHECK(core::isFlagged(again, id));
    }
    return 0;
}
