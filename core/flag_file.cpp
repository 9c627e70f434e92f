#include "core/flag_file.h"

#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <algorithm>

namespace core {
namespace {

constexpr int kMaxIdLength = 7;

bool plausibleId(QStringView line) {
    if (line.size() > kMaxIdLength) return false;
    return std::none_of(line.begin(), line.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool readImage(const QString &path, QByteArray &image) {
    // Only a regular file: opening a named pipe would wait for a writer for ever.
    if (!QFileInfo(path).isFile()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    image = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool saveImage(const QString &path, const QByteArray &image) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    bool ok = file.write(image) == image.size() && file.flush();
#ifdef Q_OS_UNIX
    ok = ok && ::fsync(file.handle()) == 0;
#endif
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The damaged file is kept before a new one takes its name; an earlier copy that differs is never lost.
bool keepDamaged(const QString &path) {
    QByteArray damaged;
    if (!QFileInfo::exists(path)) return true;
    if (!readImage(path, damaged)) return false;
    const QString aside = path + QStringLiteral(".bak");
    if (QFileInfo::exists(aside)) {
        QByteArray earlier;
        if (readImage(aside, earlier) && earlier == damaged) return true;
        int n = 1;
        while (n < 1000 && QFileInfo::exists(aside + QLatin1Char('.') + QString::number(n))) ++n;
        if (n == 1000 || !QFile::rename(aside, aside + QLatin1Char('.') + QString::number(n))) return false;
    }
    return saveImage(aside, damaged);
}

} // namespace

bool isFlagged(const AppState &state, const QString &questionId) {
    return !questionId.trimmed().isEmpty() && state.Flags.contains(questionId);
}

void setFlagged(AppState &state, const QString &questionId, bool flagged) {
    if (questionId.trimmed().isEmpty()) return;
    if (flagged)
        state.Flags.insert(questionId);
    else
        state.Flags.remove(questionId);
}

QString flagCaption(bool flagged) {
    return flagged ? QStringLiteral("★ 付箋あり") : QStringLiteral("☆ 付箋なし");
}

std::optional<QSet<QString>> parseFlags(const QByteArray &image) {
    const auto text = platform::decodeCp932(image);
    if (!text) return std::nullopt;
    QSet<QString> flags;
    const bool ok = forEachLine(QStringView(*text), [&](QStringView line) {
        if (line.trimmed().isEmpty()) return true;
        if (!plausibleId(line)) return false;
        flags.insert(line.toString());
        return true;
    });
    if (!ok) return std::nullopt;
    return flags;
}

std::optional<QByteArray> flagFileImage(const QSet<QString> &flags) {
    QStringList ids(flags.begin(), flags.end());
    ids.sort();
    QString text;
    for (const QString &id : ids) text.append(id).append(QLatin1String("\r\n"));
    return platform::encodeCp932(text);
}

void ReadFlags(AppState &state) {
    state.Flags.clear();
    state.FlagsUnreadable = false;
    const QString path = state.filePath(state.FlagFileName);
    if (!QFileInfo::exists(path)) return;
    QByteArray image;
    std::optional<QSet<QString>> flags;
    if (readImage(path, image)) flags = parseFlags(image);
    if (!flags) {
        state.FlagsUnreadable = true;
        return;
    }
    state.Flags = std::move(*flags);
}

bool SaveFlags(AppState &state) {
    const QString path = state.filePath(state.FlagFileName);
    if (state.Flags.isEmpty() && (state.FlagsUnreadable || !QFileInfo::exists(path))) return true;
    const auto image = flagFileImage(state.Flags);
    if (!image) return false;
    if (state.FlagsUnreadable) {
        if (!keepDamaged(path)) return false;
        state.FlagsUnreadable = false;
    }
    return saveImage(path, *image);
}

} // namespace core
