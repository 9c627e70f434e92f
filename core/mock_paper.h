#pragma once
// The mock examination (模擬試験): the paper in progress, kept in "mogi" and saved at every answer so that a
// kill loses nothing, and the results of past papers, one a line in "mogikiroku" (docs/mock-files.md).
// Both are UTF-8 with LF, a first line that names the format and its version, and are read leniently.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace core {

struct AppState;
struct StoredImage;
enum class SaveOutcome;

enum class MockFormat : std::uint8_t { Full, Session, Mini }; // 本番形式, 1部, ミニ模試

struct MockFormatInfo {
    int sessions;
    int questionsPerSession;
    int secondsPerSession;
    QString name;
};
const MockFormatInfo &mockFormatInfo(MockFormat format);

// The marks of an item: choices 1..5 at 0..4, 解なし at 5 (the drill's order of txtKaito).
inline constexpr int kMockMarkCount = 6;

struct MockItem {
    QString questionId;        // what the file stores
    std::int32_t question = 0; // the bank index, resolved when read or resumed; not stored
    QString genre;             // the paper's genre code the question was drawn for
    std::array<bool, kMockMarkCount> marks{};
    bool review = false;                          // 見直し
    std::int32_t seconds = 0;                     // time the question was on the screen, for the answer log
    bool answered() const;                        // any mark
    bool operator==(const MockItem &other) const; // what is stored (not the bank index)
};

struct MockSession {
    std::vector<MockItem> items;
    std::int64_t usedMs = 0; // time counted on the session's clock
    bool finished = false;
    bool operator==(const MockSession &) const = default;
};

// A genre that the chosen questions cannot fill: how many the paper wants of it and how many there are.
struct GenreShortfall {
    QString genre;
    int wanted = 0;
    int available = 0;
    int shortBy() const { return wanted > available ? wanted - available : 0; }
    bool operator==(const GenreShortfall &) const = default;
};

struct MockPaper {
    MockFormat format = MockFormat::Full;
    std::int64_t startedAt = 0; // seconds since the epoch
    std::vector<MockSession> sessions;
    int currentSession = 0;
    int currentItem = 0;
    bool onBreak = false;      // 本番形式: 午前 finished, 午後 not begun
    std::int64_t pausedMs = 0; // total time paused
    int pauses = 0;
    int wanted = 0; // questions of a whole paper of this format (200, 100, 50)
    std::vector<GenreShortfall> shortfalls;
    QStringList dropped; // ids a new bank no longer holds, dropped on resuming
    bool operator==(const MockPaper &) const = default;
    int setCount() const; // questions on the paper
};

struct MockGenreScore {
    QString genre;
    int right = 0;
    int total = 0;
    bool operator==(const MockGenreScore &) const = default;
};

// One line of "mogikiroku".
struct MockResult {
    std::int64_t finishedAt = 0; // seconds since the epoch
    MockFormat format = MockFormat::Full;
    int right = 0;
    int set = 0;
    int wanted = 0;
    std::vector<int> sessionRight;
    std::vector<int> sessionSet;
    std::vector<MockGenreScore> genres; // in the paper's order
    std::int64_t usedSeconds = 0;
    std::int64_t pausedSeconds = 0;
    int pauses = 0;
    int passLine() const; // 60 % of the questions set, rounded up: 120 of 200, 119 of 197
    bool passed() const;
    bool shortPaper() const; // fewer questions set than a whole paper of the format
    bool operator==(const MockResult &) const = default;
};

// 60 % of `set`, rounded up.
int mockPassLine(int set);

// The stored form of the paper; and the paper read from it, nullopt when it cannot be read (*problem then
// says why). Every item's bank index is left 0 (mock::resolvePaper fills it).
// A line that cannot be read (an item, a shortfall, a dropped id) is left out and counted in *skippedLines;
// the first line, the paper's line and the sessions' lines must be read.
QByteArray mockPaperBytes(const MockPaper &paper);
std::optional<MockPaper> readMockPaper(QByteArrayView bytes, QString *problem = nullptr, int *skippedLines = nullptr);

// The stored form of the results, the first line included; and the results read from it, a line that cannot
// be read skipped and counted. parseMockResults gives nullopt for a file that is not of this format (another
// first line), which is then kept aside; readMockResults gives no results for it.
QByteArray mockResultsBytes(const std::vector<MockResult> &results);
QByteArray mockResultLine(const MockResult &result);
std::optional<std::vector<MockResult>> parseMockResults(QByteArrayView bytes, int *skippedLines = nullptr);
std::vector<MockResult> readMockResults(QByteArrayView bytes, int *skippedLines = nullptr);

// The candidate-file list's reader and saver for "mogi": a damaged file sets MockPaperUnreadable and is kept
// aside as "mogi.bak" at the next save. The saver writes the paper atomically and durably, and removes the
// file when no paper is in progress.
void readMockPaperImage(AppState &state, const StoredImage &file);
SaveOutcome saveMockPaper(AppState &state);
// "mogikiroku": rewritten whole and atomically when a paper ends (appendMockResult), and at a save point
// when that failed. A file of which lines were skipped is kept aside as "mogikiroku.bak" first.
void readMockResultsImage(AppState &state, const StoredImage &file);
SaveOutcome saveMockResults(AppState &state);

// Saves "mogi" now (removes it when no paper is in progress). False, and *message naming the file, when it
// could not be written (the previous file is then whole) or another program changed it.
bool saveMockPaperNow(AppState &state, QString *message);

// Adds the result to MockResults and saves "mogikiroku" at once, atomically and durably (a damaged file is
// first kept aside as "mogikiroku.bak"). False, and *message naming the file, when it could not be written;
// the result then stays in MockResults and the next save point tries again.
bool appendMockResult(AppState &state, const MockResult &result, QString *message);

} // namespace core
