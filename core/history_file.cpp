#include "core/history_file.h"

#include "core/bank_file.h"
#include "core/genre_table.h"
#include "platform/durable_file.h"

#include <QFileInfo>

namespace core {
QString historyCopyFileName(const AppState &state) {
    return state.HistoryFileName + QStringLiteral(".bak");
}

bool keepHistoryCopy(const AppState &state) {
    const QString aside = state.filePath(historyCopyFileName(state));
    if (QFileInfo::exists(aside) && !readCp932Lines(readRegularFile(aside), [](QStringView) { return true; })
        && !moveToNumberedName(aside))
        return false;
    const auto image = historyImage(state);
    return image && platform::writeFileDurably(aside, *image);
}

// The whole file is one text, each line appended in place: a save of 9,999 records makes no string a record.
std::optional<QByteArray> historyImage(const AppState &state) {
    QString text;
    text.reserve(static_cast<qsizetype>(state.QuestionHistory.count()) * (kHistoryLineWidth + 2));
    for (const HistoryRecord &record : state.QuestionHistory.records()) {
        appendHistoryLine(text, record);
        text.append(u"\r\n");
    }
    return platform::encodeCp932(text);
}

bool historyLeftAsIs(const AppState &state) {
    return state.HistoryUnreadable && state.QuestionHistory.isEmpty();
}

SaveOutcome saveHistory(AppState &state) {
    if (historyLeftAsIs(state)) return SaveOutcome::Skipped;
    if (state.HistoryUnreadable) {
        if (!keepUnreadableFile(state.filePath(state.HistoryFileName))) return SaveOutcome::Failed;
        state.HistoryUnreadable = false;
    }
    return saveStateFile(state, state.HistoryFileName, historyImage(state)) ? SaveOutcome::Saved : SaveOutcome::Failed;
}

namespace {

// The history line is fixed-width: whatever a record holds, each column keeps its width and no value can
// break the line, so one bad value never shifts the fields after it.
void appendIdColumn(QString &line, const QString &id) {
    for (qsizetype i = 0; i < kQuestionIdLength; ++i) {
        const QChar c = i < id.size() ? id[i] : QLatin1Char(' ');
        line.append(c.category() == QChar::Other_Control ? QLatin1Char(' ') : c);
    }
}

// Result, range symbol and exclusion flag: one printable ASCII character, else " ".
QChar oneCharacterColumn(QChar c) {
    return c >= QLatin1Char(' ') && c < QChar(0x7F) ? c : QLatin1Char(' ');
}

// One of the ten genre codes, else " " (as for an unanswered place).
void appendGenreColumn(QString &line, const QString &code) {
    if (genreIndexOfCode(code) != 0)
        line.append(code);
    else
        line.append(QLatin1Char(' '));
}

} // namespace

QChar historySymbolColumn(const QString &text) {
    return text.size() == 1 ? text.front() : QLatin1Char(' ');
}

static_assert(kHistoryLineWidth == kQuestionIdLength + 3 + 3);

void appendHistoryLine(QString &text, const HistoryRecord &record) {
    appendIdColumn(text, record.QuestionId);
    text.append(oneCharacterColumn(QChar(char16_t(record.Result))));
    text.append(oneCharacterColumn(record.RangeSymbol));
    text.append(oneCharacterColumn(QChar(char16_t(record.Exclusion))));
    appendGenreColumn(text, record.GenreCode);
}

QString historyLine(const HistoryRecord &record) {
    QString line;
    line.reserve(kHistoryLineWidth);
    appendHistoryLine(line, record);
    return line;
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

void readHistoryImage(AppState &state, const StoredImage &file) {
    state.QuestionHistory.clear();
    state.HistoryUnreadable = false;
    // One too large is left as it is and never written in this session: it is not kept aside either.
    if (!file.exists || file.tooLarge) return;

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

} // namespace core
