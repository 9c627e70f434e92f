#include "core/history_file.h"

#include "core/bank_file.h"
#include "core/flag_file.h"
#include "core/genre_table.h"
#include "core/text_lines.h"
#include "platform/cp932.h"
#include "platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace core {
namespace {

std::size_t contentStamp(QByteArrayView image) {
    return qHash(image, 0);
}

// Reads the lines of a file image until fn returns false; false when there is no image or a line is not
// valid code page 932 (the lines before it have been read). The whole file is decoded at once where it
// can be: CR and LF never occur inside a double-byte character, so splitting after decoding gives the
// same lines.
template <typename Fn> bool readLines(const std::optional<QByteArray> &image, Fn &&fn) {
    if (!image) return false;
    if (const auto text = platform::decodeCp932(*image)) {
        return forEachLine(QStringView(*text), fn);
    }
    forEachLine(QByteArrayView(*image), [&](QByteArrayView line) {
        const auto text = platform::decodeCp932(line);
        return text && fn(QStringView(*text));
    });
    return false;
}

// Fills slots 1.. of an array; a line beyond the last slot is an error that ends the reading. False on any
// error; filled tells how many slots were read.
template <size_t N>
bool readSlots(const std::optional<QByteArray> &image, std::array<QString, N> &values, size_t &filled) {
    size_t next = 1;
    const bool read = readLines(image, [&](QStringView line) {
        if (next >= N) return false;
        values[next++] = line.toString();
        return true;
    });
    filled = next - 1;
    return read;
}

std::optional<QByteArray> encodedLines(const QStringList &lines) {
    // One encoder for the whole file: opening a converter costs more than encoding a line.
    QString text = lines.join(QLatin1String("\r\n"));
    if (!lines.isEmpty()) text.append(QLatin1String("\r\n"));
    return platform::encodeCp932(text);
}

// Moves a file to the first free "<name>.N".
bool moveToNumberedName(const QString &path) {
    constexpr int kMaxNumbered = 999;
    for (int n = 1; n <= kMaxNumbered; ++n) {
        const QString numbered = path + QLatin1Char('.') + QString::number(n);
        if (!QFileInfo::exists(numbered)) return QFile::rename(path, numbered);
    }
    return false;
}

QStringList historyLines(const AppState &state) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(state.QuestionHistory.count()));
    for (const HistoryRecord &record : state.QuestionHistory.records()) lines.append(historyLine(record));
    return lines;
}

} // namespace

void noteSeenOnDisk(AppState &state, const QString &name, const std::optional<QByteArray> &image) {
    if (image)
        state.SeenOnDisk[name] = contentStamp(*image);
    else if (!QFileInfo::exists(state.filePath(name)))
        state.SeenOnDisk[name] = std::nullopt;
}

bool saveStateFile(AppState &state, const QString &name, const std::optional<QByteArray> &image) {
    if (!image || !platform::writeFileDurably(state.filePath(name), *image)) return false;
    state.SeenOnDisk[name] = contentStamp(*image);
    return true;
}

bool changedOnDisk(const AppState &state, const QString &name) {
    const auto seen = state.SeenOnDisk.find(name);
    if (seen == state.SeenOnDisk.end()) return false;
    const auto image = readRegularFile(state.filePath(name));
    return image && seen->second != contentStamp(*image);
}

void removeStaleSaveFiles(const AppState &state) {
    // A save writes its file beside it under a name that only a save makes and renames it; a program
    // killed in between leaves it. Any other name may be a person's own copy and stays.
    const QStringList names{state.HistoryFileName,  historyCopyFileName(state),
                            state.SettingsFileName, state.GenreFileName,
                            state.FlagFileName,     state.FlagFileName + QStringLiteral(".bak")};
    QDir folder(state.WorkingFolder);
    for (const QString &file : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (std::any_of(names.begin(), names.end(),
                        [&](const QString &name) { return platform::isStagedFileName(file, name); }))
            folder.remove(file);
    }
}

std::optional<QByteArray> readRegularFile(const QString &path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray image = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return image;
}

bool keepUnreadableFile(const QString &path) {
    if (!QFileInfo::exists(path)) return true;
    const auto damaged = readRegularFile(path);
    if (!damaged) return false;
    const QString aside = path + QStringLiteral(".bak");
    if (QFileInfo::exists(aside)) {
        if (readRegularFile(aside) == damaged) return true;
        if (!moveToNumberedName(aside)) return false;
    }
    return platform::writeFileDurably(aside, *damaged);
}

QString historyCopyFileName(const AppState &state) {
    return state.HistoryFileName + QStringLiteral(".bak");
}

bool keepHistoryCopy(const AppState &state) {
    const QString aside = state.filePath(historyCopyFileName(state));
    if (QFileInfo::exists(aside) && !readLines(readRegularFile(aside), [](QStringView) { return true; })
        && !moveToNumberedName(aside))
        return false;
    const auto image = historyImage(state);
    return image && platform::writeFileDurably(aside, *image);
}

QString saveFailureMessage(const QStringList &fileNames, const QStringList &changedOnDisk) {
    QStringList unsaved;
    QStringList changed;
    for (const QString &name : fileNames)
        (changedOnDisk.contains(name) ? changed : unsaved).append(QStringLiteral("「%1」").arg(name));
    QStringList paragraphs;
    if (!unsaved.isEmpty())
        paragraphs.append(
            QStringLiteral("ファイル%1を保存できませんでした。\n前回保存した内容はそのまま残っています。\n"
                           "保存先のフォルダーの空き容量と書き込み権限を確認してください。")
                .arg(unsaved.join(QStringLiteral("、"))));
    if (!changed.isEmpty())
        paragraphs.append(
            QStringLiteral("ファイル%1は、velk が読み込んだ後にほかのプログラムによって書き換えられたため、"
                           "上書きしませんでした。\nこのファイルには今回の内容は保存されていません。")
                .arg(changed.join(QStringLiteral("、"))));
    return paragraphs.join(QStringLiteral("\n\n"));
}

void ReadSettings(AppState &state) {
    const QString settingsPath = state.filePath(state.SettingsFileName);
    const auto settingsImage = readRegularFile(settingsPath);
    noteSeenOnDisk(state, state.SettingsFileName, settingsImage);
    const QString genrePath = state.filePath(state.GenreFileName);
    const auto genreImage = readRegularFile(genrePath);
    noteSeenOnDisk(state, state.GenreFileName, genreImage);
    readSettingsImages(state, {QFileInfo::exists(settingsPath), settingsImage},
                       {QFileInfo::exists(genrePath), genreImage});
}

void readSettingsImages(AppState &state, const StoredImage &settings, const StoredImage &genres) {
    for (auto &slot : state.Settings) slot.clear();
    for (auto &slot : state.GenreSelection) slot.clear();
    state.SettingsUnreadable = false;
    size_t filled = 0;
    if (!readSlots(settings.bytes, state.Settings, filled)) {
        // "set2" stays unread. Unless "set1" is simply missing (a first start), neither file may be
        // replaced: "set2" would lose the genre selection it was never read for.
        state.SettingsUnreadable = settings.exists;
        return;
    }
    // An error after the tenth line loses nothing: the ten flags were read.
    if (!readSlots(genres.bytes, state.GenreSelection, filled) && filled < static_cast<size_t>(kGenreCount)
        && genres.exists)
        state.SettingsUnreadable = true;
}

std::optional<QByteArray> historyImage(const AppState &state) {
    return encodedLines(historyLines(state));
}

std::optional<QByteArray> settingsImage(const AppState &state) {
    QStringList settings;
    for (int s = 1; s <= 5; ++s) settings.append(state.Settings[s]);
    return encodedLines(settings);
}

std::optional<QByteArray> genreSelectionImage(const AppState &state) {
    QStringList genres;
    for (int g = 1; g <= kGenreCount; ++g) genres.append(state.GenreSelection[g]);
    return encodedLines(genres);
}

namespace {

// The history line is fixed-width: whatever a record holds, each column keeps its width and no value can
// break the line, so one bad value never shifts the fields after it.
QString idColumn(const QString &id) {
    QString column = id.leftJustified(kQuestionIdLength, QLatin1Char(' '), true);
    for (QChar &c : column)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return column;
}

// Result, range symbol and exclusion flag: one printable ASCII character, else " ".
QChar oneCharacterColumn(QChar c) {
    return c >= QLatin1Char(' ') && c < QChar(0x7F) ? c : QLatin1Char(' ');
}

// One of the ten genre codes, else " " (as for an unanswered place).
QString genreColumn(const QString &code) {
    return genreIndexOfCode(code) != 0 ? code : QStringLiteral(" ");
}

} // namespace

QChar historySymbolColumn(const QString &text) {
    return text.size() == 1 ? text.front() : QLatin1Char(' ');
}

QString historyLine(const HistoryRecord &record) {
    return idColumn(record.QuestionId) + oneCharacterColumn(QChar(char16_t(record.Result)))
           + oneCharacterColumn(record.RangeSymbol) + oneCharacterColumn(QChar(char16_t(record.Exclusion)))
           + genreColumn(record.GenreCode);
}

namespace {

// Where each column of a history line starts: the id fills the first seven.
constexpr qsizetype kResultColumn = kQuestionIdLength;
constexpr qsizetype kRangeSymbolColumn = kResultColumn + 1;
constexpr qsizetype kExclusionColumn = kRangeSymbolColumn + 1;
constexpr qsizetype kGenreColumn = kExclusionColumn + 1;

// The fields of one history line; make turns a part of the line into a string. A short line gives
// shorter or empty text fields, and blank one-character columns; a column's character is kept as read.
template <typename Make> HistoryRecord recordFromLine(QStringView line, Make make) {
    const auto column = [&](qsizetype at) { return at < line.size() ? line[at].unicode() : u' '; };
    HistoryRecord record;
    record.QuestionId = make(line.left(kQuestionIdLength));
    record.Result = AnswerResult{column(kResultColumn)};
    record.RangeSymbol = QChar(column(kRangeSymbolColumn));
    record.Exclusion = ExclusionFlag{column(kExclusionColumn)};
    record.GenreCode = make(line.mid(kGenreColumn));
    return record;
}

} // namespace

HistoryRecord historyRecordFromLine(QStringView line) {
    return recordFromLine(line, [](QStringView part) { return part.toString(); });
}

void ReadHistory(AppState &state) {
    const QString path = state.filePath(state.HistoryFileName);
    const auto image = readRegularFile(path);
    noteSeenOnDisk(state, state.HistoryFileName, image);
    readHistoryImage(state, {QFileInfo::exists(path), image});
}

void readHistoryImage(AppState &state, const StoredImage &file) {
    state.QuestionHistory.clear();
    state.HistoryUnreadable = false;
    if (!file.exists) return;

    std::optional<QString> text;
    if (file.bytes) text = platform::decodeCp932(*file.bytes);
    if (!text) {
        state.HistoryUnreadable = true;
        return;
    }
    // The records' fields point into the decoded file, which the state keeps: 9,999 records make no
    // 50,000 strings of their own.
    auto storage = std::make_shared<const QString>(std::move(*text));
    const QStringView lines(*storage);
    qsizetype count = 0;
    forEachLine(lines, [&](QStringView) { return ++count > 0; });

    // Only the records that will be kept are made.
    const std::int64_t drop = History::recordsToDrop(count, 0);
    const auto shared = [](QStringView part) { return QString::fromRawData(part.data(), part.size()); };
    std::vector<HistoryRecord> records;
    records.reserve(static_cast<size_t>(count - drop));
    qsizetype index = 0;
    forEachLine(lines, [&](QStringView line) {
        if (index++ >= drop) records.push_back(recordFromLine(line, shared));
        return true;
    });
    state.QuestionHistory.assign(std::move(records));
    state.TextStorage.push_back(std::move(storage));
}

QStringList SaveAll(AppState &state) {
    QStringList failed;
    state.ChangedOnDisk.clear();
    // Another program's version of a file is never replaced without a word: the file stays as it is.
    const auto unchanged = [&](const QString &name) {
        if (!changedOnDisk(state, name)) return true;
        state.ChangedOnDisk.append(name);
        failed.append(name);
        return false;
    };

    const QString historyPath = state.filePath(state.HistoryFileName);
    if (!(state.HistoryUnreadable && state.QuestionHistory.isEmpty()) && unchanged(state.HistoryFileName)) {
        bool ok = true;
        if (state.HistoryUnreadable) {
            ok = keepUnreadableFile(historyPath);
            if (ok) state.HistoryUnreadable = false;
        }
        if (!ok || !saveStateFile(state, state.HistoryFileName, historyImage(state)))
            failed.append(state.HistoryFileName);
    }

    if (unchanged(state.FlagFileName) && !SaveFlags(state)) failed.append(state.FlagFileName);

    // Settings files that could not be read stay as they are (the user was told at start-up).
    if (state.SettingsUnreadable) return failed;
    if (unchanged(state.SettingsFileName) && !saveStateFile(state, state.SettingsFileName, settingsImage(state)))
        failed.append(state.SettingsFileName);
    if (unchanged(state.GenreFileName) && !saveStateFile(state, state.GenreFileName, genreSelectionImage(state)))
        failed.append(state.GenreFileName);
    return failed;
}

} // namespace core
