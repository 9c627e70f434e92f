#pragma once
// The one process-wide state of velk, shared by every window.
#include <QSet>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace core {

// Outer size of the five main windows (client area 11475 x 8190 plus the frame), in twips.
constexpr int kMainOuterWidth = 11595;
constexpr int kMainOuterHeight = 8700;
constexpr int kMainClientWidth = 11475;
constexpr int kMainClientHeight = 8190;

constexpr int kGenreCount = 10;
constexpr std::int64_t kHistoryCapacity = 9999;
constexpr std::int64_t kStandardRunLength = 10;
// StartMode of a run from the study overview's list; 0 and 1 are the options' and the start number's.
constexpr std::int16_t kStartModeList = 2;

inline const QString kPictureFolderTail = QStringLiteral(":\\Program Files\\Harwick\\Tessel\\zuhan\\");

// Slots of AppState::Settings.
enum SettingSlot { SelectMode = 1, ExamIndex = 2, ExcludeCorrect = 3, NoFigures = 4, RangeSymbol = 5 };

struct QuestionRecord {
    QString MONDAI_ID;
    QString SYUTUDAI_NEN;
    QString GENRE;
    QString MONDAI;
    QString M_GAZO_FILE_NAME;
    QString KAISETSU;
    QString K_GAZO_FILE_NAME;
    std::array<QString, 6> SEIKAI; // [1]..[5] are SEIKAI1..SEIKAI5
    QString HANTEI_HOSHIKI;
};

struct HistoryRecord {
    QString QuestionId;
    QString Result;
    QString GenreCode;
    QString RangeSymbol;
    QString ExclusionFlag;

    bool countsAsCorrect() const { return Result == QLatin1String("1") && ExclusionFlag == QLatin1String("1"); }
};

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

    std::array<QString, kGenreCount + 1> GenreSelection;
    std::array<QString, 6> Settings;

    // Memory that strings of the bank and the history may point into (QString::fromRawData): the mapped
    // bank cache, the decoded history. Reading thousands of records then makes no string of its own for
    // each field; the memory lives as long as the state.
    std::vector<std::shared_ptr<const void>> TextStorage;

    std::vector<QuestionRecord> QuestionBank = std::vector<QuestionRecord>(1); // [1]..[QuestionCount]
    std::int64_t QuestionCount = 0;

    std::vector<HistoryRecord> QuestionHistory = std::vector<HistoryRecord>(kHistoryCapacity + 1);
    std::int64_t HistoryCount = 0;
    // Set when "rireki" existed but could not be read: the save must not overwrite it blindly.
    bool HistoryUnreadable = false;
    // Set when "set1" or "set2" existed but could not be read: neither is written until the next start.
    bool SettingsUnreadable = false;

    // The flagged questions (付箋), by question id, kept in "fusen".
    QSet<QString> Flags;
    // Set when "fusen" existed but could not be read: it is kept aside before a new one takes its name.
    bool FlagsUnreadable = false;

    std::int64_t RunLength = 0;
    std::int64_t RemainingCount = 0;
    std::int64_t StartNumber = 0;
    std::int16_t StartMode = 0;
    // A run from the study overview (StartMode kStartModeList): its questions, drawn beforehand, and the
    // range symbol its history block carries.
    std::vector<std::int64_t> ListRun;
    QString ListRangeSymbol;
    std::int64_t RunCorrectCount = 0;
    std::int64_t RunWrongCount = 0;

    QString filePath(const QString &fileName) const;
};

} // namespace core
