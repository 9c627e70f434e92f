/*
 * Reads, checks and appends an answer log whose lines are TAB-separated verdict (V), unsure (U)
 * and seeded (S) records, each with a serial, a timestamp and a question id. parseAnswerLog turns
 * a file image into AnswerEntry records in file order. It counts the lines it skips by reason and
 * keeps the highest serial seen, so that new serials never repeat an old one. AnswerLog holds
 * those entries, may defer parsing until first use, and passes each new line to AnswerLogWriter,
 * which appends on the caller's thread and syncs on its own thread, retrying failed lines in
 * order. readAnswerLog prepares all this at start: it joins a side log written while the main log
 * was too large, seeds a missing log from the question history, then parses. clearAnswerLog moves
 * the file aside under a numbered name, and the remaining functions build the user-facing notices.
 */
#include "core/answer_log.h"

#include "core/app_state.h"
#include "core/bank_file.h"
#include "core/state_files.h"
#include "core/study_settings.h"
#include "platform/clock.h"
#include "platform/durable_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace core {

namespace {

// Written as the first line of every newly created log; it starts with '#', so the parser passes
// over it without counting it as skipped.
constexpr QByteArrayView kHeader = "# velk kaitolog 1: V/U/S lines of TAB-separated fields, see docs/answer-log.md\n";
constexpr std::int64_t kJulianDayOfEpoch = 2440588; // 1970-01-01

// Days since 1970-01-01 of a civil date (proleptic Gregorian), and back.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Counts the year from March, so a leap day falls at the end of the year. For the epoch day
    // itself: y becomes 1969, era 4, yoe 369, doy 306 (January is month 10 of a March year), doe
    // 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    // Floors the division for negative years, which plain integer division would round toward
    // zero.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March 1 gives (0 + 2) / 5 + 1 - 1 = 0, and January 1 gives (153
    // * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year, month, day;
};
// Inverse of daysFromCivil. Tracing z = 0: doe = 135080, yoe = (135080 - 92 + 3) / 365 = 369, doy
// = 306, mp = 10, which gives day 1 of month 1 and a year of 1969 + 1, the epoch again.
constexpr Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// month must be 1..12, because it indexes the table directly; parseDay checks the range before
// calling it. Century years are leap only when divisible by 400, so 1900 gets 28 days and 2000
// gets 29.
constexpr int daysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads exactly `width` digits.
bool digits(QByteArrayView text, qsizetype at, int width, int &value) {
    // Fails when the text is too short, and on the first non-digit; value may then hold a partial
    // number, and callers ignore it.
    if (at + width > text.size()) return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// A whole non-negative number of at most maxDigits digits, no sign, no leading zero (but "0").
std::optional<std::int64_t> number(QByteArrayView text, int maxDigits) {
    // The limit of 18 digits keeps value below 10^18, which is well inside int64, so the loop
    // cannot overflow. "", "007" and "+1" are all refused.
    if (text.isEmpty() || text.size() > maxDigits) return std::nullopt;
    if (text.size() > 1 && text[0] == '0') return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "yyyy-MM-dd"; the day since the epoch.
std::optional<std::int64_t> parseDay(QByteArrayView text) {
    int y = 0, mo = 0, d = 0;
    // Only the exact ten-byte form is accepted. Years before 1970 are refused, so a parsed day is
    // never negative, and DayCache can use -1 to mean empty.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    if (!digits(text, 0, 4, y) || !digits(text, 5, 2, mo) || !digits(text, 8, 2, d)) return std::nullopt;
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo)) return std::nullopt;
    return daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
}

// "yyyy-MM-ddTHH:mm:ss" and "Z" or "+HH:mm"/"-HH:mm": the time since the epoch and the offset.
// The date last read: the lines of a day share it.
struct DayCache {
    // Holds the first ten bytes of the last timestamp whose date parsed; a day of -1 means nothing
    // is cached yet.
    char text[10] = {};
    std::int64_t day = -1;
};

bool parseTime(QByteArrayView text, std::int64_t &time, std::int32_t &offset, DayCache *cache) {
    // 20 bytes for the "Z" form and 25 for the "+HH:mm" form; any other length is refused before
    // any byte is indexed.
    if (text.size() != 20 && text.size() != 25) return false;
    std::optional<std::int64_t> day;
    // The length check above guarantees at least ten bytes, so the comparison stays inside the
    // text.
    if (cache && cache->day >= 0 && std::memcmp(cache->text, text.data(), 10) == 0) {
        day = cache->day;
    } else {
        day = parseDay(text.first(10));
        // Only a date that parsed is cached, so a bad date is parsed again on each line that
        // carries it.
        if (cache && day) {
            std::memcpy(cache->text, text.data(), 10);
            cache->day = *day;
        }
    }
    int h = 0, mi = 0, s = 0;
    if (!day || text[10] != 'T' || text[13] != ':' || text[16] != ':') return false;
    if (!digits(text, 11, 2, h) || !digits(text, 14, 2, mi) || !digits(text, 17, 2, s)) return false;
    // Second 60 is refused, so a leap second makes the line unreadable.
    if (h > 23 || mi > 59 || s > 59) return false;
    offset = 0;
    if (text.size() == 20) {
        if (text[19] != 'Z') return false;
    } else {
        int oh = 0, om = 0;
        const char sign = text[19];
        if ((sign != '+' && sign != '-') || text[22] != ':') return false;
        // Offsets up to 18 hours are accepted; the sign is applied after the minutes are added.
        if (!digits(text, 20, 2, oh) || !digits(text, 23, 2, om) || oh > 18 || om > 59) return false;
        offset = (oh * 3600 + om * 60) * (sign == '-' ? -1 : 1);
    }
    // Subtracting the offset gives UTC: "…T09:00:00+09:00" gives day * 86400 + 32400 - 32400,
    // midnight UTC of that date.
    time = *day * 86400 + h * 3600 + mi * 60 + s - offset;
    return true;
}

void appendDay(QByteArray &out, std::int64_t epochDay) {
    const Civil c = civilFromDays(epochDay);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    out.append(text);
}

void appendTime(QByteArray &out, std::int64_t time, std::int32_t offset) {
    const std::int64_t local = time + offset;
    // Floor division, so a negative local time maps to the previous day: local = -1 gives day -1
    // and second 86399, that is 23:59:59.
    const std::int64_t day = local >= 0 ? local / 86400 : (local - 86399) / 86400;
    const std::int64_t second = local - day * 86400;
    appendDay(out, day);
    char text[40];
    std::snprintf(text, sizeof text, "T%02d:%02d:%02d", static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    out.append(text);
    // A zero offset is always written as "Z", so a line read with "+00:00" comes back as "Z" when
    // rewritten.
    if (offset == 0) {
        out.append('Z');
        return;
    }
    // The offset in whole minutes, with any leftover seconds dropped: -19800 gives 330 minutes,
    // written "-05:30".
    const int magnitude = std::abs(offset) / 60;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    out.append(text);
}

// The marked choices: distinct digits 1..6, ascending, separated by commas.
bool soundAnswer(QByteArrayView text) {
    // A sound answer has odd length, digits at even positions and commas at odd ones: "1,3,5"
    // passes, while "1," and ",1" fail.
    if (text.isEmpty() || text.size() % 2 == 0) return false;
    // Starting from '0' and requiring each digit to be strictly above the last gives ascending,
    // distinct choices: "2,2" and "3,1" fail.
    char previous = '0';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i % 2 == 1) {
            if (c != ',') return false;
        } else {
            if (c < '1' || c > '6' || c <= previous) return false;
            previous = c;
        }
    }
    return true;
}

std::optional<bool> flag(QByteArrayView text) {
    // Only the single bytes "0" and "1" are accepted.
    if (text.size() != 1 || (text[0] != '0' && text[0] != '1')) return std::nullopt;
    return text[0] == '1';
}

// The first c at or after `from`, -1 when there is none: memchr without the general search's set-up, which
// a line's nine searches would feel.
qsizetype find(QByteArrayView text, char c, qsizetype from) {
    // from may equal the size, as it does just after a final newline; that case returns -1 rather
    // than searching an empty range.
    if (from >= text.size()) return -1;
    const void *at = std::memchr(text.data() + from, c, static_cast<size_t>(text.size() - from));
    return at ? static_cast<const char *>(at) - text.data() : -1;
}

bool same(QByteArrayView a, const char *b, qsizetype size) {
    return a.size() == size && std::memcmp(a.data(), b, static_cast<size_t>(size)) == 0;
}

// Splits at TAB into at most N fields; the count of fields found (N + 1 when there are more).
template <std::size_t N> qsizetype splitFields(QByteArrayView line, std::array<QByteArrayView, N> &fields) {
    qsizetype count = 0;
    qsizetype start = 0;
    while (true) {
        const qsizetype tab = find(line, '\t', start);
        const qsizetype end = tab < 0 ? line.size() : tab;
        // Checked before storing, so the array is never written past N; a count of N + 1 tells
        // callers the line has too many fields.
        if (count == static_cast<qsizetype>(N)) return count + 1;
        fields[static_cast<std::size_t>(count++)] = line.sliced(start, end - start);
        if (tab < 0) return count;
        start = tab + 1;
    }
}

std::int32_t localOffsetAt(std::int64_t time) {
    // For this overload QDateTime uses local time, so the result is the system zone's UTC offset
    // at that instant, with daylight saving applied.
    return QDateTime::fromSecsSinceEpoch(time).offsetFromUtc();
}

std::int64_t nowSeconds() {
    const qint64 ns = platform::clock().wallNanoseconds();
    // Floor division, so a wall clock before the epoch rounds down instead of toward zero.
    return ns >= 0 ? ns / 1'000'000'000 : (ns - 999'999'999) / 1'000'000'000;
}

std::int64_t julianDayOfLocal(std::int64_t time, std::int32_t offset) {
    const std::int64_t local = time + offset;
    // The local calendar day as a Julian day number, the numbering that QDate::fromJulianDay
    // reads: local times on the epoch day give 2440588.
    return (local >= 0 ? local / 86400 : (local - 86399) / 86400) + kJulianDayOfEpoch;
}

// The serial at the start of a line that could not be read, so that no new serial repeats it.
std::int64_t leadingSerial(QByteArrayView line) {
    std::array<QByteArrayView, 3> fields;
    // Fewer than two fields, or a serial that does not parse, gives 0, which never raises
    // lastSerial because real serials are at least 1.
    if (splitFields(line, fields) < 2) return 0;
    return number(fields[1], 18).value_or(0);
}

QString fileMegabytes(qint64 bytes) {
    // Rounded to whole megabytes: 5242880 bytes gives "5".
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', 0);
}

} // namespace

// Gives the names that runKindFromName reads back from the last field of a verdict line; the
// return after the switch only covers a value outside the enum.
QByteArray runKindName(RunKind kind) {
    switch (kind) {
    case RunKind::Drill:
        return QByteArrayLiteral("drill");
    case RunKind::Review:
        return QByteArrayLiteral("review");
    case RunKind::Mock:
        return QByteArrayLiteral("mock");
    }
    return QByteArrayLiteral("drill");
}

std::optional<RunKind> runKindFromName(QByteArrayView name) {
    if (same(name, "drill", 5)) return RunKind::Drill;
    if (same(name, "review", 6)) return RunKind::Review;
    if (same(name, "mock", 4)) return RunKind::Mock;
    return std::nullopt;
}

namespace {

// A line split and checked, its question id as written (not yet checked).
struct RawLine {
    // The views point into the line given to parseRaw, so they are valid only while those bytes
    // live.
    LogLine::Type type = LogLine::Type::Verdict;
    std::int64_t serial = 0;
    std::int64_t time = 0;
    std::int32_t offset = 0;
    QByteArrayView id;
    QByteArrayView answer;
    bool right = false;
    std::int32_t seconds = 0;
    RunKind kind = RunKind::Drill;
    bool unsure = false;
    std::int64_t dueDay = 0; // since the epoch
};

// Eight slots fit the longest line type (V). Nine or more fields return 9, which every count check
// below refuses.
std::optional<RawLine> parseRaw(QByteArrayView line, DayCache *days = nullptr) {
    std::array<QByteArrayView, 8> f;
    const qsizetype count = splitFields(line, f);
    // At least five fields and a one-byte type field; each type then checks its exact field count.
    if (count < 5 || f[0].size() != 1) return std::nullopt;
    RawLine parsed;
    const char type = f[0][0];
    if (type != 'V' && type != 'U' && type != 'S') return std::nullopt;
    // LogLine::Type's values are the letters themselves; logLineText writes them back with a plain
    // char cast.
    parsed.type = static_cast<LogLine::Type>(type);
    const auto serial = number(f[1], 18);
    // Serial 0 is refused, so 0 can stand for "no serial" in leadingSerial and lastSerial.
    if (!serial || *serial == 0) return std::nullopt;
    parsed.serial = *serial;
    if (!parseTime(f[2], parsed.time, parsed.offset, days)) return std::nullopt;
    if (f[3].isEmpty()) return std::nullopt;
    parsed.id = f[3];
    switch (parsed.type) {
    case LogLine::Type::Verdict: {
        if (count != 8 || !soundAnswer(f[4])) return std::nullopt;
        const auto right = flag(f[5]);
        // Up to nine digits, the same bound appendVerdict clamps to, so anything written can be
        // read back.
        const auto seconds = number(f[6], 9);
        const auto kind = runKindFromName(f[7]);
        if (!right || !seconds || !kind) return std::nullopt;
        parsed.answer = f[4];
        parsed.right = *right;
        parsed.seconds = static_cast<std::int32_t>(*seconds);
        parsed.kind = *kind;
        return parsed;
    }
    case LogLine::Type::Unsure: {
        const auto unsure = flag(f[4]);
        if (count != 5 || !unsure) return std::nullopt;
        parsed.unsure = *unsure;
        return parsed;
    }
    case LogLine::Type::Seeded: {
        if (count != 6) return std::nullopt;
        const auto right = flag(f[4]);
        const auto due = parseDay(f[5]);
        if (!right || !due) return std::nullopt;
        parsed.right = *right;
        parsed.dueDay = *due;
        return parsed;
    }
    }
    // Not reached once the type letter has been checked above.
    return std::nullopt;
}

// The id as a question id: UTF-8, seven characters, no control character.
std::optional<QString> soundId(QByteArrayView id) {
    if (!id.isValidUtf8()) return std::nullopt;
    QString text = QString::fromUtf8(id);
    if (!isSoundQuestionId(text)) return std::nullopt;
    return text;
}

// Question ids as written, checked and looked up in the bank once each: the bank index, 0 for an id the
// bank does not hold, -1 for one that is no question id.
class IdLookup {
public:
    explicit IdLookup(const Bank &bank) : bank_(bank) {}
    std::int64_t index(QByteArrayView id) {
        // Ids of at most seven bytes (the usual seven digits) are looked up as one number: the bytes, and
        // the length in the top byte.
        if (id.size() <= 7) {
            // Seven bytes fill the low 56 bits, and the length in the top byte keeps "12" apart
            // from "12" followed by a zero byte, which would pack the same low bits.
            quint64 packed = static_cast<quint64>(id.size()) << 56;
            for (qsizetype i = 0; i < id.size(); ++i)
                packed |= static_cast<quint64>(static_cast<unsigned char>(id[i])) << (8 * i);
            const auto found = short_.constFind(packed);
            if (found != short_.constEnd()) return *found;
            const auto text = soundId(id);
            const std::int64_t index = text ? bank_.indexOf(*text) : -1;
            // Failures (-1) and ids absent from the bank (0) are cached too, so an id repeated on
            // many lines is checked once.
            short_.insert(packed, index);
            return index;
        }
        // fromRawData makes a lookup key without copying; the insert below stores an owning copy
        // so the hash never points into the image.
        const QByteArray key = QByteArray::fromRawData(id.data(), id.size());
        const auto found = known_.constFind(key);
        if (found != known_.constEnd()) return *found;
        const auto text = soundId(id);
        const std::int64_t index = text ? bank_.indexOf(*text) : -1;
        known_.insert(QByteArray(id.data(), id.size()), index);
        return index;
    }

private:
    const Bank &bank_;
    QHash<QByteArray, std::int64_t> known_;
    QHash<quint64, std::int64_t> short_;
};

} // namespace

// Checks the id's form but not whether the bank holds it. Latin-1 decoding is exact here because
// soundAnswer allowed only digits and commas.
std::optional<LogLine> parseLogLine(QByteArrayView line) {
    const auto raw = parseRaw(line);
    if (!raw) return std::nullopt;
    const auto id = soundId(raw->id);
    if (!id) return std::nullopt;
    LogLine parsed;
    parsed.type = raw->type;
    parsed.serial = raw->serial;
    parsed.time = raw->time;
    parsed.offset = raw->offset;
    parsed.questionId = *id;
    parsed.answer = QString::fromLatin1(raw->answer);
    parsed.right = raw->right;
    parsed.seconds = raw->seconds;
    parsed.kind = raw->kind;
    parsed.unsure = raw->unsure;
    // dueDay is kept in days since the epoch and is converted to a QDate through the Julian day
    // number.
    if (raw->type == LogLine::Type::Seeded) parsed.dueDay = QDate::fromJulianDay(raw->dueDay + kJulianDayOfEpoch);
    return parsed;
}

// Produces the form parseLogLine reads, ending in a newline; the due day goes back from a Julian
// day to days since the epoch.
QByteArray logLineText(const LogLine &line) {
    QByteArray out;
    out.reserve(96);
    out.append(static_cast<char>(line.type)).append('\t');
    out.append(QByteArray::number(line.serial)).append('\t');
    appendTime(out, line.time, line.offset);
    out.append('\t').append(line.questionId.toUtf8()).append('\t');
    switch (line.type) {
    case LogLine::Type::Verdict:
        out.append(line.answer.toLatin1()).append('\t').append(line.right ? '1' : '0').append('\t');
        out.append(QByteArray::number(line.seconds)).append('\t').append(runKindName(line.kind));
        break;
    case LogLine::Type::Unsure:
        out.append(line.unsure ? '1' : '0');
        break;
    case LogLine::Type::Seeded:
        out.append(line.right ? '1' : '0').append('\t');
        appendDay(out, line.dueDay.toJulianDay() - kJulianDayOfEpoch);
        break;
    }
    out.append('\n');
    return out;
}

// Lines are taken in order, with nowSeconds as the cutoff for future lines. Verdict and seeded
// lines become entries; unsure lines amend an earlier entry. Every refused line is counted under
// one SkipReason.
ParsedLog parseAnswerLog(QByteArrayView image, const Bank &bank, std::int64_t nowSeconds) {
    ParsedLog log;
    // A rough guess of one entry per 64 bytes of image.
    log.entries.reserve(static_cast<std::size_t>(image.size() / 64));
    IdLookup ids(bank);
    DayCache days;
    // Serials grow line by line in a log that only velk wrote: a verdict is then found by a binary search,
    // and a repeated serial is one not above the last. Anything else falls back to a set.
    bool ascending = true;
    QHash<std::int64_t, std::size_t> bySerial;
    const auto indexBySerial = [&] {
        // Built once, on the first need; from then on each new entry is added to it below, so it
        // stays complete.
        if (!bySerial.isEmpty() || log.entries.empty()) return;
        bySerial.reserve(static_cast<qsizetype>(log.entries.size()));
        for (std::size_t i = 0; i < log.entries.size(); ++i) bySerial.insert(log.entries[i].serial, i);
    };
    const auto verdictOf = [&](std::int64_t serial) -> AnswerEntry * {
        if (ascending) {
            // Valid only while entries are sorted by serial, which ascending guarantees.
            const auto at = std::lower_bound(log.entries.begin(), log.entries.end(), serial,
                                             [](const AnswerEntry &e, std::int64_t s) { return e.serial < s; });
            return at != log.entries.end() && at->serial == serial ? &*at : nullptr;
        }
        indexBySerial();
        const auto at = bySerial.constFind(serial);
        return at == bySerial.constEnd() ? nullptr : &log.entries[*at];
    };
    // A skipped line's serial still counts toward lastSerial, so a new verdict cannot reuse it.
    const auto skip = [&](SkipReason reason, QByteArrayView line) {
        ++log.skipped[static_cast<std::size_t>(reason)];
        log.lastSerial = std::max(log.lastSerial, leadingSerial(line));
    };

    qsizetype start = 0;
    while (start < image.size()) {
        qsizetype end = find(image, '\n', start);
        // A last line with no newline was cut off mid-write. It is counted, it ends the loop, and
        // tornEnd makes the writer start with a newline.
        const bool torn = end < 0;
        if (torn) end = image.size();
        QByteArrayView line = image.sliced(start, end - start);
        start = end + 1;
        // Lines ending in CRLF are read as if they ended in LF.
        if (line.endsWith('\r')) line.chop(1);
        if (torn) {
            log.tornEnd = true;
            skip(SkipReason::Torn, line);
            break;
        }
        // Empty lines and '#' lines, the header among them, are not counted as skipped.
        if (line.isEmpty() || line[0] == '#') continue;
        const auto parsed = parseRaw(line, &days);
        // -1 covers both a line that failed to parse and a malformed id; 0, an id the bank lacks,
        // is handled after the serial is counted.
        const std::int64_t question = parsed ? ids.index(parsed->id) : -1;
        if (question < 0) {
            skip(SkipReason::Unreadable, line);
            continue;
        }
        if (parsed->time > nowSeconds) {
            skip(SkipReason::Future, line);
            continue;
        }
        // An unsure line reuses its verdict's serial, so it leaves lastSerial alone. Since only
        // earlier lines are searched, an unsure line that comes before its verdict counts as an
        // orphan.
        if (parsed->type == LogLine::Type::Unsure) {
            // It amends the verdict of its serial, which must be of the same question.
            AnswerEntry *verdict = verdictOf(parsed->serial);
            if (!verdict || verdict->seeded || verdict->question != question) {
                ++log.skipped[static_cast<std::size_t>(SkipReason::Orphan)];
                continue;
            }
            // When several unsure lines amend one verdict, the last one read wins.
            verdict->unsure = parsed->unsure;
            continue;
        }
        // Counted before the bank check, so lines about questions that have left the bank still
        // reserve their serials.
        log.lastSerial = std::max(log.lastSerial, parsed->serial);
        if (question == 0) {
            ++log.skipped[static_cast<std::size_t>(SkipReason::UnknownQuestion)];
            continue;
        }
        // A serial not above the last is a duplicate when an entry already has it, and the first
        // copy is kept. Otherwise it is out of order: serials 5, 9, 7 switch to the hash built
        // from 5 and 9, and 7 is then added to it.
        if (!log.entries.empty() && parsed->serial <= log.entries.back().serial) {
            if (verdictOf(parsed->serial)) {
                ++log.skipped[static_cast<std::size_t>(SkipReason::Duplicate)];
                continue;
            }
            ascending = false;
            indexBySerial();
        }
        AnswerEntry entry;
        entry.serial = parsed->serial;
        entry.time = parsed->time;
        // The day uses the offset written on the line, not the reader's zone, so a verdict keeps
        // the calendar day it was given on.
        entry.day = static_cast<std::int32_t>(julianDayOfLocal(parsed->time, parsed->offset));
        entry.question = static_cast<std::int32_t>(question);
        entry.right = parsed->right;
        if (parsed->type == LogLine::Type::Verdict) {
            entry.seconds = parsed->seconds;
            entry.kind = parsed->kind;
        } else {
            entry.seeded = true;
            entry.seededDueDay = static_cast<std::int32_t>(parsed->dueDay + kJulianDayOfEpoch);
        }
        log.entries.push_back(entry);
        if (!bySerial.isEmpty()) bySerial.insert(entry.serial, log.entries.size() - 1);
    }
    return log;
}

// ---------------------------------------------------------------------------------------------------------
// The writer. A line is written to the file at once, on the caller's thread (into the system's cache, which
// a killed program does not lose: microseconds); the sync to the disk, which may take long, is the writer
// thread's. A line that cannot be written waits in order, and the thread tries it again.

class AnswerLogWriter {
public:
    // The thread starts in the body, after every member has been initialised, since run() reads
    // them at once.
    AnswerLogWriter(QString path, bool endLineFirst) : path_(std::move(path)), endLineFirst_(endLineFirst) {
        thread_ = std::thread([this] { run(); });
    }
    // After stop_ is set, run() makes one more pass: it tries pending lines, syncs, and returns.
    // The fd is closed only after join, when the thread can no longer touch it.
    ~AnswerLogWriter() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    void add(QByteArray line) {
        {
            std::lock_guard lock(mutex_);
            // A line is written directly only when nothing is queued, which keeps lines in order;
            // the mutex keeps this write and the thread's writes from interleaving.
            if (pending_.empty() && writeLine(line))
                syncDue_ = true;
            else
                pending_.push_back(std::move(line));
        }
        wake_.notify_all();
    }

    bool flush() {
        std::unique_lock lock(mutex_);
        wake_.notify_all();
        // Waits until every line is written and synced, including a sync in progress, or until the
        // writer is failing. The result is true only if nothing is left unwritten and no failure
        // is current.
        idle_.wait(lock, [this] { return (pending_.empty() && !syncDue_ && !syncing_) || failing_; });
        return pending_.empty() && !failing_;
    }

    void onFailure(std::function<void(const QString &)> report) {
        std::lock_guard lock(mutex_);
        // The report is later called on the application's thread through a queued call, not on the
        // writer thread.
        report_ = std::move(report);
    }
    QString lastFailure() const {
        std::lock_guard lock(mutex_);
        return lastFailure_;
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        while (true) {
            // While failing_ is set, queued lines alone do not wake the thread, so retries happen
            // every five seconds or on stop.
            const auto ready = [this] { return stop_ || syncDue_ || (!pending_.empty() && !failing_); };
            // A line that failed is tried again after a pause, and at the end.
            if (failing_)
                wake_.wait_for(lock, std::chrono::seconds(5), ready);
            else
                wake_.wait(lock, ready);
            // Lines are written in order, stopping at the first that fails, so a later line never
            // overtakes an earlier one.
            while (!pending_.empty() && writeLine(pending_.front())) {
                pending_.pop_front();
                syncDue_ = true;
            }
            bool ok = pending_.empty();
            if (syncDue_ && fd_ >= 0) {
                syncDue_ = false;
                syncing_ = true;
                // The sync runs on a duplicate outside the lock, so add() can keep writing, or can
                // close and reopen fd_, during a slow fdatasync. syncing_ makes flush() wait for
                // it.
                const int fd = ::dup(fd_);
                const bool syncFolder = std::exchange(folderSyncDue_, false);
                lock.unlock();
                const bool synced = fd >= 0 && ::fdatasync(fd) == 0;
                if (fd >= 0) ::close(fd);
                // The folder is synced only after a file was created, so that the new directory
                // entry reaches the disk as well.
                if (synced && syncFolder) platform::syncFolder(QFileInfo(path_).path());
                lock.lock();
                syncing_ = false;
                ok = ok && synced;
            }
            if (ok) {
                failing_ = false;
            } else if (!failing_) {
                failing_ = true;
                lastFailure_ = failureMessage();
                if (report_) {
                    // Copied, so the callback runs on the application's thread without the lock.
                    // With no application instance, lastFailure_ is still set but nothing is
                    // reported.
                    auto report = report_;
                    const QString message = lastFailure_;
                    if (QCoreApplication *app = QCoreApplication::instance())
                        QMetaObject::invokeMethod(
                            app, [report, message] { report(message); }, Qt::QueuedConnection);
                }
            }
            // Woken on every pass, so flush() rechecks its condition after each write or sync.
            idle_.notify_all();
            if (stop_ && !syncDue_) return;
        }
    }

    // Appends one line (under the lock); false, and the file closed, when it could not be written whole.
    bool writeLine(QByteArrayView line) {
        // Opened lazily, on the first line. Existence is checked before the open, so the header
        // goes only into a file this call creates. O_APPEND puts each write at the current end.
        if (fd_ < 0) {
            const bool created = !QFileInfo::exists(path_);
            fd_ = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
            if (fd_ < 0) return false;
            if (created) {
                folderSyncDue_ = true;
                if (!writeAll(kHeader)) return false;
            }
        }
        // Cleared only after the newline is written, so a failed attempt retries it before the
        // next line.
        if (endLineFirst_) {
            if (!writeAll("\n")) return false;
            endLineFirst_ = false;
        }
        return writeAll(line);
    }

    bool writeAll(QByteArrayView bytes) {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
            // A write interrupted by a signal is retried rather than treated as failed.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // Part of it may be in the file: the next attempt ends that line first, in a file opened anew.
                endLineFirst_ = endLineFirst_ || done > 0;
                ::close(fd_);
                fd_ = -1;
                return false;
            }
            done += n;
        }
        return true;
    }

    QString failureMessage() const {
        // Names the log file, says the answer is held and will be written once possible, and asks
        // the user to check free space and write permission.
        return QStringLiteral("解答ログ「%1」に書き込めませんでした。\n"
                              "この解答は velk が覚えていて、書き込めるようになりしだい書き込みます。\n"
                              "保存先のフォルダーの空き容量と書き込み権限を確認してください。")
            .arg(QFileInfo(path_).fileName());
    }

    const QString path_;
    int fd_ = -1;
    // Set when the file may end in a partial line, from a torn read or a partial write, so the
    // next line is preceded by a newline.
    bool endLineFirst_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    // Lines not yet in the file, oldest first; only the front is ever retried.
    std::deque<QByteArray> pending_;
    bool stop_ = false;
    // Set after each successful write and cleared when the thread takes the sync on.
    bool syncDue_ = false;
    bool syncing_ = false;
    bool folderSyncDue_ = false;
    bool failing_ = false;
    QString lastFailure_;
    std::function<void(const QString &)> report_;
    std::thread thread_;
};

// ---------------------------------------------------------------------------------------------------------

// A log's bytes kept by readAnswerLog until its lines are parsed.
struct AnswerLog::PendingRead {
    // The bank is held by pointer and must outlive the pending read.
    QByteArray bytes;
    const Bank *bank = nullptr;
    std::int64_t now = 0; // the time of the read: a line dated after it is skipped, as at once
    QString path;         // where verdicts go
};

// Defined here, where PendingRead and AnswerLogWriter are complete, as the unique_ptr members
// require.
AnswerLog::AnswerLog() = default;
AnswerLog::~AnswerLog() = default;
AnswerLog::AnswerLog(AnswerLog &&) noexcept = default;
AnswerLog &AnswerLog::operator=(AnswerLog &&) noexcept = default;

void AnswerLog::parsePending() const {
    // Moving pending_ out first leaves it empty, so this parse runs only once.
    const std::unique_ptr<PendingRead> read = std::move(pending_);
    ParsedLog parsed = parseAnswerLog(read->bytes, *read->bank, read->now);
    entries_ = std::move(parsed.entries);
    skipped_ = parsed.skipped;
    lastSerial_ = parsed.lastSerial;
    // The writer starts only after the parse, since tornEnd decides whether it begins with a
    // newline.
    writer_ = std::make_unique<AnswerLogWriter>(read->path, parsed.tornEnd);
    if (failureHandler_) writer_->onFailure(failureHandler_);
}

int AnswerLog::skippedTotal() const {
    finishReading();
    int total = 0;
    for (const int n : skipped_) total += n;
    return total;
}

std::optional<QDate> AnswerLog::firstRealDay() const {
    finishReading();
    for (const AnswerEntry &entry : entries_)
        if (entry.seeded) return entry.date().addDays(1);
    return std::nullopt;
}

const AnswerEntry *AnswerLog::entry(std::int64_t serial) const {
    // Searches newest first, because the serial is usually that of the verdict just given.
    finishReading();
    // 迷った amends the verdict just given: search from the newest.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if (it->serial == serial) return &*it;
    return nullptr;
}

std::int64_t AnswerLog::appendVerdict(std::int32_t question, const QString &questionId, const QString &answer,
                                      bool right, std::int32_t seconds, RunKind kind) {
    // Its serial follows the log's, and its line a torn last one.
    finishReading();
    const qint64 wall = platform::clock().wallNanoseconds();
    LogLine line;
    line.type = LogLine::Type::Verdict;
    line.time = nowSeconds();
    line.offset = localOffsetAt(line.time);
    // The larger of the next serial and the wall clock in milliseconds: with lastSerial_ 1000 and
    // a wall clock of 900 ms, the serial is 1001. Serials keep growing even when the clock steps
    // back.
    line.serial = std::max<std::int64_t>(lastSerial_ + 1, wall / 1'000'000);
    line.questionId = questionId;
    line.answer = answer;
    line.right = right;
    // Clamped to the nine digits the parser accepts.
    line.seconds = std::clamp<std::int32_t>(seconds, 0, 999'999'999);
    line.kind = kind;
    lastSerial_ = line.serial;

    AnswerEntry entry;
    entry.serial = line.serial;
    entry.time = line.time;
    entry.day = static_cast<std::int32_t>(julianDayOfLocal(line.time, line.offset));
    entry.question = question;
    entry.seconds = line.seconds;
    entry.kind = kind;
    entry.right = right;
    entries_.push_back(entry);
    // Records this session's verdicts; markUnsure accepts only these serials.
    sessionIds_.insert(line.serial, questionId);
    // The entry is already in entries_; the line reaches the file through the writer and may still
    // be queued.
    write(logLineText(line));
    return line.serial;
}

bool AnswerLog::markUnsure(std::int64_t serial, bool unsure) {
    finishReading();
    const auto id = sessionIds_.constFind(serial);
    // Only verdicts given since the last read or clear can be marked; any other serial returns
    // false and writes nothing.
    if (id == sessionIds_.constEnd()) return false;
    auto it =
        std::find_if(entries_.rbegin(), entries_.rend(), [&](const AnswerEntry &e) { return e.serial == serial; });
    if (it == entries_.rend()) return false;
    it->unsure = unsure;
    LogLine line;
    line.type = LogLine::Type::Unsure;
    line.serial = serial;
    // Never before the verdict it amends, whatever the wall clock did since.
    line.time = std::max(nowSeconds(), it->time);
    line.offset = localOffsetAt(line.time);
    // The verdict's id is written back, so the parser's same-question check passes on the next
    // read.
    line.questionId = *id;
    line.unsure = unsure;
    write(logLineText(line));
    return true;
}

void AnswerLog::clearEntries() {
    // lastSerial_ is kept, so serials keep growing after a clear.
    pending_.reset();
    entries_.clear();
    skipped_ = {};
    sessionIds_.clear();
}

bool AnswerLog::flush() {
    // True when no writer exists, since there is then nothing to write.
    return !writer_ || writer_->flush();
}

void AnswerLog::setFailureHandler(std::function<void(const QString &)> handler) {
    failureHandler_ = std::move(handler);
    if (writer_) writer_->onFailure(failureHandler_);
}

QString AnswerLog::lastFailure() const {
    return writer_ ? writer_->lastFailure() : QString();
}

void AnswerLog::startWriting(const QString &path, const QString &name, bool endLineFirst) {
    // The old writer is reset first, so it drains and joins before a new one opens the file.
    writer_.reset();
    writingTo_ = name;
    writer_ = std::make_unique<AnswerLogWriter>(path, endLineFirst);
    if (failureHandler_) writer_->onFailure(failureHandler_);
}

void AnswerLog::write(QByteArray line) {
    // A line given while no writer exists is dropped.
    if (writer_) writer_->add(std::move(line));
}

} // namespace core

namespace core {
namespace {

// Appends bytes and syncs them; false when any step failed.
bool appendDurably(const QString &path, QByteArrayView bytes) {
    // Without O_CREAT, this fails when the file is missing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return false;
    qsizetype done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += n;
    }
    // Syncs even after a failed write; ok is then false either way, and part of the bytes may
    // already be in the file.
    if (::fdatasync(fd) != 0) ok = false;
    ::close(fd);
    return ok;
}

// The fresh log written while "kaitolog" was too large goes back onto its end once "kaitolog" can be read
// again (or takes its name when it is gone). Joined twice, its verdicts repeat their serials and are read
// once; a copy already at the end is not appended again.
void joinFreshLog(AppState &state, QByteArray &bytes, bool exists) {
    const QString freshPath = state.filePath(freshAnswerLogName(state));
    if (!QFileInfo(freshPath).isFile()) return;
    const auto fresh = readRegularFile(freshPath);
    if (!fresh) return;
    const QString path = state.filePath(state.AnswerLogFileName);
    // With no main log, the fresh log is renamed into its place; the bytes are adopted only if the
    // rename succeeded.
    if (!exists) {
        if (platform::replaceFile(freshPath, path)) bytes = *fresh;
        return;
    }
    // An earlier join that appended but did not remove the fresh log leaves it at the end already,
    // so it is not appended twice.
    if (!bytes.endsWith(*fresh)) {
        QByteArray tail;
        // Ends a torn last line first, so the first fresh line starts a line of its own.
        if (!bytes.isEmpty() && !bytes.endsWith('\n')) tail.append('\n');
        tail.append(*fresh);
        // On failure, the fresh log is left in place for the next start.
        if (!appendDurably(path, tail)) return;
        bytes.append(tail);
    }
    // Removed only after the durable append, and the folder is synced so the removal persists too.
    QFile::remove(freshPath);
    platform::syncFolder(QFileInfo(path).path());
}

bool answeredInHistory(const AppState &state) {
    const auto records = state.QuestionHistory.records();
    return std::any_of(records.begin(), records.end(), [&](const HistoryRecord &r) {
        // Counts only answered records whose question the bank still holds; indexOf gives 0 for an
        // id it lacks.
        return r.Result != AnswerResult::NotReached && state.QuestionBank.indexOf(r.QuestionId) != 0;
    });
}

} // namespace

QString freshAnswerLogName(const AppState &state) {
    // The side log sits next to the main log, under the main log's name plus ".new".
    return state.AnswerLogFileName + QStringLiteral(".new");
}

QByteArray seededLines(const AppState &state, QDate upgradeDay, std::int64_t firstSerial) {
    // The last answer of each question, the newest record winning.
    QHash<QString, bool> last;
    for (const HistoryRecord &record : state.QuestionHistory.records()) {
        if (record.Result == AnswerResult::Correct)
            last.insert(record.QuestionId, true);
        else if (record.Result == AnswerResult::Wrong)
            last.insert(record.QuestionId, false);
    }
    // All seeded lines share the local noon of the day before upgradeDay as their time, and that
    // zone's offset.
    const QDateTime noon(upgradeDay.addDays(-1), QTime(12, 0));
    LogLine line;
    line.type = LogLine::Type::Seeded;
    line.time = noon.toSecsSinceEpoch();
    line.offset = noon.offsetFromUtc();
    line.serial = firstSerial;
    QByteArray out;
    int rightSoFar = 0;
    const Bank &bank = state.QuestionBank;
    // Bank indices start at 1, since 0 means absent.
    for (std::int64_t index = 1; index <= bank.count(); ++index) {
        const QString &id = bank.question(index).MONDAI_ID;
        const auto found = last.constFind(id);
        // A question the bank holds twice is seeded at its first place, as the log looks it up.
        if (found == last.constEnd() || bank.indexOf(id) != index) continue;
        line.questionId = id;
        line.right = *found;
        // Right answers get due days spread over the seven days after upgradeDay in bank order:
        // the third right question (rightSoFar 2) is due upgradeDay + 3. Wrong answers are due on
        // upgradeDay itself.
        line.dueDay = line.right ? upgradeDay.addDays(1 + rightSoFar++ % 7) : upgradeDay;
        out.append(logLineText(line));
        // Consecutive serials starting at firstSerial, one per seeded question.
        ++line.serial;
    }
    return out;
}

void readAnswerLog(AppState &state, const StoredImage &image) {
    AnswerLog &log = state.AnswerLog;
    log.writer_.reset(); // writes what it holds first
    log.clearEntries();  // and a read not yet finished is dropped: this one replaces it
    // Reset because a new image is read; parsing sets it again.
    log.lastSerial_ = 0;
    log.oldLogRefused_ = image.tooLarge;
    log.writingTo_.clear();

    const QString name = state.AnswerLogFileName;
    QString target = name;
    QByteArray bytes;
    // The oversized main log is left untouched, and the fresh log is read and written instead. If
    // the fresh log cannot be read, the log starts empty.
    if (image.tooLarge) {
        target = freshAnswerLogName(state);
        const StoredImage fresh = readStoredImage(state.filePath(target), kAnswerLogSizeLimit);
        if (fresh.bytes) bytes = *fresh.bytes;
    } else if (!image.exists || image.bytes) {
        // A log that exists but cannot be read (no ordinary file, no permission) is left as it is; the
        // writer names it at the first verdict.
        if (image.bytes) bytes = *image.bytes;
        joinFreshLog(state, bytes, image.exists);
        // Seeds only when no log file existed, nothing was joined and the history holds answers.
        if (!image.exists && bytes.isEmpty() && answeredInHistory(state)) {
            // The first start after upgrading: what "rireki" knows, dated the day before.
            const QDate today = platform::clock().now().date();
            // The first serial is the millisecond time of yesterday's noon, so later wall-clock
            // serials from appendVerdict stay above the seeded ones.
            const std::int64_t first = QDateTime(today.addDays(-1), QTime(12, 0)).toMSecsSinceEpoch();
            QByteArray seeded = kHeader.toByteArray() + seededLines(state, today, first);
            // The seeded bytes are used only once they are on disk; otherwise the log starts empty
            // and the next start tries again.
            if (platform::writeFileDurably(state.filePath(name), seeded)) bytes = std::move(seeded);
        }
    }
    // The writer is not started here; parsePending creates it once the torn-end state is known.
    if (log.parseAtFirstUse_) {
        // What was written or joined above is in the file already; only the parsing waits.
        log.writingTo_ = target;
        log.pending_.reset(
            new AnswerLog::PendingRead{std::move(bytes), &state.QuestionBank, nowSeconds(), state.filePath(target)});
        return;
    }
    // Parsed now, with the writer started on the same target.
    ParsedLog parsed = parseAnswerLog(bytes, state.QuestionBank, nowSeconds());
    log.entries_ = std::move(parsed.entries);
    log.skipped_ = parsed.skipped;
    log.lastSerial_ = parsed.lastSerial;
    log.startWriting(state.filePath(target), target, parsed.tornEnd);
}

QString takeSkippedLinesNotice(AppState &state) {
    const SkippedLines &now = state.AnswerLog.skipped();
    const SkippedLines told = reportedSkippedLines(state.Preferences);
    bool more = false;
    // A notice is due only when some reason's count went up.
    for (int i = 0; i < kSkipReasonCount; ++i) more = more || now[i] > told[i];
    // Stored whenever the counts differ, including when they fall, so a later rise is measured
    // from the current counts.
    if (now != told) setReportedSkippedLines(state.Preferences, now);
    if (!more) return {};
    // Indexed by SkipReason value, so these texts must stay in that enum's order.
    static const std::array<const char16_t *, kSkipReasonCount> kReasons{u"形式が正しくない行",
                                                                         u"日時が今より後の行",
                                                                         u"問題集にない問題の行",
                                                                         u"同じ番号がくり返された行",
                                                                         u"対応する解答がない「迷った」の行",
                                                                         u"書き込みの途中で終わっている最後の行"};
    QStringList lines;
    for (int i = 0; i < kSkipReasonCount; ++i)
        if (now[i] > 0) lines.append(QStringLiteral("・%1：%2行").arg(QString::fromUtf16(kReasons[i])).arg(now[i]));
    return QStringLiteral("解答ログ「%1」の次の行は読み取れないため、使わずに飛ばしました。\n%2\n"
                          "ファイルはそのまま残しています。このお知らせは、飛ばす行が増えたときにだけ表示します。")
        .arg(state.AnswerLog.writingTo().isEmpty() ? state.AnswerLogFileName : state.AnswerLog.writingTo(),
             lines.join(QLatin1Char('\n')));
}

QString answerLogTooLargeMessage(const AppState &state, qint64 size) {
    // Both sizes are shown in whole megabytes, followed by the text on bringing the old log back.
    return QStringLiteral("解答ログ「%1」は %2 MB あり、velk が扱える大きさ（%3 MB まで）を超えているため、"
                          "読み込まずにそのまま残しました。\n今回からの解答は、そばの「%4」に記録します。\n\n%5")
        .arg(state.AnswerLogFileName, fileMegabytes(size), fileMegabytes(kAnswerLogSizeLimit),
             freshAnswerLogName(state), bringBackOldLogText(state));
}

QString bringBackOldLogText(const AppState &state) {
    // Describes what joinFreshLog does at the next start: a shrunk main log gets the fresh log
    // appended, and a missing one is replaced by it.
    return QStringLiteral(
               "元の解答ログを使えるようにするには、velk を終了してから「%1」を確かめ、"
               "正しい記録でない部分を取り除いて %2 MB より小さくし、velk を起動し直してください。"
               "velk は「%3」の記録を「%1」の末尾につなげて、「%3」を削除します。"
               "元のファイルが要らないときは、「%1」を別の場所へ移すか削除すれば、「%3」が「%1」になります。")
        .arg(state.AnswerLogFileName, fileMegabytes(kAnswerLogSizeLimit), freshAnswerLogName(state));
}

std::optional<QString> clearAnswerLog(AppState &state) {
    AnswerLog &log = state.AnswerLog;
    log.finishReading(); // a move that fails leaves the entries as they were
    // Targets the file being written, which may be the fresh log.
    const QString name = log.writingTo_.isEmpty() ? state.AnswerLogFileName : log.writingTo_;
    const QString path = state.filePath(name);
    log.writer_.reset(); // every line given so far goes into the copy that is kept
    QString kept;
    if (QFileInfo::exists(path)) {
        // Takes the first free name from ".1" to ".9999"; when none is free, the clear fails.
        for (int n = 1; n <= 9999 && kept.isEmpty(); ++n) {
            const QString candidate = name + QLatin1Char('.') + QString::number(n);
            if (!QFileInfo::exists(state.filePath(candidate))) kept = candidate;
        }
        // On failure, writing resumes to the same file and the entries stay as they were; nullopt
        // tells the caller so.
        if (kept.isEmpty() || !QFile::rename(path, state.filePath(kept))) {
            log.startWriting(path, name, false);
            return std::nullopt;
        }
        platform::syncFolder(QFileInfo(path).path());
    }
    // The fresh log exists from now on, so that the next start does not seed it from "rireki" again.
    platform::writeFileDurably(path, kHeader);
    log.clearEntries();
    log.startWriting(path, name, false);
    // An empty name means there was no file to keep, which differs from nullopt, the failure case.
    return kept;
}

// A quick count that checks only the first two bytes of each line, so it may differ from the
// entries a full parse keeps.
int verdictLineCount(QByteArrayView image) {
    int count = 0;
    qsizetype start = 0;
    while (start < image.size()) {
        const qsizetype end = image.indexOf('\n', start);
        if (end < 0) break; // a torn last line is not read
        const QByteArrayView line = image.sliced(start, end - start);
        // Counts seeded lines as well as verdicts; a line such as "V\tx" counts even though it
        // would not parse.
        if (line.size() > 2 && (line[0] == 'V' || line[0] == 'S') && line[1] == '\t') ++count;
        start = end + 1;
    }
    return count;
}

} // namespace core
