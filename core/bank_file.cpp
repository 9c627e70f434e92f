#include "core/bank_file.h"

#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace core {
namespace {

qsizetype countLines(QByteArrayView bytes) {
    qsizetype lines = 0;
    forEachLine(bytes, [&](QByteArrayView) { ++lines; return true; });
    return lines;
}

} // namespace

std::optional<QString> DecodeLine(QByteArrayView line) {
    const char *p = line.data();
    const char *const end = p + line.size();
    if (p == end) return std::nullopt;

    // Each number is at least one digit and a space, and yields one character.
    QString text(line.size() / 2 + 1, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    while (true) {
        // One number: optional "-", then digits, ended by a single space or the end of the line.
        const bool negative = *p == '-';
        if (negative) ++p;
        const char *const digits = p;
        std::int32_t value = 0;
        while (p != end && static_cast<unsigned char>(*p - '0') <= 9) {
            value = value * 10 + (*p - '0');
            ++p;
            if (value > 65535) return std::nullopt; // also keeps huge numbers from overflowing
        }
        if (p == digits) return std::nullopt;
        if (negative) {
            if (value > 32768) return std::nullopt;
            value = (65536 - value) & 0xFFFF; // "-0" is 0
        }
        const char16_t c = platform::cp932Character(static_cast<std::uint16_t>(value));
        if (c == platform::kNoCharacter) return std::nullopt;
        *out++ = c;
        if (p == end) break;
        if (*p != ' ') return std::nullopt;
        ++p;
        if (p == end) break; // one space after the last number is allowed
    }
    text.truncate(out - reinterpret_cast<char16_t *>(text.data()));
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
        out.append(QByteArray::number(code));
    }
    return out;
}

bool ReadBank(AppState &state, std::vector<QString> &decodedLines) {
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (!QFileInfo(state.filePath(state.BankFileName)).isFile()) return false;
    QFile file(state.filePath(state.BankFileName));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray image = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    file.close();

    const qsizetype lines = countLines(image);
    state.QuestionCount = lines - 3;
    // A record line holds at least 13 encoded "|" ("124", 51 bytes with their spaces): a file of more,
    // shorter lines cannot be read, and must not make the arrays below many times its own size.
    if (state.QuestionCount < 0 || state.QuestionCount > image.size() / 51) {
        state.QuestionCount = 0;
        return false;
    }
    decodedLines.assign(static_cast<size_t>(state.QuestionCount) + 1, QString());
    state.QuestionBank.assign(static_cast<size_t>(state.QuestionCount) + 1, QuestionRecord());

    bool ok = true;
    qsizetype i = 0;
    forEachLine(image, [&](QByteArrayView line) {
        ++i;
        auto text = DecodeLine(line);
        if (!text) {
            ok = false;
            return false;
        }
        if (i == 1) state.TitleText = std::move(*text);
        else if (i == 2) state.HeaderLine2 = std::move(*text);
        else if (i == 3) state.HeaderLine3 = std::move(*text);
        else decodedLines[static_cast<size_t>(i - 3)] = std::move(*text);
        return true;
    });
    if (!ok) {
        state.QuestionCount = 0;
        state.QuestionBank.assign(1, QuestionRecord());
    }
    return ok;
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
    record.MONDAI_ID = std::move(fields[0]);
    record.SYUTUDAI_NEN = std::move(fields[1]);
    record.GENRE = std::move(fields[2]);
    record.MONDAI = std::move(fields[3]);
    record.M_GAZO_FILE_NAME = std::move(fields[4]);
    record.KAISETSU = std::move(fields[5]);
    record.K_GAZO_FILE_NAME = std::move(fields[6]);
    for (int n = 1; n <= 5; ++n) record.SEIKAI[n] = std::move(fields[6 + n]);
    record.HANTEI_HOSHIKI = std::move(fields[12]);
    return record;
}

bool SplitRecords(AppState &state, const std::vector<QString> &decodedLines) {
    for (std::int64_t k = 1; k <= state.QuestionCount; ++k) {
        auto record = SplitRecord(decodedLines[static_cast<size_t>(k)]);
        if (!record || !isSoundQuestionId(record->MONDAI_ID)) return false;
        state.QuestionBank[static_cast<size_t>(k)] = std::move(*record);
    }
    return true;
}

} // namespace core
