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
#include <QRegularExpression>

#include <optional>

namespace core {
namespace {

// Reads a text file line by line until fn returns false; false when the file cannot be read or a line is
// not valid code page 932 (the lines before it have been read). The whole file is decoded at once where it
// can be: CR and LF never occur inside a double-byte character, so splitting after decoding gives the
// same lines.
template <typename Fn> bool readLines(const QString &path, Fn &&fn) {
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray image = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (const auto text = platform::decodeCp932(image)) {
        return forEachLine(QStringView(*text), fn);
    }
    forEachLine(QByteArrayView(image), [&](QByteArrayView line) {
        const auto text = platform::decodeCp932(line);
        return text && fn(QStringView(*text));
    });
    return false;
}

// Fills slots 1.. of an array; a line beyond the last slot is an error that ends the reading. False on any
// error; filled tells how many slots were read.
template <size_t N> bool readSlots(const QString &path, std::array<QString, N> &values, size_t &filled) {
    size_t next = 1;
    const bool read = readLines(path, [&](QStringView line) {
        if (next >= N) return false;
        values[next++] = line.toString();
        return true;
    });
    filled = next - 1;
    return read;
}

bool saveLines(const QString &path, const QStringList &lines) {
    // One encoder for the whole file: opening a converter costs more than encoding a line.
    QString text = lines.join(QLatin1String("\r\n"));
    if (!lines.isEmpty()) text.append(QLatin1String("\r\n"));
    const auto image = platform::encodeCp932(text);
    if (!image) return false;
    return platform::writeFileDurably(path, *image);
}

QByteArray fileImage(const QString &path, bool *ok) {
    QFile file(path);
    QByteArray image;
    *ok = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    if (*ok) image = file.readAll();
    *ok = *ok && file.error() == QFileDevice::NoError;
    return image;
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

void removeStaleSaveFiles(const AppState &state) {
    // A save writes "<name>.XXXXXX" beside the file and renames it; a program killed in between leaves it.
    // A suffix of lower-case letters only may be a person's own copy ("rireki.backup"), so it stays; a
    // leftover that happens to look like that is only a stray file.
    QStringList patterns;
    for (const QString &name :
         {state.HistoryFileName, state.HistoryFileName + QStringLiteral(".bak"), state.SettingsFileName,
          state.GenreFileName, state.FlagFileName, state.FlagFileName + QStringLiteral(".bak")}) {
        if (!name.isEmpty())
            patterns.append(QRegularExpression::escape(name) + QStringLiteral("\\.(?![a-z]{6}$)[A-Za-z0-9]{6}"));
    }
    const QRegularExpression leftover(QRegularExpression::anchoredPattern(patterns.join(QLatin1Char('|'))));
    QDir folder(state.WorkingFolder);
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (leftover.match(name).hasMatch()) folder.remove(name);
    }
}

bool keepUnreadableFile(const QString &path) {
    if (!QFileInfo::exists(path)) return true;
    bool read = false;
    const QByteArray damaged = fileImage(path, &read);
    if (!read) return false;
    const QString aside = path + QStringLiteral(".bak");
    if (QFileInfo::exists(aside)) {
        bool readAside = false;
        if (fileImage(aside, &readAside) == damaged && readAside) return true;
        if (!moveToNumberedName(aside)) return false;
    }
    return platform::writeFileDurably(aside, damaged);
}

QString historyCopyFileName(const AppState &state) {
    return state.HistoryFileName + QStringLiteral(".bak");
}

bool keepHistoryCopy(const AppState &state) {
    const QString aside = state.filePath(historyCopyFileName(state));
    if (QFileInfo::exists(aside) && !readLines(aside, [](QStringView) { return true; }) && !moveToNumberedName(aside))
        return false;
    return saveLines(aside, historyLines(state));
}

QString saveFailureMessage(const QStringList &fileNames) {
    QStringList quoted;
    for (const QString &name : fileNames) quoted.append(QStringLiteral("「%1」").arg(name));
    return QStringLiteral("ファイル%1を保存できませんでした。\n前回保存した内容はそのまま残っています。\n"
                          "保存先のフォルダの空き容量と書き込み権限を確認してください。")
        .arg(quoted.join(QStringLiteral("、")));
}

void ReadSettings(AppState &state) {
    for (auto &slot : state.Settings) slot.clear();
    for (auto &slot : state.GenreSelection) slot.clear();
    state.SettingsUnreadable = false;
    size_t filled = 0;
    const QString settingsPath = state.filePath(state.SettingsFileName);
    if (!readSlots(settingsPath, state.Settings, filled)) {
        // "set2" stays unread. Unless "set1" is simply missing (a first start), neither file may be
        // replaced: "set2" would lose the genre selection it was never read for.
        state.SettingsUnreadable = QFileInfo::exists(settingsPath);
        return;
    }
    const QString genrePath = state.filePath(state.GenreFileName);
    // An error after the tenth line loses nothing: the ten flags were read.
    if (!readSlots(genrePath, state.GenreSelection, filled) && filled < static_cast<size_t>(kGenreCount)
        && QFileInfo::exists(genrePath))
        state.SettingsUnreadable = true;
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
    state.QuestionHistory.clear();
    state.HistoryUnreadable = false;
    const QString path = state.filePath(state.HistoryFileName);
    if (!QFileInfo::exists(path)) return;

    std::optional<QString> text;
    QFile file(path);
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) {
        const QByteArray image = file.readAll();
        if (file.error() == QFileDevice::NoError) text = platform::decodeCp932(image);
    }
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

    const QString historyPath = state.filePath(state.HistoryFileName);
    if (!(state.HistoryUnreadable && state.QuestionHistory.isEmpty())) {
        const QStringList lines = historyLines(state);
        bool ok = true;
        if (state.HistoryUnreadable) {
            ok = keepUnreadableFile(historyPath);
            if (ok) state.HistoryUnreadable = false;
        }
        if (!ok || !saveLines(historyPath, lines)) failed.append(state.HistoryFileName);
    }

    if (!SaveFlags(state)) failed.append(state.FlagFileName);

    // Settings files that could not be read stay as they are (the user was told at start-up).
    if (state.SettingsUnreadable) return failed;

    QStringList settings;
    for (int s = 1; s <= 5; ++s) settings.append(state.Settings[s]);
    if (!saveLines(state.filePath(state.SettingsFileName), settings)) failed.append(state.SettingsFileName);

    QStringList genres;
    for (int g = 1; g <= kGenreCount; ++g) genres.append(state.GenreSelection[g]);
    if (!saveLines(state.filePath(state.GenreFileName), genres)) failed.append(state.GenreFileName);

    return failed;
}

} // namespace core
