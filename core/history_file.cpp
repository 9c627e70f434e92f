#include "core/history_file.h"

#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QFile>
#include <QSaveFile>

#include <optional>

namespace core {
namespace {

// Reads a text file line by line until fn returns false; false when the file cannot be read or a line is
// not valid code page 932 (the lines before it have been read). The whole file is decoded at once where it
// can be: CR and LF never occur inside a double-byte character, so splitting after decoding gives the
// same lines.
template <typename Fn>
bool readLines(const QString &path, Fn &&fn) {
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

// Fills slots 1.. of an array; a line beyond the last slot is an error that ends the reading.
template <size_t N>
bool readSlots(const QString &path, std::array<QString, N> &values) {
    size_t next = 1;
    return readLines(path, [&](QStringView line) {
        if (next >= N) return false;
        values[next++] = line.toString();
        return true;
    });
}

bool saveLines(const QString &path, const QStringList &lines) {
    // One encoder for the whole file: opening a converter costs more than encoding a line.
    QString text = lines.join(QLatin1String("\r\n"));
    if (!lines.isEmpty()) text.append(QLatin1String("\r\n"));
    const auto image = platform::encodeCp932(text);
    if (!image) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(*image) != image->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// An unreadable history is kept aside before a new one takes its name.
bool keepUnreadableHistory(const QString &path) {
    if (!QFile::exists(path)) return true;
    const QString aside = path + QStringLiteral(".bak");
    QFile::remove(aside);
    return QFile::copy(path, aside);
}

} // namespace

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
    if (!readSlots(state.filePath(state.SettingsFileName), state.Settings)) return;
    readSlots(state.filePath(state.GenreFileName), state.GenreSelection);
}

QString historyLine(const HistoryRecord &record) {
    return record.QuestionId + record.Result + record.RangeSymbol + record.ExclusionFlag + record.GenreCode;
}

HistoryRecord historyRecordFromLine(QStringView line) {
    SharedValues values;
    return historyRecordFromLine(line, values);
}

HistoryRecord historyRecordFromLine(QStringView line, SharedValues &values) {
    HistoryRecord record;
    record.QuestionId = line.left(7).toString();
    record.Result = values.get(line.mid(7, 1));
    record.RangeSymbol = values.get(line.mid(8, 1));
    record.ExclusionFlag = values.get(line.mid(9, 1));
    record.GenreCode = values.get(line.mid(10));
    return record;
}

QString SharedValues::get(QStringView value) {
    for (const QString &known : known_)
        if (known == value) return known;
    QString fresh = value.toString();
    if (known_.size() < kMaxValues) known_.push_back(fresh);
    return fresh;
}

void ReadHistory(AppState &state) {
    state.HistoryCount = 0;
    state.HistoryUnreadable = false;
    const QString path = state.filePath(state.HistoryFileName);
    if (!QFile::exists(path)) return;

    std::vector<HistoryRecord> records;
    SharedValues values;
    const bool ok = readLines(path, [&](QStringView line) {
        records.push_back(historyRecordFromLine(line, values));
        return true;
    });
    if (!ok) {
        state.HistoryUnreadable = true;
        return;
    }
    // More than the history can hold: keep the newest records, dropping whole blocks of ten so the
    // blocks the graphs read stay aligned.
    size_t drop = 0;
    if (records.size() > static_cast<size_t>(kHistoryCapacity)) {
        const size_t excess = records.size() - static_cast<size_t>(kHistoryCapacity);
        drop = (excess + kStandardRunLength - 1) / kStandardRunLength * kStandardRunLength;
    }
    std::int64_t k = 0;
    for (size_t i = drop; i < records.size(); ++i) state.QuestionHistory[static_cast<size_t>(++k)] = std::move(records[i]);
    state.HistoryCount = k;
}

QStringList SaveAll(AppState &state) {
    QStringList failed;

    const QString historyPath = state.filePath(state.HistoryFileName);
    if (!(state.HistoryUnreadable && state.HistoryCount == 0)) {
        QStringList lines;
        lines.reserve(static_cast<qsizetype>(state.HistoryCount));
        for (std::int64_t k = 1; k <= state.HistoryCount; ++k)
            lines.append(historyLine(state.QuestionHistory[static_cast<size_t>(k)]));
        bool ok = true;
        if (state.HistoryUnreadable) {
            ok = keepUnreadableHistory(historyPath);
            if (ok) state.HistoryUnreadable = false;
        }
        if (!ok || !saveLines(historyPath, lines)) failed.append(state.HistoryFileName);
    }

    QStringList settings;
    for (int s = 1; s <= 5; ++s) settings.append(state.Settings[s]);
    if (!saveLines(state.filePath(state.SettingsFileName), settings)) failed.append(state.SettingsFileName);

    QStringList genres;
    for (int g = 1; g <= kGenreCount; ++g) genres.append(state.GenreSelection[g]);
    if (!saveLines(state.filePath(state.GenreFileName), genres)) failed.append(state.GenreFileName);

    return failed;
}

} // namespace core
