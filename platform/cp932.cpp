#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <vector>

namespace platform {
namespace {
constexpr const char *kCodecName = "windows-932";
constexpr auto kStateless = QStringConverter::Flag::Stateless;
} // namespace

namespace {
std::optional<QString> decodeThroughConverter(QByteArrayView bytes);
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

    // Codes the table names are decoded by it: it was read from the converter, which keeps no state between
    // characters. Anything else (an unassigned code, a byte the table leaves out) goes to the converter.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[k]);
        const auto code =
            static_cast<std::uint16_t>(isCp932LeadByte(b) ? b << 8 | static_cast<unsigned char>(bytes[++k]) : b);
        const char16_t c = cp932CharacterFromConverter(code);
        if (c == kNoCharacter) return decodeThroughConverter(bytes);
        *out++ = c;
    }
    text.truncate(out - reinterpret_cast<const char16_t *>(text.constData()));
    return text;
}

namespace {

std::optional<QString> decodeThroughConverter(QByteArrayView bytes) {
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

} // namespace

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
        const auto text = decodeThroughConverter(QByteArrayView(&byte, 1));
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

char16_t cp932CharacterFromConverter(std::uint16_t code) {
    static const CharacterTable table = buildCharacterTable();
    return table.characters[code];
}

std::bitset<65536> cp932CharactersFromConverter() {
    std::bitset<65536> set;
    for (int code = 0; code < 65536; ++code)
        if (const char16_t c = cp932CharacterFromConverter(static_cast<std::uint16_t>(code)); c != kNoCharacter)
            set.set(c);
    return set;
}

namespace {

std::optional<QByteArray> encodeThroughConverter(QStringView text) {
    QStringEncoder encoder(kCodecName, kStateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError()) return std::nullopt;
    return bytes;
}

// The code the converter writes for each character (for a character with two codes, the converter's
// choice; for one that no code names, its substitute, such as 0x5C for U+00A5), kNoCode when it has none,
// or kUnknown until asked. Opening a converter for every line or file costs more than encoding it, so the
// characters that codes name are read from the converter in one pass, and any other when first met.
constexpr std::uint16_t kNoCode = 0xFFFF;       // 0xFF is no lead byte
constexpr std::uint16_t kUnknown = 0xFFFE;      // nor is 0xFF
constexpr std::uint16_t kUseConverter = 0xFFFD; // bytes that are not one code: the converter encodes the text
using CodeTable = std::array<std::atomic<std::uint16_t>, 65536>;

// The code of the one character text holds, from its bytes; kNoCode for anything else.
std::uint16_t singleCode(const QByteArray &bytes) {
    if (bytes.size() == 1 && !isCp932LeadByte(static_cast<unsigned char>(bytes[0])))
        return static_cast<unsigned char>(bytes[0]);
    if (bytes.size() == 2 && isCp932LeadByte(static_cast<unsigned char>(bytes[0])))
        return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8
                                          | static_cast<unsigned char>(bytes[1]));
    return kNoCode;
}

std::unique_ptr<CodeTable> buildCodeTable() {
    auto table = std::make_unique<CodeTable>();
    for (auto &code : *table) code.store(kUnknown, std::memory_order_relaxed);
    const std::bitset<65536> characters = cp932CharactersFromConverter();
    QString named;
    for (int c = 0; c < 65536; ++c)
        if (characters.test(static_cast<size_t>(c))) named.append(QChar(static_cast<char16_t>(c)));
    const auto bytes = encodeThroughConverter(named);
    if (!bytes) return table; // each character is then asked for when met
    std::vector<std::uint16_t> codes;
    codes.reserve(static_cast<size_t>(named.size()));
    for (qsizetype i = 0; i < bytes->size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes->at(i));
        if (isCp932LeadByte(b) && i + 1 < bytes->size())
            codes.push_back(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(bytes->at(++i))));
        else
            codes.push_back(b);
    }
    if (codes.size() != static_cast<size_t>(named.size())) return table;
    for (qsizetype i = 0; i < named.size(); ++i)
        (*table)[named[i].unicode()].store(codes[static_cast<size_t>(i)], std::memory_order_relaxed);
    return table;
}

std::uint16_t codeOf(QChar c) {
    static const std::unique_ptr<CodeTable> table = buildCodeTable();
    std::atomic<std::uint16_t> &entry = (*table)[c.unicode()];
    std::uint16_t code = entry.load(std::memory_order_relaxed);
    if (code == kUnknown) {
        const auto bytes = encodeThroughConverter(QStringView(&c, 1));
        code = !bytes ? kNoCode : singleCode(*bytes) != kNoCode ? singleCode(*bytes) : kUseConverter;
        entry.store(code, std::memory_order_relaxed);
    }
    return code;
}

} // namespace

// A code page 932 converter encodes each character by itself (it keeps no state between characters), so
// the text's bytes are those of its characters one after the other. Surrogates (characters beyond the
// first 65,536, which no code names) are left to the converter.
std::optional<QByteArray> encodeCp932(QStringView text) {
    QByteArray bytes(2 * text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const std::uint16_t code = c.isSurrogate() ? kUseConverter : codeOf(c);
        if (code == kUseConverter) return encodeThroughConverter(text);
        if (code == kNoCode) return std::nullopt;
        if (code > 0xFF) *out++ = static_cast<char>(code >> 8);
        *out++ = static_cast<char>(code & 0xFF);
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

} // namespace platform
