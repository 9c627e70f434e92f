#include "core/bank_file.h"

#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>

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
        while (p != end && static_cast<unsigned char>(*p - '0') <= 9) {
            value = value * 10 + (*p - '0');
            ++p;
            if (value > 65535) return -1; // also keeps huge numbers from overflowing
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

    // Each line is decoded into one reused buffer and split from there into fields of their exact size.
    std::vector<char16_t> buffer;
    qsizetype i = 0;
    const bool ok = forEachLine(image, [&](QByteArrayView line) {
        ++i;
        const size_t room = static_cast<size_t>(line.size() / 2 + 1);
        if (buffer.size() < room) buffer.resize(room);
        const qsizetype length = decodeLineInto(line, buffer.data());
        if (length < 0) return false;
        const QStringView text(buffer.data(), length);
        if (i == 1)
            state.TitleText = text.toString();
        else if (i == 2)
            state.HeaderLine2 = text.toString();
        else if (i == 3)
            state.HeaderLine3 = text.toString();
        else if (auto record = SplitRecord(text); record && isSoundQuestionId(record->MONDAI_ID))
            bank.push_back(std::move(*record));
        else
            return false;
        return true;
    });
    if (!ok) return false;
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
    std::array<QString, kRecordFieldCount> fields;
    qsizetype start = 0;
    for (int f = 0; f < kRecordFieldCount; ++f) {
        const qsizetype bar = line.indexOf(QLatin1Char('|'), start);
        if (bar < 0) return std::nullopt;
        fields[f] = line.sliced(start, bar - start).toString();
        start = bar + 1;
    }
    QuestionRecord record;
    const auto target = recordFields(record);
    for (int f = 0; f < kRecordFieldCount; ++f) *target[f] = std::move(fields[f]);
    return record;
}

} // namespace core
