#include "core/bank_file.h"

#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

namespace core {
namespace {

qsizetype countLines(QByteArrayView bytes) {
    qsizetype lines = 0;
    forEachLine(bytes, [&](QByteArrayView) {
        ++lines;
        return true;
    });
    return lines;
}

// A number of one to five digits at p followed by a non-digit (nearly every code of "data"), read from the
// eight bytes there at once: its value and its count of digits. A count of 0 when fewer than eight bytes are
// left or the digits are not like that: the digit loop reads those.
struct ShortNumber {
    std::uint32_t value = 0;
    int digits = 0;
};

ShortNumber shortNumber(const char *p, const char *end) {
    if (std::endian::native != std::endian::little || end - p < 8) return {};
    std::uint64_t x;
    std::memcpy(&x, p, sizeof x);
    // Bit 7 of a byte is set for a non-digit: one below '0' shows in the subtraction, one above '9' in the
    // addition. Digits neither carry nor borrow, so up to the first non-digit every byte is told exactly.
    const std::uint64_t nonDigits = ((x + 0x4646464646464646) | (x - 0x3030303030303030)) & 0x8080808080808080;
    const int digits = nonDigits == 0 ? 8 : std::countr_zero(nonDigits) / 8;
    if (digits == 0 || digits > 5) return {};
    // The digits moved to the top as an eight-digit number with leading zeros, then joined in pairs, fours
    // and eights (little-endian: the first byte is the highest digit).
    std::uint64_t v = x << (8 * (8 - digits));
    v = ((v & 0x0F0F0F0F0F0F0F0F) * 2561) >> 8;
    v = ((v & 0x00FF00FF00FF00FF) * 6553601) >> 16;
    v = ((v & 0x0000FFFF0000FFFF) * 42949672960001) >> 32;
    return {static_cast<std::uint32_t>(v), digits};
}

// Decodes one stored line into out, which has room for line.size() / 2 + 1 code units (each number is at
// least one digit and a space, and yields one character). The number of code units written, or -1 for a
// malformed line or a code that names no character.
qsizetype decodeLineInto(QByteArrayView line, char16_t *const out) {
    const char *p = line.data();
    const char *const end = p + line.size();
    if (p == end) return -1;
    char16_t *next = out;
    while (true) {
        // One number: optional "-", then digits, ended by a single space or the end of the line.
        const bool negative = *p == '-';
        if (negative) ++p;
        const char *const digits = p;
        std::int32_t value = 0;
        if (const ShortNumber number = shortNumber(p, end); number.digits > 0) {
            value = static_cast<std::int32_t>(number.value);
            if (value > 65535) return -1;
            p += number.digits;
        } else {
            while (p != end && static_cast<unsigned char>(*p - '0') <= 9) {
                value = value * 10 + (*p - '0');
                ++p;
                if (value > 65535) return -1; // also keeps huge numbers from overflowing
            }
        }
        if (p == digits) return -1;
        if (negative) {
            if (value > 32768) return -1;
            value = (65536 - value) & 0xFFFF; // "-0" is 0
        }
        const char16_t c = platform::cp932Character(static_cast<std::uint16_t>(value));
        if (c == platform::kNoCharacter) return -1;
        *next++ = c;
        if (p == end) break;
        if (*p != ' ') return -1;
        ++p;
        if (p == end) break; // one space after the last number is allowed
    }
    return next - out;
}

// The 13 fields of a record line; make turns a part of the line into a string.
template <typename Make> std::optional<QuestionRecord> splitRecord(QStringView line, Make make) {
    std::array<QString, kRecordFieldCount> fields;
    qsizetype start = 0;
    for (int f = 0; f < kRecordFieldCount; ++f) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'), start);
        if (bar < 0) return std::nullopt;
        fields[f] = make(line.sliced(start, bar - start));
        start = bar + 1;
    }
    QuestionRecord record;
    const auto target = recordFields(record);
    for (int f = 0; f < kRecordFieldCount; ++f) *target[f] = std::move(fields[f]);
    return record;
}

} // namespace

std::optional<QString> DecodeLine(QByteArrayView line) {
    QString text(line.size() / 2 + 1, Qt::Uninitialized);
    const qsizetype length = decodeLineInto(line, reinterpret_cast<char16_t *>(text.data()));
    if (length < 0) return std::nullopt;
    text.truncate(length);
    return text;
}

std::optional<QByteArray> EncodeLine(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    const auto bytes = platform::encodeCp932(text);
    if (!bytes) return std::nullopt;
    QByteArray out;
    out.reserve(bytes->size() * 4);
    for (qsizetype i = 0; i < bytes->size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes->at(i));
        int code = b;
        if (platform::isCp932LeadByte(b) && i + 1 < bytes->size()) {
            // Double-byte characters are stored as signed 16-bit numbers.
            code = static_cast<std::int16_t>((b << 8) | static_cast<unsigned char>(bytes->at(++i)));
        }
        if (!out.isEmpty()) out.append(' ');
        char digits[8]; // "-32768"
        const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
        out.append(digits, end - digits);
    }
    return out;
}

bool readBankImage(AppState &state, QByteArrayView image) {
    state.QuestionBank = Bank();
    const qsizetype lines = countLines(image);
    if (lines < 3) return false;

    // A record line holds at least 13 encoded "|" ("124 ", 4 bytes each), so a file of many short lines
    // cannot make this reserve more than a small multiple of its own size.
    std::vector<QuestionRecord> bank;
    bank.reserve(static_cast<size_t>(std::min(lines - 3, image.size() / (4 * kRecordFieldCount))));

    // Every line is decoded into one block that the state keeps, and the fields point into it, as those of
    // the cache do: 13 strings of their own for each of thousands of records cost more than the decoding.
    // Each number is at least one digit and a space and yields one character, so the block never needs more
    // than half the file and a character per line; the part never written is never touched.
    const auto room = static_cast<size_t>(image.size() / 2 + lines);
    std::shared_ptr<char16_t[]> storage(new char16_t[room]);
    char16_t *next = storage.get();
    const auto shared = [](QStringView part) { return QString::fromRawData(part.data(), part.size()); };
    qsizetype i = 0;
    const bool ok = forEachLine(image, [&](QByteArrayView line) {
        ++i;
        const qsizetype length = decodeLineInto(line, next);
        if (length < 0) return false;
        const QStringView text(next, length);
        next += length;
        if (i == 1)
            state.TitleText = text.toString();
        else if (i == 2)
            state.HeaderLine2 = text.toString();
        else if (i == 3)
            state.HeaderLine3 = text.toString();
        else if (auto record = splitRecord(text, shared); record && isSoundQuestionId(record->MONDAI_ID))
            bank.push_back(std::move(*record));
        else
            return false;
        return true;
    });
    if (!ok) return false;
    state.TextStorage.push_back(std::move(storage));
    state.QuestionBank = Bank(std::move(bank));
    return true;
}

bool BankImage::open(const QString &path) {
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (!QFileInfo(path).isFile()) return false;
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file_.size();
    if (const uchar *mapped = size > 0 ? file_.map(0, size) : nullptr) {
        bytes_ = QByteArrayView(mapped, size);
        return true;
    }
    copy_ = file_.readAll();
    bytes_ = copy_;
    return file_.error() == QFileDevice::NoError;
}

bool readBank(AppState &state) {
    BankImage image;
    const bool opened = image.open(state.filePath(state.BankFileName));
    return readBankImage(state, opened ? image.bytes() : QByteArrayView());
}

bool isSoundQuestionId(QStringView id) {
    return id.size() == kQuestionIdLength
           && std::none_of(id.begin(), id.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<QuestionRecord> SplitRecord(QStringView line) {
    return splitRecord(line, [](QStringView part) { return part.toString(); });
}

} // namespace core
