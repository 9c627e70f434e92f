#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>
#include <vector>

namespace platform {
namespace {
constexpr const char *kCodecName = "windows-932";
constexpr auto kStateless = QStringConverter::Flag::Stateless;
} // namespace

std::optional<QString> decodeCp932(QByteArrayView bytes) {
    // Printable ASCII and line ends (all that a history or settings file holds) are the same characters in
    // code page 932; the converter need not even be opened for them.
    const auto plain = [](char c) { return (c >= 0x20 && c <= 0x7E) || c == '\r' || c == '\n' || c == '\t'; };
    if (std::all_of(bytes.begin(), bytes.end(), plain)) return QString::fromLatin1(bytes);

    // A trailing lead byte would be held back as pending state instead of flagged.
    qsizetype i = 0;
    while (i < bytes.size()) i += isCp932LeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
    if (i != bytes.size()) return std::nullopt;

    // One converter per thread: opening an ICU converter costs more than decoding a line. The error flag
    // of an ICU converter survives resetState() (and a move-assigned converter stops reporting errors),
    // so a converter that has seen an error is replaced by a new one.
    thread_local std::unique_ptr<QStringDecoder> decoder;
    if (!decoder) decoder = std::make_unique<QStringDecoder>(kCodecName, kStateless);
    QString text = decoder->decode(bytes);
    if (decoder->hasError()) {
        decoder.reset();
        return std::nullopt;
    }
    return text;
}

namespace {

struct CharacterTable {
    std::array<char16_t, 65536> characters;
};

CharacterTable buildCharacterTable() {
    CharacterTable table;
    table.characters.fill(kNoCharacter);
    // Single bytes one by one: the converter swaps some control codes (0x1A, 0x1C, 0x7F), so a SUB in its
    // output does not by itself mean "no character".
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        if (isCp932LeadByte(static_cast<unsigned char>(b))) continue;
        const auto text = decodeCp932(QByteArrayView(&byte, 1));
        if (text && text->size() == 1) table.characters[b] = text->at(0).unicode();
    }
    // A row of double-byte codes at a time. An unmappable pair comes back as one U+FFFD or U+001A, which no
    // double-byte character maps to.
    QStringDecoder decoder(kCodecName, kStateless);
    const auto isCharacter = [](char16_t c) { return c != 0xFFFD && c != 0x001A && !QChar::isSurrogate(c); };
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isCp932LeadByte(static_cast<unsigned char>(lead))) continue;
        QByteArray row;
        std::vector<std::uint16_t> codes;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isCp932TrailByte(static_cast<unsigned char>(trail))) continue;
            row.append(static_cast<char>(lead)).append(static_cast<char>(trail));
            codes.push_back(static_cast<std::uint16_t>(lead << 8 | trail));
        }
        const QString chars = decoder.decode(row);
        // Every well-formed pair gives exactly one character or one substitute; anything else is not trusted.
        if (chars.size() != static_cast<qsizetype>(codes.size())) continue;
        for (size_t i = 0; i < codes.size(); ++i) {
            const char16_t c = chars[static_cast<qsizetype>(i)].unicode();
            if (isCharacter(c)) table.characters[codes[i]] = c;
        }
    }
    return table;
}

} // namespace

char16_t cp932Character(std::uint16_t code) {
    static const CharacterTable table = buildCharacterTable();
    return table.characters[code];
}

std::bitset<65536> cp932CharactersFromConverter() {
    std::bitset<65536> set;
    for (int code = 0; code < 65536; ++code)
        if (const char16_t c = cp932Character(static_cast<std::uint16_t>(code)); c != kNoCharacter) set.set(c);
    return set;
}

std::optional<QByteArray> encodeCp932(QStringView text) {
    QStringEncoder encoder(kCodecName, kStateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

} // namespace platform
