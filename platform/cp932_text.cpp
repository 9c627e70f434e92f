#include "platform/cp932.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {
namespace {

// kCp932Characters: bit c % 64 of word c / 64 is set when code page 932 names character c;
// kCp932CodeCharacters: the character of each code. Written by velk-cp932-table at build time.
#include "cp932_characters.inc"

} // namespace

char16_t cp932Character(std::uint16_t code) {
    return kCp932CodeCharacters[code];
}

namespace {

// The same set a byte per character: the bank cache's text (millions of characters at each start) is then
// checked a load per character, without a branch.
const std::array<std::uint8_t, 65536> &namedCharacters() {
    static const std::array<std::uint8_t, 65536> named = [] {
        std::array<std::uint8_t, 65536> bytes{};
        for (std::size_t c = 0; c < bytes.size(); ++c) bytes[c] = kCp932Characters[c / 64] >> (c % 64) & 1;
        return bytes;
    }();
    return named;
}

} // namespace

bool isCp932Text(QStringView text) {
    const std::uint8_t *const named = namedCharacters().data();
    const char16_t *c = text.utf16();
    const char16_t *const end = c + text.size();
    // Four at a time, each into its own result, so that no load waits for another.
    unsigned a = 1, b = 1, d = 1, e = 1;
    for (; end - c >= 4; c += 4) {
        a &= named[c[0]];
        b &= named[c[1]];
        d &= named[c[2]];
        e &= named[c[3]];
    }
    for (; c != end; ++c) a &= named[*c];
    return (a & b & d & e) != 0;
}

} // namespace platform
