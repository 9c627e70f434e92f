/*
 * Runs velk's command-line actions under a QCoreApplication, with no window. runCommandLine reads
 * the arguments and either prints the help or passes an absolute archive path to restore. restore
 * enters the packaged installation folder when there is one, takes the folder lock, finishes an
 * interrupted restore, reads the candidate files, checks the archive and backs up the current
 * data, and only then restores. Reports go to stdout and problems to stderr; the exit status is 0
 * on success, 1 for a failed step and 2 for bad arguments.
 */
#include "app/command_line.h"

#include "app/startup.h"
#include "core/app_state.h"
#include "core/backup.h"
#include "core/candidate_files.h"
#include "core/installation_folder.h"
#include "platform/folder_lock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

#ifdef VELK_TEST_HOOKS
#include <csignal>
#include <unistd.h>
#endif

namespace app {
namespace {

// Converted to the locale's 8-bit encoding and flushed at once, so lines on stdout and stderr
// appear in the order they were said.
void say(std::FILE *stream, const QString &text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

#ifdef VELK_TEST_HOOKS
// The crash tests stop the real program after a chosen step of the restore, as a kill at that moment would.
void killAfterRestoreStepForTests() {
    const int killAt = qEnvironmentVariableIntValue("VELK_TEST_KILL_AFTER_RESTORE_STEP");
    // An unset or non-positive value leaves restores alone; with 3, the observer's third call
    // sends SIGKILL to velk itself.
    if (killAt <= 0) return;
    backup::setRestoreStepObserver([killAt, count = 0](int) mutable {
        if (++count == killAt) ::kill(::getpid(), SIGKILL);
    });
}
#endif

int restore(const QString &archivePath) {
    core::AppState state;
    const QString shipped = core::packagedDataFolder();
    if (!shipped.isEmpty()) {
        const core::PreparedFolder prepared = core::prepareInstallationFolder(shipped);
        core::printNotices(prepared);
        if (!prepared.problem.isEmpty()) say(stderr, prepared.problem);
        if (!QDir::setCurrent(prepared.folder)) {
            say(stderr, QStringLiteral("個人用のインストールフォルダーを開けません: %1").arg(prepared.folder));
            return 1;
        }
    }
    platform::FolderLock lock;
    const QString lockFile = state.filePath(kLockFileName);
    switch (lock.lock(lockFile)) {
    case platform::FolderLock::Outcome::Locked:
        break;
    case platform::FolderLock::Outcome::HeldElsewhere:
        say(stderr, alreadyRunningMessage());
        return 1;
    // Without a usable lock the restore goes on after the warning; only a lock held by another
    // velk stops it.
    case platform::FolderLock::Outcome::Unavailable:
        say(stderr, lockUnavailableMessage(lockFile));
        break;
    }
    // A restore cut short earlier is settled before any stale file is removed or any candidate
    // file is read.
    const QString notice = backup::finishInterruptedRestore(state);
    if (!notice.isEmpty()) say(stdout, notice);
    core::removeStaleSaveFiles(state);
    core::readCandidateFiles(state);

    const backup::CheckedArchive archive = backup::checkArchiveFile(archivePath, state);
    if (!archive.problem.isEmpty()) {
        say(stderr, archive.problem);
        return 1;
    }
    for (const QString &note : archive.notes) say(stdout, note);
    if (!archive.notHeld.isEmpty())
        say(stdout, QStringLiteral("このファイルにない「%1」は、今のまま残します。")
                        .arg(archive.notHeld.join(QStringLiteral("」「"))));
    QString warning;
    // Nothing is replaced until the current data is backed up; a failed backup ends with status 1,
    // while a warning is only printed.
    if (const auto problem = backup::writeBeforeAction(state, backup::Reason::Restore, &warning)) {
        say(stderr, *problem);
        return 1;
    }
    if (!warning.isEmpty()) say(stderr, warning);
#ifdef VELK_TEST_HOOKS
    killAfterRestoreStepForTests();
#endif
    if (const auto problem = backup::restoreArchive(state, archive)) {
        say(stderr, *problem);
        return 1;
    }
    QStringList names;
    for (const backup::ArchiveEntry &file : archive.files) names.append(file.name);
    say(stdout,
        QStringLiteral("復元しました（%1）。復元の前のデータは「%2」にバックアップしてあります。")
            .arg(names.join(QStringLiteral("、")), QDir::toNativeSeparators(backup::primaryBackupFolder(state))));
    return 0;
}

} // namespace

const char *commandLineHelp() {
    return "使い方: velk [オプション]\n"
           "オプションなしで起動すると、問題ドリルのメニューを開きます。\n"
           "\n"
           "オプション:\n"
           "  --restore ファイル  バックアップの zip ファイルから解答履歴と設定を復元して終了します。\n"
           "                      画面がなくても使えます。今のデータは先に「バックアップ」フォルダーに\n"
           "                      バックアップし、zip ファイルにあるファイルを全部置き換えます。\n"
           "  -h, --help          このオプションの一覧を表示して終了します。\n";
}

// One of these arguments anywhere is enough; without one, even unknown arguments go to the
// windowed start.
bool isCommandLineRun(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (!std::strcmp(arg, "--help") || !std::strcmp(arg, "-h") || !std::strcmp(arg, "--restore")
            || !std::strncmp(arg, "--restore=", 10))
            return true;
    }
    return false;
}

int runCommandLine(int &argc, char **argv) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velk"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    QString archive;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // Help is printed as soon as it is met, but an unknown option before it ends with status 2
        // first.
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            std::fputs(commandLineHelp(), stdout);
            return 0;
        }
        // A trailing --restore with no value falls through to the unknown-option branch and gives
        // status 2; with several --restore options the last one counts.
        if (arg == QLatin1String("--restore") && i + 1 < args.size())
            archive = args[++i];
        else if (arg.startsWith(QLatin1String("--restore=")))
            archive = arg.mid(10);
        else {
            std::fprintf(stderr, "velk: %s\n\n%s",
                         QStringLiteral("分からないオプションです: %1").arg(arg).toLocal8Bit().constData(),
                         commandLineHelp());
            return 2;
        }
    }
    if (archive.isEmpty()) {
        std::fprintf(stderr, "velk: %s\n", "--restore には復元する zip ファイルを指定してください。");
        return 2;
    }
    // The file is named from the folder velk was started in, before a package build moves elsewhere.
    return restore(QFileInfo(archive).absoluteFilePath());
}

} // namespace app
