#include "patch/patch_update.h"

#include "platform/drive_map.h"
#include "platform/durable_file.h"
#include "platform/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <memory>
#include <tuple>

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

enum class StageError { None, Read, Write };

// Copies a payload into a temporary file beside its target, flushed to the disk; removed again unless it
// is moved in.
StageError stage(QFile &payload, const QString &target, bool program, std::unique_ptr<platform::StagedFile> &staged) {
    staged = std::make_unique<platform::StagedFile>(target,
                                                    QFileInfo(target).dir().filePath(QStringLiteral(".patch-XXXXXX")));
    if (!staged->open()) return StageError::Write;
    char buffer[1 << 16];
    for (;;) {
        const qint64 read = payload.read(buffer, sizeof buffer);
        if (read < 0) return StageError::Read;
        if (read == 0) break;
        if (!staged->write(QByteArrayView(buffer, read))) return StageError::Write;
    }
    if (!staged->setPermissions(permissionsFor(target, program)) || !staged->finish()) return StageError::Write;
    return StageError::None;
}

// Keeps the installed program under a spare name so that it can be put back. A second name for the
// same file where the file system allows it, else a copy.
QString keepOldProgram(const QString &program) {
    QTemporaryFile spare(QFileInfo(program).dir().filePath(QStringLiteral(".patch-old-XXXXXX")));
    if (!spare.open()) return {};
    const QString name = spare.fileName();
    spare.close();
    spare.remove();
    auto &files = platform::fileOperations();
    if (files.link(program, name)) return name;
    if (files.copy(program, name)) return name;
    QFile::remove(name);
    return {};
}

} // namespace

QString installationFolder() {
    return platform::localPath(kInstallationFolder);
}

Outcome applyPatch(const QString &payloadFolder, const QString &installFolder) {
    const QDir install(installFolder);
    const QString program = install.filePath(kProgramFile);
    const QString bank = install.filePath(kBankFile);
    if (!QFileInfo(program).isFile()) return {false, kNotInstalledMessage};

    const QDir payloads(payloadFolder);
    QFile newProgram(payloads.filePath(kProgramPayload));
    QFile newBank(payloads.filePath(kBankPayload));
    for (QFile *payload : {&newProgram, &newBank}) {
        if (!QFileInfo(payload->fileName()).isFile() || !payload->open(QIODevice::ReadOnly))
            return unreadable(payload->fileName());
    }

    std::unique_ptr<platform::StagedFile> stagedProgram;
    std::unique_ptr<platform::StagedFile> stagedBank;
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
    if (!stagedProgram->commit()) {
        QFile::remove(oldProgram);
        return unwritable(program);
    }
    if (!stagedBank->commit()) {
        if (platform::replaceFile(oldProgram, program)) {
            platform::syncFolder(installFolder);
            return unwritable(bank);
        }
        QFile::remove(oldProgram);
        return {false, QStringLiteral("「%1」に書き込めません。\n「%2」だけが新しくなっています。")
                           .arg(shown(bank), shown(program))};
    }
    QFile::remove(oldProgram);
    platform::syncFolder(installFolder);
    return {true, kDoneMessage};
}

} // namespace patch
