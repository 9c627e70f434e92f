#include "core/history_file.h"

#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>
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

QStringList historyLines(const AppState &state) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(state.HistoryCount));
    for (std::int64_t k = 1; k <= state.HistoryCount; ++k)
        lines.append(historyLine(state.QuestionHistory[static_cast<size_t>(k)]));
    return lines;
}

} // namespace

QString historyCopyFileName(const AppState &state) {
    return state.HistoryFileName + QStringLiteral(".bak");
}

bool keepHistoryCopy(const AppState &state) {
    const QString aside = state.filePath(historyCopyFileName(state));
    if (QFileInfo::exists(aside) && !readLines(aside, [](QStringView) { return true; })) {
        constexpr int kMaxNumberedCopies = 999;
        int n = 1;
        while (n <= kMaxNumberedCopies && QFileInfo::exists(aside + QLatin1Char('.') + QString::number(n))) ++n;
        if (n > kMaxNumberedCopies || !QFile::rename(aside, aside + QLatin1Char('.') + QString::number(n)))
            return false;
    }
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
    if (!readSlots(state.filePath(state.SettingsFileName), state.Settings)) return;
    readSlots(state.filePath(state.GenreFileName), state.GenreSelection);
}

QString historyLine(const HistoryRecord &record) {
    return record.QuestionId + record.Result + record.RangeSymbol + record.ExclusionFlag + record.GenreCode;
}

namespace {

// The fields of one history line; make turns a part of the line into a string. A short line gives
// shorter or empty fields.
template <typename Make>
HistoryRecord recordFromLine(QStringView line, Make make) {
    HistoryRecord record;
    record.QuestionId = make(line.left(7));
    record.Result = make(line.mid(7, 1));
    record.RangeSymbol = make(line.mid(8, 1));
    record.ExclusionFlag = make(line.mid(9, 1));
    record.GenreCode = make(line.mid(10));
    return record;
}

} // namespace

HistoryRecord historyRecordFromLine(QStringView line) {
    return recordFromLine(line, [](QStringView part) { return part.toString(); });
}

void ReadHistory(AppState &state) {
    state.HistoryCount = 0;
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

    // More than the history can hold: keep the newest records, dropping whole blocks of ten so the
    // blocks the graphs read stay aligned.
    qsizetype drop = 0;
    if (count > kHistoryCapacity) {
        const qsizetype excess = count - kHistoryCapacity;
        drop = (excess + kStandardRunLength - 1) / kStandardRunLength * kStandardRunLength;
    }
    const auto shared = [](QStringView part) { return QString::fromRawData(part.data(), part.size()); };
    qsizetype index = 0;
    std::int64_t k = 0;
    forEachLine(lines, [&](QStringView line) {
        if (index++ >= drop) state.QuestionHistory[static_cast<size_t>(++k)] = recordFromLine(line, shared);
        return true;
    });
    state.HistoryCount = k;
    state.TextStorage.push_back(std::move(storage));
}

QStringList SaveAll(AppState &state) {
    QStringList failed;

    const QString historyPath = state.filePath(state.HistoryFileName);
    if (!(state.HistoryUnreadable && state.HistoryCount == 0)) {
        const QStringList lines = historyLines(state);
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
