/*
 * Makes the per-user installation folder ready to use. It creates zuhan/, moves files of the
 * earlier layout in from the XDG data folder, then seeds the bank and figures from seedFolder
 * where they are missing. prepareInstallationFolder records moved names, names left in both places
 * and the first problem in one PreparedFolder, stopping at the first failure. printNotices later
 * reports from that same value. Each step checks for an existing entry first, so a file already in
 * the installation folder is not replaced.
 */
#include "core/installation_folder.h"

#include "platform/drive_map.h"
#include "platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace core {

namespace {

// The files of the earlier layout, kept directly in the data folder.
const QStringList kEarlierFiles = {QStringLiteral("data"), QStringLiteral("rireki"), QStringLiteral("rireki.bak"),
                                   QStringLiteral("set1"), QStringLiteral("set2")};

// The velk folder under $XDG_DATA_HOME, or under ~/.local/share when that variable is unset or
// empty, made absolute.
QString earlierFolder() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty()) data = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(QDir(data).absoluteFilePath(QStringLiteral("velk"))).absolutePath();
}

// True only when both paths exist and resolve to one folder. canonicalFilePath is empty for a
// missing path, so a missing earlier folder is never taken for the installation folder; the move
// step then simply finds no files.
bool sameFolder(const QString &a, const QString &b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// The bank arrives whole or not at all.
bool putWhole(const QString &from, const QString &to) {
    // The whole shipped file is read before anything is written. A read error returns false
    // without touching the destination.
    QFile shipped(from);
    if (!shipped.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = shipped.readAll();
    return shipped.error() == QFileDevice::NoError && platform::writeFileDurably(to, bytes);
}

QString cannotMake(const QString &path) {
    return QStringLiteral("個人用のインストールフォルダーに次のファイルまたはフォルダーを用意できませんでした。\n%1")
        .arg(QDir::toNativeSeparators(path));
}

} // namespace

// Empty unless the build defines VELK_PACKAGED_DATA_FOLDER, in which case it is that macro's text.
QString packagedDataFolder() {
#ifdef VELK_PACKAGED_DATA_FOLDER
    return QStringLiteral(VELK_PACKAGED_DATA_FOLDER);
#else
    return {};
#endif
}

PreparedFolder prepareInstallationFolder(const QString &seedFolder) {
    PreparedFolder prepared;
    prepared.folder = QDir::cleanPath(platform::installationFolder());
    prepared.earlier = earlierFolder();
    const QDir folder(prepared.folder);
    const QString figures = folder.filePath(QStringLiteral("zuhan"));
    // mkpath also makes the installation folder itself. If this fails, nothing else is tried and
    // problem names the figures folder.
    if (!QDir().mkpath(figures)) {
        prepared.problem = cannotMake(figures);
        return prepared;
    }

    // The earlier layout: moved once; a file that exists in both places is left where it is.
    if (!sameFolder(prepared.earlier, prepared.folder)) {
        const QDir earlier(prepared.earlier);
        for (const QString &name : kEarlierFiles) {
            // After the attempted rename, a name still present in the earlier folder is reported
            // as kept, otherwise as moved. It is still present when the installation folder
            // already had it or when the rename failed.
            const QString from = earlier.filePath(name);
            // Only regular files move; a missing name, or a folder with that name, is skipped.
            if (!QFileInfo(from).isFile()) continue;
            // rename() never replaces an existing entry.
            if (!QFileInfo::exists(folder.filePath(name))) QFile::rename(from, folder.filePath(name));
            (QFileInfo::exists(from) ? prepared.kept : prepared.moved).append(name);
        }
    }

    const QDir seed(seedFolder);
    const QString bank = folder.filePath(QStringLiteral("data"));
    // The bank is seeded only when missing, so an existing data file is never replaced. A failed
    // seed stops before the figures are copied.
    if (!QFileInfo::exists(bank) && !putWhole(seed.filePath(QStringLiteral("data")), bank)) {
        prepared.problem = cannotMake(bank);
        return prepared;
    }
    const QDir seedFigures(seed.filePath(QStringLiteral("zuhan")));
    // Each shipped figure is copied only where no file of that name exists. The first failed copy
    // stops the loop and leaves the earlier copies in place.
    for (const QString &name : seedFigures.entryList(QDir::Files)) {
        const QString to = QDir(figures).filePath(name);
        if (QFileInfo::exists(to)) continue;
        if (!QFile::copy(seedFigures.filePath(name), to)) {
            prepared.problem = cannotMake(to);
            return prepared;
        }
    }
    // An empty problem is how a caller tells that preparation succeeded.
    return prepared;
}

// Moves go to standard output and are flushed, so they appear before the standard error lines that
// follow. Each kept name gets two lines: one names both copies, the other the copy in use.
void printNotices(const PreparedFolder &prepared) {
    if (!prepared.moved.isEmpty()) {
        std::printf("velk: moved %s from %s\n", qPrintable(prepared.moved.join(QLatin1Char(' '))),
                    qPrintable(prepared.earlier));
        std::printf("      into the installation folder %s\n", qPrintable(prepared.folder));
        std::fflush(stdout);
    }
    for (const QString &name : prepared.kept) {
        std::fprintf(stderr, "velk: %s/%s was not moved: the installation folder already has a %s.\n",
                     qPrintable(prepared.earlier), qPrintable(name), qPrintable(name));
        std::fprintf(stderr, "      Both are kept; velk uses %s/%s.\n", qPrintable(prepared.folder), qPrintable(name));
    }
}

} // namespace core
