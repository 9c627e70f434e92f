#pragma once
// The answer log "kaitolog": every verdict of every run, dated, one line each, appended and never rewritten
// (docs/answer-log.md). UTF-8, LF; each line is fields separated by TAB, the first naming the record:
//
//   V  serial  time  question-id  answer  result  seconds  kind      a verdict
//   U  serial  time  question-id  unsure                             迷った on the verdict `serial` (1), or taken back
//   (0) S  serial  time  question-id  result  due-day                    a verdict seeded from "rireki" #  ... a
//   comment (the first line says the format)
//
// serial: a positive whole number, unique in the log; a verdict's is at least its time in milliseconds
//         since the epoch and above every serial the log holds, so that two logs joined stay unambiguous.
// time:   the local date and time with its offset, to the second: 2026-12-13T19:40:05+09:00 (Z for UTC).
// answer: the marked choices, ascending, separated by commas: "1,3"; 6 is 解なし.
// result: 1 right, 0 wrong. seconds: from the question on screen to 判定. kind: drill, review or mock.
// due-day: the day the seeded question falls due, 2026-12-14.
//
// Reading is lenient: a line that cannot be read, lies in the future, names a question the bank no longer
// has, repeats a serial, or (for U) refers to no verdict is skipped and counted; a last line without its LF
// (a write cut short) is skipped, and the next append first ends it.
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace core {

struct AppState;
struct StoredImage;

// The kind of run a verdict was given in.
enum class RunKind : std::uint8_t { Drill, Review, Mock };

// One verdict as the scheduler and the records need it, oldest first.
struct AnswerEntry {
    std::int64_t serial = 0;
    std::int64_t time = 0;     // seconds since the epoch
    std::int32_t day = 0;      // the local day it was given on, as a Julian day (QDate::toJulianDay)
    std::int32_t question = 0; // bank index, 1..count
    std::int32_t seconds = 0;  // spent on the question; 0 for a seeded entry
    RunKind kind = RunKind::Drill;
    bool right = false;
    bool unsure = false;           // 迷った: a right answer marked unsure is graded Hard
    bool seeded = false;           // made from "rireki" at the first start after upgrading
    std::int32_t seededDueDay = 0; // a seeded entry's due day as a Julian day; 0 otherwise

    QDate date() const { return QDate::fromJulianDay(day); }
    bool operator==(const AnswerEntry &) const = default;
};

// Why a line was skipped.
enum class SkipReason : std::uint8_t {
    Unreadable,      // not a line of the format (garbage, not UTF-8)
    Future,          // dated after now
    UnknownQuestion, // a question id the bank does not hold
    Duplicate,       // a serial already read
    Orphan,          // a 迷った line that refers to no verdict read
    Torn,            // the last line, without its LF
};
inline constexpr int kSkipReasonCount = 6;
using SkippedLines = std::array<int, kSkipReasonCount>; // by SkipReason

// One line of the log, as written; what the fuzz target and the tests go through.
struct LogLine {
    enum class Type : char { Verdict = 'V', Unsure = 'U', Seeded = 'S' };
    Type type = Type::Verdict;
    std::int64_t serial = 0;
    std::int64_t time = 0;   // seconds since the epoch
    std::int32_t offset = 0; // seconds east of UTC, as written
    QString questionId;
    QString answer;                // V: "1,3"
    bool right = false;            // V, S
    std::int32_t seconds = 0;      // V
    RunKind kind = RunKind::Drill; // V
    bool unsure = false;           // U: 1 marks, 0 takes back
    QDate dueDay;                  // S
    bool operator==(const LogLine &) const = default;
};
// The line without its LF; nullopt when it is not a line of the format.
std::optional<LogLine> parseLogLine(QByteArrayView line);
// The line as written, with its LF.
QByteArray logLineText(const LogLine &line);
// The verdicts (given or seeded) a log image holds, counted without checking them against a bank: what a
// backup's listing calls its answers. A torn last line is not counted, as it is not read.
int verdictLineCount(QByteArrayView image);

class AnswerLogWriter;
class Bank;

// A whole log image read against the bank at the time `nowSeconds` (seconds since the epoch).
struct ParsedLog {
    std::vector<AnswerEntry> entries; // verdicts and seeded verdicts, in the order of the file
    SkippedLines skipped{};
    std::int64_t lastSerial = 0; // the highest serial of any line, skipped ones included
    bool tornEnd = false;        // the image ends without an LF
};
ParsedLog parseAnswerLog(QByteArrayView image, const Bank &bank, std::int64_t nowSeconds);

// The log as read at start-up, and every verdict given since. Held in AppState::AnswerLog.
class AnswerLog {
public:
    AnswerLog();
    ~AnswerLog(); // waits for the lines being written
    AnswerLog(AnswerLog &&) noexcept;
    AnswerLog &operator=(AnswerLog &&) noexcept;

    // Everything that asks the log first finishes a read left for later (parseAtFirstUse).
    const std::vector<AnswerEntry> &entries() const {
        finishReading();
        return entries_;
    }
    // Lines skipped at reading, by reason; skippedTotal() of them all.
    const SkippedLines &skipped() const {
        finishReading();
        return skipped_;
    }
    int skippedTotal() const;
    // The upgrade day from which the records are real; nullopt when the log was not seeded from "rireki".
    std::optional<QDate> firstRealDay() const;
    // The file verdicts are appended to (a name in the working folder): "kaitolog", or the fresh log beside
    // it while "kaitolog" is too large to be read. Empty until the log was read (readAnswerLog): verdicts
    // are then only kept in memory.
    const QString &writingTo() const { return writingTo_; }
    // Set when "kaitolog" was too large to be read and left as it is.
    bool oldLogRefused() const { return oldLogRefused_; }

    // Start-up asks for this before the files are read: readAnswerLog then keeps the log's bytes, and their
    // lines are parsed (and the writer thread started) at the first use of the log, or at finishReading, so
    // that the menu can be shown first. The state holding the log must not move meanwhile: the read looks
    // the ids up in its bank.
    void parseAtFirstUse() { parseAtFirstUse_ = true; }
    // Whether no read waits to be finished.
    bool isRead() const { return !pending_; }
    // Finishes a read left for later; nothing when there is none.
    void finishReading() const {
        if (pending_) parsePending();
    }

    // Appends a verdict, timed now on platform::clock(): the entry, and its line written into the file at once
    // (a killed velk keeps it; tens of microseconds); the writer thread syncs it to the disk, so the caller
    // never waits for the disk. A line that cannot be written is kept, in order, and retried by the thread.
    // Returns the verdict's serial, to which markUnsure refers.
    std::int64_t appendVerdict(std::int32_t question, const QString &questionId, const QString &answer, bool right,
                               std::int32_t seconds, RunKind kind);
    // 迷った on (or taken back from) a verdict appended in this session: the entry changes and an amending
    // line is written. False when no such verdict has that serial.
    bool markUnsure(std::int64_t serial, bool unsure);
    // The entry of a serial; nullptr when there is none.
    const AnswerEntry *entry(std::int64_t serial) const;

    // Waits until every line is written and synced, or has failed; true when none is pending.
    bool flush();
    // Called on the main thread, once per failure after a success, when a line could not be written (it is
    // kept and retried); the program shows the message. lastFailure() keeps it for those without a handler.
    void setFailureHandler(std::function<void(const QString &message)> handler);
    QString lastFailure() const;

private:
    friend void readAnswerLog(AppState &, const StoredImage &);
    friend std::optional<QString> clearAnswerLog(AppState &);
    void startWriting(const QString &path, const QString &name, bool endLineFirst);
    void write(QByteArray line);
    void clearEntries();
    struct PendingRead;
    void parsePending() const;

    // Filled when a read left for later is finished, whoever asks first.
    mutable std::vector<AnswerEntry> entries_;
    mutable SkippedLines skipped_{};
    QString writingTo_;
    mutable std::int64_t lastSerial_ = 0;
    bool oldLogRefused_ = false;
    bool parseAtFirstUse_ = false;
    mutable std::unique_ptr<PendingRead> pending_;
    // The question ids of the verdicts appended in this session, by serial, for their amending lines.
    QHash<std::int64_t, QString> sessionIds_;
    std::function<void(const QString &)> failureHandler_;
    mutable std::unique_ptr<AnswerLogWriter> writer_;
};

// The log's size limit: far above years of answers (250,000 lines are about 16 MB), far below what would
// exhaust the memory.
inline constexpr qint64 kAnswerLogSizeLimit = qint64(64) * 1024 * 1024;

// The name of the fresh log verdicts go to while the log is too large to be read: "kaitolog.new".
QString freshAnswerLogName(const AppState &state);

// Reads the log after the bank (the question ids are looked up in it), on platform::clock(): the entries,
// the skipped lines, where verdicts go. At the first start after upgrading (no log, records in "rireki")
// the log is seeded first (seededLines), and then exists, so this happens once. A fresh log left beside a
// log that can be read again is joined to its end and removed.
void readAnswerLog(AppState &state, const StoredImage &log);

// The seeding: each question answered in "rireki" once, on the day before `upgradeDay`, right or wrong as
// its last answer there; due on the upgrade day when wrong, else spread evenly over the seven days after it
// in bank order. The lines as they are written, dated noon of the day before, serials from firstSerial.
QByteArray seededLines(const AppState &state, QDate upgradeDay, std::int64_t firstSerial);

// What to tell the candidate once about skipped lines, "" when nothing new was skipped since the last
// notice; remembers what it told in the preferences ("velk.ini").
QString takeSkippedLinesNotice(AppState &state);

// The message for a log refused for its size: it stays as it is, verdicts go to the fresh log.
QString answerLogTooLargeMessage(const AppState &state, qint64 size);
// What the help and 学習記録 say about bringing a refused log back.
QString bringBackOldLogText(const AppState &state);

// 学習記録's 記録を消す: the log moves to the first free "kaitolog.N" (kept, never removed by velk: the
// candidate's way back), and a fresh log holding only its first comment line starts, so that the next start
// does not seed it from "rireki" again; the entries are gone. Returns the name of the kept copy ("" when
// there was no log yet); nullopt, and nothing changed, when the move failed. A log refused for its size is
// left as it is: the fresh log beside it is the one moved.
std::optional<QString> clearAnswerLog(AppState &state);

// The text of a run kind in the log, and back.
QByteArray runKindName(RunKind kind);
std::optional<RunKind> runKindFromName(QByteArrayView name);

} // namespace core
