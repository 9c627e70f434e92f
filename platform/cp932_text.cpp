#include "platform/cp932.h"

#include <algorithm>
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

bool isCp932Text(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t code = c.unicode();
        return (kCp932Characters[code / 64] >> (code % 64) & 1) != 0;
    });
}

} // namespace platform
