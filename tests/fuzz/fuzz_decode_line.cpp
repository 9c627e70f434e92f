// The bank's line decoder against a slow reference that follows the stored form word for word, and the
// encoder as its inverse.
#include "core/bank_file.h"
#include "platform/cp932.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace {

std::optional<QString> referenceDecode(std::string_view line) {
    if (line.empty() || line.front() == ' ') return std::nullopt;
    if (line.back() == ' ') line.remove_suffix(1);
    QString text;
    while (true) {
        const size_t space = line.find(' ');
        std::string_view number = line.substr(0, space);
        const bool negative = !number.empty() && number.front() == '-';
        if (negative) number.remove_prefix(1);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        long long value = 0;
        for (const char digit : number) {
            value = value * 10 + (digit - '0');
            if (value > 65536) return std::nullopt;
        }
        if (negative) value = -value;
        if (value < -32768 || value > 65535) return std::nullopt;
        const auto code = static_cast<std::uint16_t>(value < 0 ? value + 65536 : value);
        QByteArray bytes;
        if (code > 255) bytes.append(static_cast<char>(code >> 8));
        bytes.append(static_cast<char>(code & 0xFF));
        const auto character = platform::decodeCp932(bytes);
        if (!character || character->size() != 1) return std::nullopt;
        text.append(*character);
        if (space == std::string_view::npos) return text;
        line.remove_prefix(space + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArrayView line(data, static_cast<qsizetype>(size));
    const auto decoded = core::DecodeLine(line);
    const auto expected = referenceDecode(std::string_view(reinterpret_cast<const char *>(data), size));
    FUZZ_CHECK(decoded.has_value() == expected.has_value());
    if (!decoded) return 0;
    FUZZ_CHECK(*decoded == *expected);

    // What decodes can be stored again, and the stored form decodes to the same text.
    const auto stored = core::EncodeLine(*decoded);
    FUZZ_CHECK(stored.has_value());
    FUZZ_CHECK(core::DecodeLine(*stored) == decoded);
    return 0;
}
