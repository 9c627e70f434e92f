#pragma once
// Exact code page 932 (Windows Shift_JIS with the NEC and IBM extensions) through Qt's ICU backend.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Decodes CP932 bytes; nullopt when any byte sequence is invalid or names no character.
std::optional<QString> decodeCp932(QByteArrayView bytes);

// Encodes text to CP932; nullopt when a character has no CP932 form.
std::optional<QByteArray> encodeCp932(QStringView text);

// True for the first byte of a double-byte character.
constexpr bool isCp932LeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool isCp932TrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

} // namespace platform
