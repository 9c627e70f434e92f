#pragma once
// The one process-wide state of velk, shared by every window.
#include "core/answer_log.h"
#include "core/bank.h"
#include "core/history.h"
#include "core/mock_paper.h"
#include "core/preferences.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace core {

// Outer size of the five main windows (client area 11475 x 8190 plus the frame), in twips.
constexpr int kMainOuterWidth = 11595;
constexpr int kMainOuterHeight = 8700;
constexpr int kMainClientWidth = 11475;
constexpr int kMainClientHeight = 8190;

constexpr int kGenreCount = 10;

inline const QString kPictureFolderTail = QStringLiteral(":\\Program Files\\Harwick\\Tessel\\zuhan\\");

// Slots of AppState::Settings.
enum SettingSlot { SelectMode = 1, ExamIndex = 2, ExcludeCorrect = 3, NoFigures = 4, RangeSymbol = 5 };

struct AppState {
    std::int32_t WindowTop = 0;
    std::int32_t WindowLeft = 0;

    QString TitleText;
    QString HeaderLine2;
    QString HeaderLine3;

    QString PictureFileName;
    QString PictureFolder;
    QString PictureFolderTail;
    QString PictureCaption;

    // The data files are looked up in WorkingFolder, which is the working directory unless a test sets it.
    QString WorkingFolder = QStringLiteral(".");
    QString BankFileName = QStringLiteral("data");
    QString HistoryFileName = QStringLiteral("rireki");
    QString SettingsFileName = QStringLiteral("set1");
    QString GenreFileName = QStringLiteral("set2");
    QString FlagFileName = QStringLiteral("fusen");
    QString PreferencesFileName = QStringLiteral("velk.ini");
    QString AnswerLogFileName = QStringLiteral("kaitolog");
    QString NoteFileName = QStringLiteral("memo");
    QString MockPaperFileName = QStringLiteral("mogi");
    QString MockResultsFileName = QStringLiteral("mogikiroku");

    std::array<QString, kGenreCount + 1> GenreSelection;
    std::array<QString, 6> Settings;

    // Memory that strings of the bank and the history may point into (QString::fromRawData): the bank
    // cache as read, the decoded history. Reading thousands of records then makes no string of its own for
    // each field; the memory lives as long as the state.
    std::vector<std::shared_ptr<const void>> TextStorage;

    Bank QuestionBank;
    History QuestionHistory;
    // Set when "rireki" existed but could not be read: the save must not overwrite it blindly.
    bool HistoryUnreadable = false;
    // Set when "set1" or "set2" existed but could not be read: neither is written until the next start.
    bool SettingsUnreadable = false;
    // What the candidate's files held when velk last read or wrote them, by file name: a hash of the
    // bytes, or none for a file that did not exist. A save leaves a file alone that has changed on disk
    // since (another program wrote it), and names it in ChangedOnDisk.
    std::map<QString, std::optional<std::size_t>> SeenOnDisk;
    QStringList ChangedOnDisk;

    // The flagged questions (付箋), by question id, kept in "fusen".
    QSet<QString> Flags;
    // Set when "fusen" existed but could not be read: it is kept aside before a new one takes its name.
    bool FlagsUnreadable = false;

    // What velk's additions remember, kept in "velk.ini"; set when that file could not be read.
    core::Preferences Preferences;
    bool PreferencesUnreadable = false;

    // Every verdict, dated, kept in "kaitolog" (core/answer_log.h).
    core::AnswerLog AnswerLog;
    // The candidate's notes (メモ), by question id, kept in "memo"; set when that file could not be read.
    std::map<QString, QString> Notes;
    bool NotesUnreadable = false;

    // The mock paper in progress (模擬試験), kept in "mogi" and saved at every answer; none when no paper is
    // in progress. Unreadable: that file could not be read at all. SkippedLines: lines of it that could not
    // be read and were left out; the file as read is then kept aside as "mogi.bak" before the next save.
    std::optional<core::MockPaper> MockPaperInProgress;
    bool MockPaperUnreadable = false;
    int MockPaperSkippedLines = 0;
    // The results of past mock papers, oldest first, kept in "mogikiroku"; the same two flags.
    std::vector<core::MockResult> MockResults;
    bool MockResultsUnreadable = false;
    int MockResultsSkippedLines = 0;

    // Files of the candidate's refused at start-up for their size: left as they are, never written.
    QStringList TooLargeFiles;

    // The menu's count of the questions still to be asked, which a run lowers as it shows them, and the
    // start-number dialog's number, which a run in bank order moves on.
    std::int64_t RemainingCount = 0;
    std::int64_t StartNumber = 0;

    QString filePath(const QString &fileName) const;
};

} // namespace core
