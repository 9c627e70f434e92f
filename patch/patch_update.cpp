#include "patch/patch_update.h"

#include "platform/drive_map.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <unistd.h>
#endif

namespace patch {

namespace {

const QString kUnchanged = QStringLiteral("インストールされているファイルは変更していません。");

QString shown(const QString &path) {
    return QDir::toNativeSeparators(QDir::cleanPath(path));
}

Outcome unreadable(const QString &payload) {
    return {false, QStringLiteral("修正ファイル「%1」が読み込めません。\n%2").arg(shown(payload), kUnchanged)};
}

Outcome unwritable(const QString &target) {
    return {false, QStringLiteral("「%1」に書き込めません。\n%2").arg(shown(target), kUnchanged)};
}

std::filesystem::path fsPath(const QString &path) {
    return std::filesystem::path(path.toStdU16String());
}

// Replaces `to` by `from` in one step (the old `to`, if any, is gone at the same moment).
bool replaceFile(const QString &from, const QString &to) {
    std::error_code error;
    std::filesystem::rename(fsPath(from), fsPath(to), error);
    return !error;
}

bool syncToDisk(QFile &file) {
    if (!file.flush()) return false;
#ifdef Q_OS_WIN
    return true;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// Makes the renames themselves durable.
void syncFolder(const QString &folder) {
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#else
    Q_UNUSED(folder);
#endif
}

constexpr auto kOwnerRw = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The new file keeps the old one's permissions; the program file can always be run by its owner,
// and by whoever may read it.
QFileDevice::Permissions permissionsFor(const QString &target, bool program) {
    const QFileInfo old(target);
    QFileDevice::Permissions permissions =
        old.isFile() ? old.permissions() : kOwnerRw | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    permissions |= kOwnerRw;
    if (program) {
        permissions |= QFileDevice::ExeOwner;
        if (permissions & QFileDevice::ReadGroup) permissions |= QFileDevice::ExeGroup;
        if (permissions & QFileDevice::ReadOther) permissions |= QFileDevice::ExeOther;
    }
    return permissions;
}

// A payload copied into a temporary file beside its target, removed again unless it was moved in.
struct Staged {
    std::unique_ptr<QTemporaryFile> file;
    QString target;
};

enum class StageError { None, Read, Write };

StageError stage(QFile &payload, const QString &target, bool program, Staged &staged) {
    staged.target = target;
    staged.file = std::make_unique<QTemporaryFile>(QFileInfo(target).dir().filePath(QStringLiteral(".patch-XXXXXX")));
    QTemporaryFile &copy = *staged.file;
    if (!copy.open()) return StageError::Write;
    char buffer[1 << 16];
    for (;;) {
        const qint64 read = payload.read(buffer, sizeof buffer);
        if (read < 0) return StageError::Read;
        if (read == 0) break;
        if (copy.write(buffer, read) != read) return StageError::Write;
    }
    if (!syncToDisk(copy)) return StageError::Write;
    if (!copy.setPermissions(permissionsFor(target, program))) return StageError::Write;
    copy.close();
    return StageError::None;
}

bool moveIn(Staged &staged) {
    if (!replaceFile(staged.file->fileName(), staged.target)) return false;
    staged.file->setAutoRemove(false);
    return true;
}

// Keeps the installed program under a spare name so that it can be put back. A second name for the
// same file where the file system allows it, else a copy.
QString keepOldProgram(const QString &program) {
    QTemporaryFile spare(QFileInfo(program).dir().filePath(QStringLiteral(".patch-old-XXXXXX")));
    if (!spare.open()) return {};
    const QString name = spare.fileName();
    spare.close();
    spare.remove();
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(program), fsPath(name), error);
    if (!error) return name;
    if (QFile::copy(program, name)) return name;
    QFile::remove(name);
    return {};
}

// What an earlier run that was killed during its update left in the installation folder: its spare of the
// old program and the copies it had staged. Names that patch alone makes (QTemporaryFile's six letters
// and digits after its own prefix); a person's file never looks like them.
struct Leftovers {
    QString spare;
    QStringList staged;
    bool any() const { return !spare.isEmpty() || !staged.isEmpty(); }
};

Leftovers findLeftovers(const QDir &install) {
    static const QRegularExpression spareName(QStringLiteral("^\\.patch-old-[A-Za-z0-9]{6}$"));
    static const QRegularExpression stagedName(QStringLiteral("^\\.patch-[A-Za-z0-9]{6}$"));
    Leftovers found;
    const auto files = install.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : files) {
        if (spareName.match(name).hasMatch() && found.spare.isEmpty())
            found.spare = install.filePath(name);
        else if (spareName.match(name).hasMatch() || stagedName.match(name).hasMatch())
            found.staged.append(install.filePath(name));
    }
    return found;
}

bool sameContent(const QString &a, const QString &b) {
    std::error_code error;
    if (std::filesystem::equivalent(fsPath(a), fsPath(b), error)) return true;
    QFile first(a);
    QFile second(b);
    if (!first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly) || first.size() != second.size())
        return false;
    while (!first.atEnd()) {
        if (first.read(1 << 16) != second.read(1 << 16)) return false;
    }
    return true;
}

// Brings an installation that an interrupted update left mixed back to one whole state, and removes what
// that update left behind. The update staged and synced both copies before it made its spare, so with a
// spare in place: the program still the spare means nothing was replaced yet; otherwise the program is new,
// and "data" is new too unless one staged copy (the bank's; the program's was moved in) is still there.
// Only when the leftovers do not tell which is which is the old program put back. What was done, for the
// message; empty when nothing was left.
QString recoverInterruptedUpdate(const QString &installFolder) {
    const QDir install(installFolder);
    Leftovers left = findLeftovers(install);
    if (!left.any()) return {};
    const QString program = install.filePath(kProgramFile);
    QString done = QStringLiteral("前回中断された修正の一時ファイルを削除しました。");
    if (!left.spare.isEmpty() && !sameContent(program, left.spare)) {
        if (left.staged.size() == 1 && replaceFile(left.staged.takeFirst(), install.filePath(kBankFile))) {
            done = QStringLiteral("前回中断された修正を完了し、残っていた一時ファイルを削除しました。");
        } else if (left.staged.isEmpty()) {
            done = QStringLiteral("前回中断された修正を完了し、残っていた一時ファイルを削除しました。");
        } else if (replaceFile(left.spare, program)) {
            left.spare.clear();
            done = QStringLiteral("前回中断された修正を元に戻し、残っていた一時ファイルを削除しました。");
        }
    }
    for (const QString &file : left.staged) QFile::remove(file);
    if (!left.spare.isEmpty()) QFile::remove(left.spare);
    syncFolder(installFolder);
    if (findLeftovers(install).any()) return QStringLiteral("前回中断された修正の一時ファイルを削除できませんでした。");
    return done;
}

// The outcome with what was done about an earlier interrupted update said first.
Outcome withRecovery(const QString &recovery, Outcome outcome) {
    if (!recovery.isEmpty()) outcome.message = recovery + QLatin1Char('\n') + outcome.message;
    return outcome;
}

// Stages both payloads and moves them in; see applyPatch.
Outcome update(const QString &payloadFolder, const QString &installFolder) {
    const QDir install(installFolder);
    const QString program = install.filePath(kProgramFile);
    const QString bank = install.filePath(kBankFile);

    const QDir payloads(payloadFolder);
    QFile newProgram(payloads.filePath(kProgramPayload));
    QFile newBank(payloads.filePath(kBankPayload));
    for (QFile *payload : {&newProgram, &newBank}) {
        if (!QFileInfo(payload->fileName()).isFile() || !payload->open(QIODevice::ReadOnly))
            return unreadable(payload->fileName());
    }

    Staged stagedProgram;
    Staged stagedBank;
    for (const auto &[payload, staged, target, isProgram] :
         {std::tuple{&newProgram, &stagedProgram, program, true}, std::tuple{&newBank, &stagedBank, bank, false}}) {
        switch (stage(*payload, target, isProgram, *staged)) {
        case StageError::None:
            break;
        case StageError::Read:
            return unreadable(payload->fileName());
        case StageError::Write:
            return unwritable(target);
        }
    }

    const QString oldProgram = keepOldProgram(program);
    if (oldProgram.isEmpty()) return unwritable(program);
    if (!moveIn(stagedProgram)) {
        QFile::remove(oldProgram);
        return unwritable(program);
    }
    if (!moveIn(stagedBank)) {
        if (replaceFile(oldProgram, program)) {
            syncFolder(installFolder);
            return unwritable(bank);
        }
        QFile::remove(oldProgram);
        return {false, QStringLiteral("「%1」に書き込めません。\n「%2」だけが新しくなっています。")
                           .arg(shown(bank), shown(program))};
    }
    QFile::remove(oldProgram);
    syncFolder(installFolder);
    return {true, kDoneMessage};
}

} // namespace

QString installationFolder() {
    return platform::localPath(kInstallationFolder);
}

Outcome applyPatch(const QString &payloadFolder, const QString &installFolder) {
    const QDir install(installFolder);
    const QString program = install.filePath(kProgramFile);
    if (!QFileInfo(program).isFile()) return {false, kNotInstalledMessage};
    const QString recovery = recoverInterruptedUpdate(installFolder);
    return withRecovery(recovery, update(payloadFolder, installFolder));
}

} // namespace patch
