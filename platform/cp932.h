#pragma once
// Exact code page 932 (Windows Shift_JIS with the NEC and IBM extensions) through Qt's ICU backend.
#include <QByteArray>
#include <QString>
#include <bitset>
#include <cstdint>
#include <optional>

namespace platform {

// Decodes CP932 bytes; nullopt when any byte sequence is invalid or names no character.
std::optional<QString> decodeCp932(QByteArrayView bytes);

// Encodes text to CP932; nullopt when a character has no CP932 form.
std::optional<QByteArray> encodeCp932(QStringView text);

// The character of one code (a single byte 0..255, or lead byte * 256 + trail byte), or U+FFFF when the code
// names no character. The table behind it is read from the same ICU converter at build time
// (velk-cp932-table), because decoding character by character through the converter is several times
// slower, and a start that decodes the bank then opens no converter at all.
char16_t cp932Character(std::uint16_t code);
// The same table read from the converter when first asked (a few milliseconds): what the build writes.
char16_t cp932CharacterFromConverter(std::uint16_t code);
inline constexpr char16_t kNoCharacter = 0xFFFF;

// True when every character of text is one that some code names: text that a stored line could decode to.
// The set is built into the program from cp932CharactersFromConverter, so that checking text at start-up
// needs no converter.
bool isCp932Text(QStringView text);

// The characters that some code names, read from the converter (a few milliseconds).
std::bitset<65536> cp932CharactersFromConverter();

// True for the first byte of a double-byte character.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool isCp932TrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

} // namespace platform
