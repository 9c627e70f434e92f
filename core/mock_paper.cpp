/*
 * Stores the mock exam in two tab-separated UTF-8 files: "mogi", holding the one paper in
 * progress, and "mogikiroku", holding one line per finished paper. mockPaperBytes and
 * mockResultLine write them. readMockPaper and parseMockResults read them, sharing the line
 * walker, field splitter and the number, flag, time and mark parsers defined here. A reader
 * rejects a file whose first line lacks the expected name and version. The *Image functions fill
 * AppState from a file as read. The save functions write it back, passing a damaged or partly
 * skipped file to saveKeepingDamaged.
 */
#include "core/mock_paper.h"

#include "core/app_state.h"
#include "core/bank_file.h"
#include "core/state_files.h"
#include "platform/durable_file.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace core {
namespace {

// Written as the first line of each file. The readers compare only the magic prefix up to the
// version's colon, so the text after it may change freely.
constexpr QByteArrayView kPaperHeader = "# velk mogi 1: the mock paper in progress, see docs/mock-files.md\n";
constexpr QByteArrayView kResultsHeader =
    "# velk mogikiroku 1: one finished mock paper a line, see docs/mock-files.md\n";
// What a first line must start with: the name and the version this velk reads.
constexpr QByteArrayView kPaperMagic = "# velk mogi 1:";
constexpr QByteArrayView kResultsMagic = "# velk mogikiroku 1:";

// Lets a QDate become seconds since the epoch by arithmetic on Julian days, with no time zone
// conversion.
constexpr std::int64_t kJulianDayOfEpoch = 2440588; // 1970-01-01
// The times a file may hold: from 1971 to 2199, so that any offset writes a four-digit year again.
constexpr std::int64_t kEarliestTime = 365 * 86400;
// Exclusive bound: parseTime refuses this value, and timeText clamps to one second before it.
constexpr std::int64_t kLatestTime = 7258118400; // 2200-01-01T00:00:00Z

// Pairs each format with its stored name. formatName falls back to the first entry for a value not
// in the table, so writing always yields a name. formatNamed returns nullopt for an unknown name,
// so reading stays strict.
struct FormatName {
    MockFormat format;
    QLatin1StringView name;
};
constexpr FormatName kFormatNames[] = {{MockFormat::Full, QLatin1StringView("full")},
                                       {MockFormat::Session, QLatin1StringView("session")},
                                       {MockFormat::Mini, QLatin1StringView("mini")}};

QLatin1StringView formatName(MockFormat format) {
    for (const FormatName &f : kFormatNames)
        if (f.format == format) return f.name;
    return kFormatNames[0].name;
}

std::optional<MockFormat> formatNamed(QStringView name) {
    for (const FormatName &f : kFormatNames)
        if (name == f.name) return f.format;
    return std::nullopt;
}

// A whole non-negative number of at most maxDigits digits, no sign, no leading zero (but "0").
std::optional<std::int64_t> wholeNumber(QStringView text, int maxDigits = 12) {
    // For example, "007" and "" are rejected and "0" gives 0. With the default of 12 digits the
    // largest value is 999,999,999,999, far inside int64, so the loop cannot overflow.
    if (text.isEmpty() || text.size() > maxDigits) return std::nullopt;
    if (text.size() > 1 && text[0] == u'0') return std::nullopt;
    std::int64_t value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// Only the exact texts "0" and "1" are flags.
std::optional<bool> flag(QStringView text) {
    if (text == u"0") return false;
    if (text == u"1") return true;
    return std::nullopt;
}

// Reads width decimal digits starting at position at into value. It returns false if the text is
// too short or a non-digit appears, in which case value may be partly set.
bool digitsAt(QStringView text, qsizetype at, int width, int &value) {
    if (at + width > text.size()) return false;
    value = 0;
    for (int i = 0; i < width; ++i) {
        const QChar c = text[at + i];
        if (c < u'0' || c > u'9') return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return true;
}

// "2026-12-13T19:40:05+09:00" (or "Z"): the local time with its offset, as the answer log writes it.
std::optional<std::int64_t> parseTime(QStringView text) {
    // Length 20 is the "Z" form and 25 the "±hh:mm" form; both share the first 19 characters.
    if (text.size() != 20 && text.size() != 25) return std::nullopt;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    if (!digitsAt(text, 0, 4, y) || !digitsAt(text, 5, 2, mo) || !digitsAt(text, 8, 2, d) || !digitsAt(text, 11, 2, h)
        || !digitsAt(text, 14, 2, mi) || !digitsAt(text, 17, 2, s))
        return std::nullopt;
    const QDate date(y, mo, d);
    // QDate refuses impossible days such as 2026-02-30. A seconds value of 60 is refused as well.
    if (!date.isValid() || h > 23 || mi > 59 || s > 59) return std::nullopt;
    int offset = 0;
    if (text.size() == 20) {
        if (text[19] != u'Z') return std::nullopt;
    } else {
        int oh = 0, om = 0;
        const QChar sign = text[19];
        if ((sign != u'+' && sign != u'-') || text[22] != u':') return std::nullopt;
        // Offset hours may be 0 to 18, with minutes 0 to 59.
        if (!digitsAt(text, 20, 2, oh) || !digitsAt(text, 23, 2, om) || oh > 18 || om > 59) return std::nullopt;
        // The offset is subtracted below to give UTC. For example, +09:00 is 32400 seconds, so
        // 2026-12-13T19:40:05+09:00 becomes 10:40:05 UTC on the same day.
        offset = (oh * 3600 + om * 60) * (sign == u'-' ? -1 : 1);
    }
    const std::int64_t time = (date.toJulianDay() - kJulianDayOfEpoch) * 86400 + h * 3600 + mi * 60 + s - offset;
    // A time outside 1971 to 2199 is refused rather than clamped.
    if (time < kEarliestTime || time >= kLatestTime) return std::nullopt;
    return time;
}

// Writes the local time with the offset the system zone has at that instant. The time is clamped
// first so that the year stays four digits.
QByteArray timeText(std::int64_t time) {
    time = std::clamp(time, kEarliestTime, kLatestTime - 1);
    const int offset = QDateTime::fromSecsSinceEpoch(time).offsetFromUtc();
    const std::int64_t local = time + offset;
    // local is positive here, because the earliest time is a whole year past the epoch, far more
    // than any zone offset. Integer division and % therefore give the correct day and second.
    const QDate date = QDate::fromJulianDay(local / 86400 + kJulianDayOfEpoch);
    const std::int64_t second = local % 86400;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", date.year(), date.month(), date.day(),
                  static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    QByteArray out(text);
    // A zero offset is written as Z, the 20-character form parseTime reads.
    if (offset == 0) return out + 'Z';
    // Only whole minutes are written. For example, an offset of -19800 seconds gives 330 minutes
    // and the text "-05:30".
    const int minutes = std::abs(offset) / 60;
    std::snprintf(text, sizeof text, "%c%02d:%02d", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
    return out + text;
}

// Stricter than the check in memo_file.cpp: no whitespace at all, since a space or tab inside an
// id would break the tab-separated fields.
bool plausibleId(QStringView id) {
    if (id.isEmpty() || id.size() > kQuestionIdLength) return false;
    return std::none_of(id.begin(), id.end(),
                        [](QChar c) { return c.isSpace() || c.category() == QChar::Other_Control; });
}

// A genre code: short, and none of the characters that separate the fields of a result.
bool plausibleGenre(QStringView genre) {
    if (genre.isEmpty() || genre.size() > 8) return false;
    return std::none_of(genre.begin(), genre.end(), [](QChar c) {
        return c.isSpace() || c.category() == QChar::Other_Control || c == u':' || c == u'/' || c == u',';
    });
}

// "1,3" (6 is 解なし), "-" for none.
QByteArray marksText(const std::array<bool, kMockMarkCount> &marks) {
    // For example, with marks 1 and 3 set the text is "1,3". Each mark is written as a single
    // character '1' + i.
    QByteArray out;
    for (int i = 0; i < kMockMarkCount; ++i) {
        if (!marks[static_cast<size_t>(i)]) continue;
        if (!out.isEmpty()) out.append(',');
        out.append(static_cast<char>('1' + i));
    }
    return out.isEmpty() ? QByteArray("-") : out;
}

// The inverse of marksText: digits at even positions and commas at odd ones, strictly increasing,
// so the length must be odd. "1,3" sets marks 1 and 3. "3,1", "1,1", "13", "1," and "0" are all
// rejected.
std::optional<std::array<bool, kMockMarkCount>> parseMarks(QStringView text) {
    std::array<bool, kMockMarkCount> marks{};
    if (text == u"-") return marks;
    if (text.isEmpty() || text.size() % 2 == 0) return std::nullopt;
    int last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i % 2 == 1) {
            if (text[i] != u',') return std::nullopt;
            continue;
        }
        const int n = text[i].unicode() - u'0';
        if (n <= last || n > kMockMarkCount) return std::nullopt;
        marks[static_cast<size_t>(n - 1)] = true;
        last = n;
    }
    return marks;
}

// Each line of the image after the first, decoded; fn(line) gets nullopt for a line that is not UTF-8. The
// first line (without its end) goes to firstLine. A byte order mark in front is skipped, CR LF accepted.
template <typename Fn> void forEachStoredLine(QByteArrayView bytes, QByteArrayView &firstLine, Fn &&fn) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    bool first = true;
    // Each line after the first is decoded on its own with a fresh stateless decoder, so a bad
    // byte invalidates only its own line.
    forEachLine(bytes, [&](QByteArrayView line) {
        if (std::exchange(first, false)) {
            firstLine = line;
            return true;
        }
        // Empty lines never reach fn and are not counted as skipped.
        if (line.isEmpty()) return true;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(line);
        fn(utf8.hasError() ? std::nullopt : std::optional<QString>(text));
        return true;
    });
}

// Splits on every tab and keeps empty fields, so field positions do not shift. A line without a
// tab gives one field, so fields[0] exists for any line.
QList<QStringView> fieldsOf(const QString &line) {
    return QStringView(line).split(u'\t');
}

void append(QByteArray &out, std::int64_t value) {
    out.append(QByteArray::number(value));
}

} // namespace

// The sessions value is what both readers compare the number of S lines or session pairs against.
// A format value outside the switch falls back to the full format.
const MockFormatInfo &mockFormatInfo(MockFormat format) {
    static const MockFormatInfo full{2, 100, 9000, QStringLiteral("本番形式")};
    static const MockFormatInfo session{1, 100, 9000, QStringLiteral("1部")};
    static const MockFormatInfo mini{1, 50, 4500, QStringLiteral("ミニ模試")};
    switch (format) {
    case MockFormat::Session:
        return session;
    case MockFormat::Mini:
        return mini;
    case MockFormat::Full:
        break;
    }
    return full;
}

// Answered means at least one mark is set, including the sixth.
bool MockItem::answered() const {
    return std::any_of(marks.begin(), marks.end(), [](bool m) { return m; });
}

bool MockItem::operator==(const MockItem &other) const {
    return questionId == other.questionId && genre == other.genre && marks == other.marks && review == other.review
           && seconds == other.seconds;
}

// The items across all sessions.
int MockPaper::setCount() const {
    return std::accumulate(sessions.begin(), sessions.end(), 0,
                           [](int sum, const MockSession &s) { return sum + static_cast<int>(s.items.size()); });
}

// Three fifths, rounded up. For example, set 100 gives 304/5 = 60, set 50 gives 30, and set 7
// gives 25/5 = 5 (4.2 rounded up). A set of zero or less gives 0.
int mockPassLine(int set) {
    return set <= 0 ? 0 : (set * 3 + 4) / 5;
}

int MockResult::passLine() const {
    return mockPassLine(set);
}

// An empty paper never passes, even though its pass line is 0.
bool MockResult::passed() const {
    return set > 0 && right >= passLine();
}

bool MockResult::shortPaper() const {
    return set < wanted;
}

// ---- "mogi" ----

QByteArray mockPaperBytes(const MockPaper &paper) {
    QByteArray out;
    out.reserve(128 + paper.setCount() * 40);
    out.append(kPaperHeader);
    out.append("P\t").append(formatName(paper.format).data()).append('\t').append(timeText(paper.startedAt));
    // After format and start time, the P fields are wanted, current session, current item, break
    // flag, paused milliseconds and pause count. readMockPaper reads fields 3 to 8 in this same
    // order.
    for (const std::int64_t value :
         {std::int64_t(paper.wanted), std::int64_t(paper.currentSession), std::int64_t(paper.currentItem),
          std::int64_t(paper.onBreak ? 1 : 0), paper.pausedMs, std::int64_t(paper.pauses)}) {
        out.append('\t');
        append(out, value);
    }
    out.append('\n');
    for (const MockSession &session : paper.sessions) {
        out.append("S\t");
        append(out, session.usedMs);
        out.append(session.finished ? "\t1\n" : "\t0\n");
        for (const MockItem &item : session.items) {
            out.append("I\t").append(item.questionId.toUtf8()).append('\t').append(item.genre.toUtf8());
            out.append('\t').append(marksText(item.marks)).append(item.review ? "\t1\t" : "\t0\t");
            append(out, item.seconds);
            out.append('\n');
        }
    }
    for (const GenreShortfall &shortfall : paper.shortfalls) {
        out.append("H\t").append(shortfall.genre.toUtf8()).append('\t');
        append(out, shortfall.wanted);
        out.append('\t');
        append(out, shortfall.available);
        out.append('\n');
    }
    // Ids are written as they stand. On reading, a D line whose id fails plausibleId is skipped.
    for (const QString &id : paper.dropped) out.append("D\t").append(id.toUtf8()).append('\n');
    return out;
}

std::optional<MockPaper> readMockPaper(QByteArrayView bytes, QString *problem, int *skippedLines) {
    int skipped = 0;
    QString why;
    // Only the first failure is kept. Once it is set, every later line is ignored.
    const auto fail = [&](const QString &reason) {
        if (why.isEmpty()) why = reason;
    };
    MockPaper paper;
    bool headed = false;
    // Ids seen so far: a second item with the same id is skipped, not merged.
    QSet<QString> ids;
    QByteArrayView firstLine;
    forEachStoredLine(bytes, firstLine, [&](const std::optional<QString> &line) {
        if (!why.isEmpty()) return;
        if (!line) {
            ++skipped;
            return;
        }
        const auto fields = fieldsOf(*line);
        const QStringView type = fields[0];
        // Comment lines are skipped at any position, including before the P line.
        if (type.startsWith(u'#')) return;
        if (!headed) {
            // The paper's own line first: without it nothing below can be placed.
            std::optional<MockFormat> format;
            std::optional<std::int64_t> started, wanted, session, item, onBreak, pausedMs, pauses;
            if (type == u"P" && fields.size() >= 9) {
                format = formatNamed(fields[1]);
                started = parseTime(fields[2]);
                wanted = wholeNumber(fields[3], 3);
                session = wholeNumber(fields[4], 1);
                item = wholeNumber(fields[5], 3);
                const auto breakFlag = flag(fields[6]);
                if (breakFlag) onBreak = *breakFlag;
                pausedMs = wholeNumber(fields[7]);
                pauses = wholeNumber(fields[8], 6);
            }
            // A P line with missing fields or any bad value counts the same as no P line, and so
            // does any other non-comment line arriving first.
            if (!format || !started || !wanted || !session || !item || !onBreak || !pausedMs || !pauses) {
                fail(QStringLiteral("最初の行のあとに、読める模擬試験の行（P）がありません。"));
                return;
            }
            paper.format = *format;
            paper.startedAt = *started;
            paper.wanted = static_cast<int>(*wanted);
            paper.currentSession = static_cast<int>(*session);
            paper.currentItem = static_cast<int>(*item);
            paper.onBreak = *onBreak != 0;
            paper.pausedMs = *pausedMs;
            paper.pauses = static_cast<int>(*pauses);
            headed = true;
            return;
        }
        if (type == u"S") {
            const auto used = fields.size() >= 3 ? wholeNumber(fields[1]) : std::nullopt;
            const auto finished = fields.size() >= 3 ? flag(fields[2]) : std::nullopt;
            // A third S line fails the file even when its own values are valid.
            if (!used || !finished || paper.sessions.size() >= 2) {
                fail(QStringLiteral("時間の行（S）が読めません。"));
                return;
            }
            paper.sessions.push_back({{}, *used, *finished});
            return;
        }
        if (type == u"I") {
            if (paper.sessions.empty()) {
                fail(QStringLiteral("問題の行（I）が時間の行（S）より前にあります。"));
                return;
            }
            // An item line with too few fields or any bad field is skipped, not fatal; so is an
            // item whose id repeats an earlier one.
            const auto marks = fields.size() >= 6 ? parseMarks(fields[3]) : std::nullopt;
            const auto review = fields.size() >= 6 ? flag(fields[4]) : std::nullopt;
            const auto seconds = fields.size() >= 6 ? wholeNumber(fields[5], 7) : std::nullopt;
            if (!marks || !review || !seconds || !plausibleId(fields[1]) || !plausibleGenre(fields[2])
                || ids.contains(fields[1].toString())) {
                ++skipped;
                return;
            }
            MockItem item;
            item.questionId = fields[1].toString();
            item.genre = fields[2].toString();
            item.marks = *marks;
            item.review = *review;
            item.seconds = static_cast<std::int32_t>(*seconds);
            ids.insert(item.questionId);
            paper.sessions.back().items.push_back(std::move(item));
            return;
        }
        if (type == u"H") {
            const auto wanted = fields.size() >= 4 ? wholeNumber(fields[2], 3) : std::nullopt;
            const auto available = fields.size() >= 4 ? wholeNumber(fields[3], 3) : std::nullopt;
            if (!wanted || !available || !plausibleGenre(fields[1])) {
                ++skipped;
                return;
            }
            paper.shortfalls.push_back({fields[1].toString(), static_cast<int>(*wanted), static_cast<int>(*available)});
            return;
        }
        if (type == u"D") {
            if (fields.size() < 2 || !plausibleId(fields[1])) {
                ++skipped;
                return;
            }
            paper.dropped.append(fields[1].toString());
            return;
        }
        ++skipped;
    });
    // The magic check runs after the lines, so the reason for a line failure takes precedence over
    // a wrong first line.
    if (why.isEmpty() && !firstLine.startsWith(kPaperMagic))
        why = QStringLiteral("1 行目が模擬試験のファイルのものではありません。");
    if (why.isEmpty() && !headed) why = QStringLiteral("模擬試験の行がありません。");
    if (why.isEmpty() && static_cast<int>(paper.sessions.size()) != mockFormatInfo(paper.format).sessions)
        why = QStringLiteral("時間の行（S）の数が形式と合いません。");
    // On failure skippedLines is set to 0, so a caller never sees a count for a paper it did not
    // get.
    if (!why.isEmpty()) {
        if (problem) *problem = why;
        if (skippedLines) *skippedLines = 0;
        return std::nullopt;
    }
    // Where the candidate was: kept within the paper.
    paper.currentSession = std::clamp(paper.currentSession, 0, static_cast<int>(paper.sessions.size()) - 1);
    const int items = static_cast<int>(paper.sessions[static_cast<size_t>(paper.currentSession)].items.size());
    paper.currentItem = std::clamp(paper.currentItem, 0, std::max(0, items - 1));
    if (paper.onBreak && paper.currentSession + 1 >= static_cast<int>(paper.sessions.size())) paper.onBreak = false;
    if (problem) problem->clear();
    if (skippedLines) *skippedLines = skipped;
    return paper;
}

// Too large or missing leaves no paper and no damage flag, and an empty file also counts as no
// paper. An existing file with no bytes, or one that fails to parse, sets MockPaperUnreadable.
void readMockPaperImage(AppState &state, const StoredImage &file) {
    state.MockPaperInProgress.reset();
    state.MockPaperUnreadable = false;
    state.MockPaperSkippedLines = 0;
    if (!file.exists || file.tooLarge) return;
    if (file.bytes && file.bytes->isEmpty()) return;
    std::optional<MockPaper> paper;
    if (file.bytes) paper = readMockPaper(*file.bytes, nullptr, &state.MockPaperSkippedLines);
    if (!paper) {
        state.MockPaperUnreadable = true;
        return;
    }
    state.MockPaperInProgress = std::move(paper);
}

// Without a paper in progress, the file is removed unless it is damaged or already gone. A file
// read with skipped lines is kept aside before removal. With a paper, the image is written unless
// it equals what was last seen; a damaged or partly skipped file goes to saveKeepingDamaged to be
// kept aside first.
SaveOutcome saveMockPaper(AppState &state) {
    const QString &name = state.MockPaperFileName;
    const QString path = state.filePath(name);
    if (!state.MockPaperInProgress) {
        // A damaged file stays until a paper takes its name; then it is kept aside.
        if (state.MockPaperUnreadable || !QFileInfo::exists(path)) return SaveOutcome::Skipped;
        if (state.MockPaperSkippedLines > 0 && !keepUnreadableFile(path)) return SaveOutcome::Failed;
        state.MockPaperSkippedLines = 0;
        if (!QFile::remove(path)) return SaveOutcome::Failed;
        // After removal the folder is synced and SeenOnDisk records the file as absent.
        platform::syncFolder(QFileInfo(path).absolutePath());
        state.SeenOnDisk[name] = std::nullopt;
        return SaveOutcome::Saved;
    }
    const QByteArray image = mockPaperBytes(*state.MockPaperInProgress);
    const bool keepAside = state.MockPaperUnreadable || state.MockPaperSkippedLines > 0;
    if (!keepAside && sameAsSeen(state, name, image)) return SaveOutcome::Skipped;
    // damaged is handed to saveKeepingDamaged, which may clear it. The damage flags are reset only
    // when it comes back false.
    bool damaged = keepAside;
    const SaveOutcome outcome = saveKeepingDamaged(state, name, damaged, false, image);
    if (!damaged) {
        state.MockPaperUnreadable = false;
        state.MockPaperSkippedLines = 0;
    }
    return outcome;
}

// Removes this name from ChangedOnDisk first so that a stale entry does not linger. It then
// refuses a too-large file or one changed on disk, naming the latter again, and fills message from
// saveFailureMessage on any failure.
bool saveMockPaperNow(AppState &state, QString *message) {
    const QString &name = state.MockPaperFileName;
    state.ChangedOnDisk.removeAll(name);
    bool ok = !state.TooLargeFiles.contains(name);
    if (ok && changedOnDisk(state, name)) {
        state.ChangedOnDisk.append(name);
        ok = false;
    }
    if (ok) ok = saveMockPaper(state) != SaveOutcome::Failed;
    if (!ok && message) *message = saveFailureMessage({name}, state.ChangedOnDisk);
    return ok;
}

// ---- "mogikiroku" ----

QByteArray mockResultLine(const MockResult &result) {
    // The R line has eleven fields: finish time, format, right, set, wanted, session pairs, genre
    // parts, used seconds, paused seconds and pause count. parseResultLine requires at least
    // eleven. A two-session paper writes its pairs as, for example, "30/50,35/50".
    QByteArray out("R\t");
    out.append(timeText(result.finishedAt)).append('\t').append(formatName(result.format).data());
    for (const int value : {result.right, result.set, result.wanted}) {
        out.append('\t');
        append(out, value);
    }
    out.append('\t');
    for (size_t s = 0; s < result.sessionSet.size(); ++s) {
        if (s > 0) out.append(',');
        // A missing sessionRight entry is written as 0, so the line still has one pair per
        // session.
        append(out, s < result.sessionRight.size() ? result.sessionRight[s] : 0);
        out.append('/');
        append(out, result.sessionSet[s]);
    }
    out.append('\t');
    for (size_t g = 0; g < result.genres.size(); ++g) {
        if (g > 0) out.append(',');
        out.append(result.genres[g].genre.toUtf8()).append(':');
        append(out, result.genres[g].right);
        out.append('/');
        append(out, result.genres[g].total);
    }
    for (const std::int64_t value : {result.usedSeconds, result.pausedSeconds, std::int64_t(result.pauses)}) {
        out.append('\t');
        append(out, value);
    }
    out.append('\n');
    return out;
}

namespace {

// "right/total"
bool parseFraction(QStringView text, int &right, int &total) {
    // For example, "30/50" gives 30 and 50, while "51/50", "30" and "030/50" fail. Each side has
    // at most three digits.
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0) return false;
    const auto r = wholeNumber(text.first(slash), 3);
    const auto t = wholeNumber(text.sliced(slash + 1), 3);
    if (!r || !t || *r > *t) return false;
    right = static_cast<int>(*r);
    total = static_cast<int>(*t);
    return true;
}

// A line is rejected unless its numbers add up. right must not exceed set, and set must not exceed
// wanted. There must be one session pair per session of the format, summing to right and set, and
// the genre parts must have distinct names and sum to the same totals. An empty genre field sums
// to zero, so it passes only when right and set are both 0.
std::optional<MockResult> parseResultLine(const QString &line) {
    const auto fields = fieldsOf(line);
    if (fields.size() < 11 || fields[0] != u"R") return std::nullopt;
    MockResult result;
    const auto finished = parseTime(fields[1]);
    const auto format = formatNamed(fields[2]);
    const auto right = wholeNumber(fields[3], 3);
    const auto set = wholeNumber(fields[4], 3);
    const auto wanted = wholeNumber(fields[5], 3);
    const auto used = wholeNumber(fields[8], 9);
    const auto paused = wholeNumber(fields[9], 9);
    const auto pauses = wholeNumber(fields[10], 6);
    if (!finished || !format || !right || !set || !wanted || !used || !paused || !pauses) return std::nullopt;
    if (*right > *set || *set > *wanted) return std::nullopt;
    result.finishedAt = *finished;
    result.format = *format;
    result.right = static_cast<int>(*right);
    result.set = static_cast<int>(*set);
    result.wanted = static_cast<int>(*wanted);
    result.usedSeconds = *used;
    result.pausedSeconds = *paused;
    result.pauses = static_cast<int>(*pauses);

    // Every count must add up: a line that does not is damaged, not a paper.
    int rightSum = 0, setSum = 0;
    for (const QStringView part : fields[6].split(u',')) {
        int r = 0, t = 0;
        if (!parseFraction(part, r, t)) return std::nullopt;
        result.sessionRight.push_back(r);
        result.sessionSet.push_back(t);
        rightSum += r;
        setSum += t;
    }
    if (static_cast<int>(result.sessionSet.size()) != mockFormatInfo(result.format).sessions || rightSum != result.right
        || setSum != result.set)
        return std::nullopt;
    // The sums are reused for the genre check.
    rightSum = setSum = 0;
    if (!fields[7].isEmpty()) {
        for (const QStringView part : fields[7].split(u',')) {
            const qsizetype colon = part.indexOf(u':');
            MockGenreScore score;
            if (colon < 0 || !plausibleGenre(part.first(colon))
                || !parseFraction(part.sliced(colon + 1), score.right, score.total))
                return std::nullopt;
            score.genre = part.first(colon).toString();
            if (std::any_of(result.genres.begin(), result.genres.end(),
                            [&](const MockGenreScore &g) { return g.genre == score.genre; }))
                return std::nullopt;
            rightSum += score.right;
            setSum += score.total;
            result.genres.push_back(std::move(score));
        }
    }
    if (rightSum != result.right || setSum != result.set) return std::nullopt;
    return result;
}

} // namespace

// The header is written even when there are no results.
QByteArray mockResultsBytes(const std::vector<MockResult> &results) {
    QByteArray out = kResultsHeader.toByteArray();
    for (const MockResult &result : results) out.append(mockResultLine(result));
    return out;
}

// Undecodable or unparsable lines are skipped and counted; comment lines are neither. A non-empty
// file whose first line lacks the magic gives nullopt with skippedLines set to 0.
std::optional<std::vector<MockResult>> parseMockResults(QByteArrayView bytes, int *skippedLines) {
    std::vector<MockResult> results;
    int skipped = 0;
    QByteArrayView firstLine;
    forEachStoredLine(bytes, firstLine, [&](const std::optional<QString> &line) {
        if (line && line->startsWith(u'#')) return;
        const auto result = line ? parseResultLine(*line) : std::nullopt;
        if (result)
            results.push_back(*result);
        else
            ++skipped;
    });
    if (skippedLines) *skippedLines = 0;
    // An empty file holds no results; any other must say what it is.
    if (!bytes.isEmpty() && !firstLine.startsWith(kResultsMagic)) return std::nullopt;
    if (skippedLines) *skippedLines = skipped;
    return results;
}

// A file that is not a results file is treated as holding no results.
std::vector<MockResult> readMockResults(QByteArrayView bytes, int *skippedLines) {
    auto results = parseMockResults(bytes, skippedLines);
    return results ? std::move(*results) : std::vector<MockResult>{};
}

// Too large or missing leaves no results and no damage flag. An existing file with no bytes, or
// one with the wrong first line, sets MockResultsUnreadable.
void readMockResultsImage(AppState &state, const StoredImage &file) {
    state.MockResults.clear();
    state.MockResultsUnreadable = false;
    state.MockResultsSkippedLines = 0;
    if (!file.exists || file.tooLarge) return;
    std::optional<std::vector<MockResult>> results;
    if (file.bytes) results = parseMockResults(*file.bytes, &state.MockResultsSkippedLines);
    if (!results) {
        state.MockResultsUnreadable = true;
        return;
    }
    state.MockResults = std::move(*results);
}

// Works like saveMockPaper, except that the damage flags are reset only after a save that actually
// wrote. An empty result list is passed to saveKeepingDamaged as having nothing to keep.
SaveOutcome saveMockResults(AppState &state) {
    const QString &name = state.MockResultsFileName;
    const QByteArray image = mockResultsBytes(state.MockResults);
    const bool keepAside = state.MockResultsUnreadable || state.MockResultsSkippedLines > 0;
    if (!keepAside && sameAsSeen(state, name, image)) return SaveOutcome::Skipped;
    bool damaged = keepAside;
    const SaveOutcome outcome = saveKeepingDamaged(state, name, damaged, state.MockResults.empty(), image);
    if (outcome == SaveOutcome::Saved) {
        state.MockResultsUnreadable = false;
        state.MockResultsSkippedLines = 0;
    }
    return outcome;
}

// The result is added in memory first, so it stays in MockResults even when this save fails, and a
// later save can still write it.
bool appendMockResult(AppState &state, const MockResult &result, QString *message) {
    state.MockResults.push_back(result);
    const QString &name = state.MockResultsFileName;
    state.ChangedOnDisk.removeAll(name);
    bool ok = !state.TooLargeFiles.contains(name);
    if (ok && changedOnDisk(state, name)) {
        state.ChangedOnDisk.append(name);
        ok = false;
    }
    if (ok) ok = saveMockResults(state) != SaveOutcome::Failed;
    if (!ok && message) *message = saveFailureMessage({name}, state.ChangedOnDisk);
    return ok;
}

} // namespace core
