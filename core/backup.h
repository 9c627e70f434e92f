#pragma once
// Backups of the candidate's files, their restore, and the data carried to another computer.
//
// A backup is an ordinary zip of every file that core::candidateFiles() marks `backedUp`, as it was last
// saved, written beside its final name and renamed (whole or absent). Backups go into 「バックアップ」 beside
// the files and, when one is chosen, into a second folder (core::backupSecondFolder). Their names say when
// and why each was made and how many answers it holds: velk-YYYYMMDD-HHMMSS-<reason>-r<records>[-l<log
// lines>][-<n>].zip. Kept: 12 daily, 10 weekly, 9 monthly, and the 10 newest written before an action;
// older ones are deleted only after the new one is whole.
//
// A restore replaces every file the archive holds, or none: the files are written into a staging folder
// beside them and flushed, a journal naming them is written (the commit), each is renamed into place, and
// the journal and folder are removed. finishInterruptedRestore, at start-up before any file is read,
// completes a restore whose journal exists and drops a staging folder without one.
#include "core/app_state.h"
#include "core/backup_archive.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace backup {

// Why a backup was made. The daily one is written by the first start of a day; every other one just
// before an action that replaces or clears the candidate's data.
enum class Reason { Daily, ClearHistory, ClearExclusions, ClearAnswerLog, Restore, Import };
QString reasonToken(Reason reason); // in the file name
QString reasonText(Reason reason);  // in the list of backups

// The candidate's files as last saved, ready to be compressed away from the UI thread.
struct Snapshot {
    std::vector<ArchiveEntry> files;
    QDateTime taken;
    int historyRecords = 0;
    int logLines = -1; // the verdicts the answer log holds; -1 when there is none
};
// Reads the files on the calling thread, which must be the one that saves them (velk's UI thread): the set
// then never mixes two saves. A file refused for its size or that velk could not read is left out.
Snapshot takeSnapshot(const core::AppState &state);

// One backup in a folder, as its name tells.
struct BackupInfo {
    QString path;
    QDateTime time;
    Reason reason = Reason::Daily;
    int historyRecords = 0;
    int logLines = -1;
};
QString backupFileName(const QDateTime &time, Reason reason, int historyRecords, int logLines, int serial = 0);
std::optional<BackupInfo> parseBackupFileName(const QString &fileName);

// 「バックアップ」 beside the files, then the second folder when one is chosen and exists.
QString primaryBackupFolder(const core::AppState &state);
QStringList backupFolders(const core::AppState &state);
// Every backup in those folders, newest first; one that lies in both is listed once, from the first.
std::vector<BackupInfo> listBackups(const QStringList &folders);

// The backups of one folder that retention deletes, given all of them (the newest included).
QStringList backupsToDelete(const std::vector<BackupInfo> &backups);

// Compresses the snapshot and writes it into each folder (made when it is the first and missing), then
// deletes there what retention lets go. The problem names each folder that could not be written; empty
// when all were.
struct WriteOutcome {
    QStringList written; // the paths
    QString problem;
    bool primaryWritten = false;
};
WriteOutcome writeBackup(const Snapshot &snapshot, Reason reason, const QStringList &folders);

// The first start of a day: when a folder holds no daily backup of today yet, one is written there, away
// from the UI thread; onProblem (called on that other thread) hears what could not be written. The UI
// thread only reads the files.
void startDailyBackup(const core::AppState &state, std::function<void(const QString &problem)> onProblem = {});
// Waits until a backup started in the background is whole (before another is written, and at the end).
void waitForBackgroundBackups();

// The one entry point for an action that is about to replace or clear the candidate's data: writes a
// backup of the files as they are now (waiting first for one in the background) and returns nullopt once
// it is whole in the primary folder; else the message to show, and the action must not go on. A second
// folder that could not be written is named in *warning, when given, but does not stop the action.
std::optional<QString> writeBeforeAction(const core::AppState &state, Reason reason, QString *warning = nullptr);

// An archive checked as velk would read its files: the files, or the problem that refused it (nothing is
// changed then). notes tells what a reader skips by design (a torn last line of an appended file);
// notHeld names the backed-up files it does not hold that are in the folder now, which a restore leaves as
// they are.
struct CheckedArchive {
    std::vector<ArchiveEntry> files;
    QString problem;
    QStringList notes;
    QStringList notHeld;
    int historyRecords = 0;
    int logLines = -1;
};
// Larger than this, an archive file is not read at all; its files unpacked may not together exceed the
// other (each within its own limit too: a real history of 9,999 records is 150 kB, three years of the
// answer log about 16 MB).
inline constexpr qint64 kArchiveFileLimit = 64 * 1024 * 1024;
inline constexpr qint64 kArchiveTotalLimit = 80 * 1024 * 1024;
CheckedArchive checkArchive(QByteArrayView zip, const core::AppState &state);
// Reads an archive file of a sane size and checks it.
CheckedArchive checkArchiveFile(const QString &path, const core::AppState &state);

// Replaces the files the archive holds, all or none (see above), and reads the files into the state again.
// nullopt when done; else the message, and the files are as they were.
std::optional<QString> restoreArchive(core::AppState &state, const CheckedArchive &archive);

// データを書き出す: the same zip as a backup, written whole to path. nullopt when written; else the message.
std::optional<QString> exportData(const core::AppState &state, const QString &path);

// At start-up, under the folder's lock and before any file is read. Returns a notice when a restore that
// was cut short has been completed; an unfinished staging is removed without a word.
QString finishInterruptedRestore(const core::AppState &state);

// The staging folder of a restore, beside the files.
inline const QString kRestoreStagingFolder = QStringLiteral(".velk-restore");

// Called after each step of a restore that changes the disk (tests stop the program there).
void setRestoreStepObserver(std::function<void(int step)> observer);

// Reads the candidate's files into the state again (after a restore).
void reloadCandidateFiles(core::AppState &state);

} // namespace backup
