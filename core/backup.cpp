#include "core/backup.h"

#include "core/answer_log.h"
#include "core/candidate_files.h"
#include "core/option_values.h"
#include "core/study_settings.h"
#include "platform/clock.h"
#include "platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace backup {
namespace {

constexpr int kDailyKept = 12;
constexpr int kWeeklyKept = 10;
constexpr int kMonthlyKept = 9;
constexpr int kBeforeActionKept = 10;

const QString kJournalName = QStringLiteral(".journal");
const QByteArray kJournalHeader = "velk restore";

// One backup is written at a time, whichever thread writes it, so that retention never sees a half one.
std::mutex writing;
std::mutex threadsGuard;
std::vector<std::thread> backgroundThreads;
std::function<void(int)> stepObserver;

void step(int number) {
    if (stepObserver) stepObserver(number);
}

int lineCount(const QByteArray &bytes) {
    int lines = static_cast<int>(bytes.count('\n'));
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) ++lines;
    return lines;
}

const core::CandidateFile *fileNamed(const core::AppState &state, const QString &name) {
    for (const core::CandidateFile &file : core::candidateFiles())
        if (file.backedUp && state.*file.name == name) return &file;
    return nullptr;
}

// The answers a set of files holds: the history's records, and the lines of the appended answer log.
void countAnswers(const core::AppState &state, const std::vector<ArchiveEntry> &files, int &records, int &logLines) {
    records = 0;
    logLines = -1;
    for (const ArchiveEntry &entry : files) {
        const core::CandidateFile *file = fileNamed(state, entry.name);
        if (entry.name == state.HistoryFileName)
            records = lineCount(entry.bytes);
        else if (file && file->writing == core::FileWriting::AppendedTo)
            logLines = std::max(logLines, 0) + core::verdictLineCount(entry.bytes);
    }
}

const QRegularExpression &namePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^velk-(\d{8})-(\d{6})-([a-z_]+)-r(\d+)(?:-l(\d+))?(?:-(\d+))?\.zip$)"));
    return pattern;
}

constexpr Reason kReasons[] = {Reason::Daily,          Reason::ClearHistory, Reason::ClearExclusions,
                               Reason::ClearAnswerLog, Reason::Restore,      Reason::Import};

// Backups that a killed write left under their staged name; an hour old, so that another velk writing
// into a shared second folder just now keeps its own.
void removeStaleStagedBackups(const QString &folder, const QDateTime &now) {
    QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList({QStringLiteral(".velk-*.zip.velk-*")}, QDir::Files | QDir::Hidden)) {
        const QString target = entry.fileName().section(QStringLiteral(".velk-"), 0, -2).mid(1);
        if (platform::isStagedFileName(entry.fileName(), target) && entry.lastModified().secsTo(now) > 3600)
            dir.remove(entry.fileName());
    }
}

bool hasDailyOf(const QString &folder, const QDate &day) {
    for (const BackupInfo &info : listBackups({folder}))
        if (info.reason == Reason::Daily && info.time.date() == day) return true;
    return false;
}

QString folderProblem(const QString &folder) {
    return QStringLiteral("バックアップを「%1」に書き込めませんでした。\n"
                          "フォルダーがあること、空き容量と書き込み権限を確認してください。")
        .arg(QDir::toNativeSeparators(folder));
}

} // namespace

QString reasonToken(Reason reason) {
    switch (reason) {
    case Reason::Daily:
        return QStringLiteral("daily");
    case Reason::ClearHistory:
        return QStringLiteral("clear_history");
    case Reason::ClearExclusions:
        return QStringLiteral("clear_exclusions");
    case Reason::ClearAnswerLog:
        return QStringLiteral("clear_log");
    case Reason::Restore:
        return QStringLiteral("restore");
    case Reason::Import:
        return QStringLiteral("import");
    }
    return {};
}

QString reasonText(Reason reason) {
    switch (reason) {
    case Reason::Daily:
        return QStringLiteral("毎日のバックアップ");
    case Reason::ClearHistory:
        return QStringLiteral("解答履歴のクリアの前");
    case Reason::ClearExclusions:
        return QStringLiteral("不出題問題のクリアの前");
    case Reason::ClearAnswerLog:
        return QStringLiteral("学習記録を消す前");
    case Reason::Restore:
        return QStringLiteral("復元の前");
    case Reason::Import:
        return QStringLiteral("データの読み込みの前");
    }
    return {};
}

Snapshot takeSnapshot(const core::AppState &state) {
    Snapshot snapshot;
    snapshot.taken = platform::clock().now();
    for (const core::CandidateFile &file : core::candidateFiles()) {
        const QString &name = state.*file.name;
        if (!file.backedUp || state.TooLargeFiles.contains(name)) continue;
        // A file velk could not read is kept aside by the save rules; a backup holds what restores.
        if (file.unreadable && state.*file.unreadable) continue;
        core::StoredImage image = core::readStoredImage(state.filePath(name), file.sizeLimit);
        if (image.bytes) snapshot.files.push_back({name, std::move(*image.bytes)});
    }
    countAnswers(state, snapshot.files, snapshot.historyRecords, snapshot.logLines);
    return snapshot;
}

QString backupFileName(const QDateTime &time, Reason reason, int historyRecords, int logLines, int serial) {
    QString name = QStringLiteral("velk-%1-%2-r%3")
                       .arg(time.toString(QStringLiteral("yyyyMMdd-HHmmss")), reasonToken(reason))
                       .arg(historyRecords);
    if (logLines >= 0) name += QStringLiteral("-l%1").arg(logLines);
    if (serial > 0) name += QStringLiteral("-%1").arg(serial);
    return name + QStringLiteral(".zip");
}

std::optional<BackupInfo> parseBackupFileName(const QString &fileName) {
    const QRegularExpressionMatch match = namePattern().match(fileName);
    if (!match.hasMatch()) return std::nullopt;
    BackupInfo info;
    info.time = QDateTime::fromString(match.captured(1) + match.captured(2), QStringLiteral("yyyyMMddHHmmss"));
    if (!info.time.isValid()) return std::nullopt;
    const auto reason = std::find_if(std::begin(kReasons), std::end(kReasons),
                                     [&](Reason r) { return reasonToken(r) == match.captured(3); });
    if (reason == std::end(kReasons)) return std::nullopt;
    info.reason = *reason;
    info.historyRecords = match.captured(4).toInt();
    info.logLines = match.captured(5).isEmpty() ? -1 : match.captured(5).toInt();
    info.path = fileName;
    return info;
}

QString primaryBackupFolder(const core::AppState &state) {
    return QFileInfo(state.filePath(QStringLiteral("バックアップ"))).absoluteFilePath();
}

QStringList backupFolders(const core::AppState &state) {
    QStringList folders{primaryBackupFolder(state)};
    const QString second = core::backupSecondFolder(state.Preferences);
    if (!second.isEmpty() && QFileInfo(second).isDir()) {
        const QString absolute = QFileInfo(second).absoluteFilePath();
        if (QDir(absolute) != QDir(folders.first())) folders.append(absolute);
    }
    return folders;
}

std::vector<BackupInfo> listBackups(const QStringList &folders) {
    std::vector<BackupInfo> backups;
    QSet<QString> names;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &name : dir.entryList({QStringLiteral("velk-*.zip")}, QDir::Files)) {
            auto info = parseBackupFileName(name);
            if (!info || names.contains(name)) continue;
            names.insert(name);
            info->path = dir.filePath(name);
            backups.push_back(std::move(*info));
        }
    }
    std::sort(backups.begin(), backups.end(), [](const BackupInfo &a, const BackupInfo &b) {
        if (a.time != b.time) return a.time > b.time;
        return QFileInfo(a.path).fileName() > QFileInfo(b.path).fileName();
    });
    return backups;
}

QStringList backupsToDelete(const std::vector<BackupInfo> &backups) {
    std::vector<const BackupInfo *> newestFirst;
    for (const BackupInfo &info : backups) newestFirst.push_back(&info);
    std::sort(newestFirst.begin(), newestFirst.end(), [](const BackupInfo *a, const BackupInfo *b) {
        if (a->time != b->time) return a->time > b->time;
        return a->path > b->path;
    });
    std::set<const BackupInfo *> kept;
    int beforeAction = 0;
    // The newest daily backup of each of the newest days, weeks and months.
    std::set<qint64> days, weeks, months;
    const auto keepFirstOf = [&](std::set<qint64> &periods, qint64 period, int limit, const BackupInfo *info) {
        if (periods.count(period) || static_cast<int>(periods.size()) >= limit) return;
        periods.insert(period);
        kept.insert(info);
    };
    for (const BackupInfo *info : newestFirst) {
        if (info->reason != Reason::Daily) {
            if (beforeAction++ < kBeforeActionKept) kept.insert(info);
            continue;
        }
        const QDate date = info->time.date();
        int weekYear = 0;
        const int week = date.weekNumber(&weekYear);
        keepFirstOf(days, date.toJulianDay(), kDailyKept, info);
        keepFirstOf(weeks, weekYear * 100 + week, kWeeklyKept, info);
        keepFirstOf(months, date.year() * 100 + date.month(), kMonthlyKept, info);
    }
    QStringList deleted;
    for (const BackupInfo *info : newestFirst)
        if (!kept.count(info)) deleted.append(info->path);
    return deleted;
}

WriteOutcome writeBackup(const Snapshot &snapshot, Reason reason, const QStringList &folders) {
    const std::lock_guard lock(writing);
    WriteOutcome outcome;
    const auto zip = zipArchive(snapshot.files, snapshot.taken);
    QStringList problems;
    for (qsizetype i = 0; i < folders.size(); ++i) {
        const QString &folder = folders[i];
        if (i == 0) QDir().mkpath(folder);
        QString path;
        bool written = false;
        if (zip && QFileInfo(folder).isDir()) {
            removeStaleStagedBackups(folder, snapshot.taken);
            int serial = 0;
            do {
                path = QDir(folder).filePath(
                    backupFileName(snapshot.taken, reason, snapshot.historyRecords, snapshot.logLines, serial++));
            } while (QFileInfo::exists(path));
            written = platform::writeFileDurably(path, *zip);
        }
        if (!written) {
            problems.append(folderProblem(folder));
            continue;
        }
        outcome.written.append(path);
        if (i == 0) outcome.primaryWritten = true;
        // Only now that the new one is whole do the old ones go.
        for (const QString &old : backupsToDelete(listBackups({folder})))
            if (old != path) QFile::remove(old);
    }
    outcome.problem = problems.join(QStringLiteral("\n"));
    return outcome;
}

void startDailyBackup(const core::AppState &state, std::function<void(const QString &)> onProblem) {
    Snapshot snapshot = takeSnapshot(state);
    if (snapshot.files.empty()) return;
    const QStringList folders = backupFolders(state);
    const std::lock_guard lock(threadsGuard);
    backgroundThreads.emplace_back([snapshot = std::move(snapshot), folders, onProblem = std::move(onProblem)] {
        // The primary folder comes first and is made when missing; a second one only when it exists.
        QStringList due;
        for (const QString &folder : folders)
            if (!hasDailyOf(folder, snapshot.taken.date())) due.append(folder);
        if (due.isEmpty()) return;
        if (due.first() != folders.first() && !QFileInfo(due.first()).isDir()) return;
        const WriteOutcome outcome = writeBackup(snapshot, Reason::Daily, due);
        if (!outcome.problem.isEmpty() && onProblem) onProblem(outcome.problem);
    });
}

void waitForBackgroundBackups() {
    std::vector<std::thread> running;
    {
        const std::lock_guard lock(threadsGuard);
        running.swap(backgroundThreads);
    }
    for (std::thread &thread : running) thread.join();
}

std::optional<QString> writeBeforeAction(const core::AppState &state, Reason reason, QString *warning) {
    waitForBackgroundBackups();
    const Snapshot snapshot = takeSnapshot(state);
    // Nothing saved yet: nothing to lose.
    if (snapshot.files.empty()) return std::nullopt;
    const WriteOutcome outcome = writeBackup(snapshot, reason, backupFolders(state));
    if (!outcome.primaryWritten)
        return QStringLiteral("今のデータのバックアップを作れなかったため、中止しました。何も変えていません。\n")
               + outcome.problem;
    if (warning) *warning = outcome.problem;
    return std::nullopt;
}

CheckedArchive checkArchive(QByteArrayView zip, const core::AppState &state) {
    CheckedArchive checked;
    const auto refuse = [&](const QString &problem) {
        checked.files.clear();
        checked.problem =
            QStringLiteral("このファイルからは復元できません。\n%1\n今のデータは何も変えていません。").arg(problem);
        return checked;
    };
    ArchiveLimits limits;
    for (const core::CandidateFile &file : core::candidateFiles()) {
        if (!file.backedUp) continue;
        limits.allowed[state.*file.name] = file.sizeLimit;
    }
    limits.totalLimit = kArchiveTotalLimit;
    UnzippedArchive unzipped = unzipArchive(zip, limits);
    if (!unzipped.problem.isEmpty()) return refuse(unzipped.problem);
    if (unzipped.entries.empty()) return refuse(QStringLiteral("velk のデータファイルが一つも入っていません。"));

    // Read as the next start would read the folder: the archive's files, and the others as they are now.
    core::StoredImages images;
    QSet<QString> held;
    for (const ArchiveEntry &entry : unzipped.entries) {
        held.insert(entry.name);
        images.emplace(entry.name, core::StoredImage{true, entry.bytes, false});
    }
    for (const core::CandidateFile &file : core::candidateFiles()) {
        const QString &name = state.*file.name;
        if (!held.contains(name)) images.emplace(name, core::readStoredImage(state.filePath(name), file.sizeLimit));
    }
    core::AppState scratch;
    for (const core::CandidateFile &file : core::candidateFiles()) {
        scratch.*file.name = state.*file.name;
        if (file.read) file.read(scratch, images);
    }
    for (const ArchiveEntry &entry : unzipped.entries) {
        const core::CandidateFile *file = fileNamed(state, entry.name);
        if (file && file->unreadable && scratch.*file->unreadable)
            return refuse(
                QStringLiteral("「%1」の中身を velk が読めません（壊れているか、velk のファイルではありません）。")
                    .arg(entry.name));
        // A torn last line of an appended file is what a kill during an append leaves; its reader skips it.
        if (file && file->writing == core::FileWriting::AppendedTo && !entry.bytes.isEmpty()
            && !entry.bytes.endsWith('\n'))
            checked.notes.append(
                QStringLiteral("「%1」の最後の 1 行は途中で切れているため、読み込まれません（全 %2 行）。")
                    .arg(entry.name)
                    .arg(lineCount(entry.bytes)));
    }
    for (const core::CandidateFile &file : core::candidateFiles())
        if (file.backedUp && !held.contains(state.*file.name) && QFileInfo::exists(state.filePath(state.*file.name)))
            checked.notHeld.append(state.*file.name);
    checked.files = std::move(unzipped.entries);
    countAnswers(state, checked.files, checked.historyRecords, checked.logLines);
    return checked;
}

CheckedArchive checkArchiveFile(const QString &path, const core::AppState &state) {
    const QFileInfo info(path);
    CheckedArchive refused;
    if (!info.isFile()) {
        refused.problem =
            QStringLiteral("「%1」はふつうのファイルではないか、見つかりません。").arg(QDir::toNativeSeparators(path));
        return refused;
    }
    if (info.size() > kArchiveFileLimit) {
        refused.problem = QStringLiteral("「%1」は大きすぎます（%2 MB まで）。velk のデータではありません。")
                              .arg(QDir::toNativeSeparators(path))
                              .arg(kArchiveFileLimit / (1024 * 1024));
        return refused;
    }
    const auto bytes = core::readRegularFile(path);
    if (!bytes) {
        refused.problem = QStringLiteral("「%1」を読み込めませんでした。").arg(QDir::toNativeSeparators(path));
        return refused;
    }
    return checkArchive(*bytes, state);
}

std::optional<QString> restoreArchive(core::AppState &state, const CheckedArchive &archive) {
    if (!archive.problem.isEmpty() || archive.files.empty()) return archive.problem;
    const QString staging = state.filePath(kRestoreStagingFolder);
    const auto abandon = [&](const QString &problem) -> std::optional<QString> {
        QDir(staging).removeRecursively();
        return QStringLiteral("復元できませんでした。今のデータは何も変えていません。\n%1").arg(problem);
    };
    // Anything left here has no journal (a start-up finishes one that has): an abandoned staging.
    QDir(staging).removeRecursively();
    QFile::remove(staging);
    if (!QDir().mkpath(staging)) return abandon(QStringLiteral("作業用のフォルダーを作れませんでした。"));
    step(1);
    QStringList journal{QString::fromLatin1(kJournalHeader)};
    for (const ArchiveEntry &file : archive.files) {
        if (QFileInfo(state.filePath(file.name)).isDir())
            return abandon(QStringLiteral("「%1」という名前のフォルダーがあります。").arg(file.name));
        if (!platform::writeFileDurably(QDir(staging).filePath(file.name), file.bytes))
            return abandon(QStringLiteral("「%1」を書き込めませんでした。空き容量を確認してください。").arg(file.name));
        journal.append(file.name);
        step(2);
    }
    // The commit: once the journal is whole, the restore is finished even if the program is killed now.
    if (!platform::writeFileDurably(QDir(staging).filePath(kJournalName),
                                    (journal.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()))
        return abandon(QStringLiteral("復元の記録を書き込めませんでした。"));
    platform::syncFolder(state.WorkingFolder);
    step(3);
    for (const ArchiveEntry &file : archive.files) {
        if (!platform::replaceFile(QDir(staging).filePath(file.name), state.filePath(file.name)))
            return QStringLiteral("復元を最後まで行えませんでした。次に velk を起動したときに続きを行います。");
        step(4);
    }
    platform::syncFolder(state.WorkingFolder);
    QFile::remove(QDir(staging).filePath(kJournalName));
    step(5);
    QDir(staging).removeRecursively();
    platform::syncFolder(state.WorkingFolder);
    step(6);
    reloadCandidateFiles(state);
    return std::nullopt;
}

std::optional<QString> exportData(const core::AppState &state, const QString &path) {
    const Snapshot snapshot = takeSnapshot(state);
    if (snapshot.files.empty()) return QStringLiteral("書き出すデータがまだありません。");
    const auto zip = zipArchive(snapshot.files, snapshot.taken);
    QString error;
    if (!zip || !platform::writeFileDurably(path, *zip, &error))
        return QStringLiteral("「%1」に書き出せませんでした。\n書き込める場所か、空き容量を確認してください。")
            .arg(QDir::toNativeSeparators(path));
    return std::nullopt;
}

QString finishInterruptedRestore(const core::AppState &state) {
    const QString staging = state.filePath(kRestoreStagingFolder);
    const QFileInfo info(staging);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        QFile::remove(staging);
        return {};
    }
    if (!info.exists()) return {};
    const auto journal = core::readRegularFile(QDir(staging).filePath(kJournalName));
    QStringList names;
    bool whole = false;
    if (journal) {
        const QList<QByteArray> lines = journal->split('\n');
        whole = !lines.isEmpty() && lines.first() == kJournalHeader && journal->endsWith('\n');
        for (qsizetype i = 1; whole && i < lines.size(); ++i) {
            if (lines[i].isEmpty()) continue;
            const QString name = QString::fromUtf8(lines[i]);
            if (!fileNamed(state, name)) whole = false;
            names.append(name);
        }
    }
    QString notice;
    if (whole) {
        // Whatever is still staged has not been moved yet; what is gone already has.
        for (const QString &name : names) {
            const QString staged = QDir(staging).filePath(name);
            const QFileInfo file(staged);
            if (file.isFile() && !file.isSymLink()) platform::replaceFile(staged, state.filePath(name));
        }
        platform::syncFolder(state.WorkingFolder);
        notice = QStringLiteral("前回の復元が途中で止まっていたため、その続きを行い、復元を終えました。");
    }
    QFile::remove(QDir(staging).filePath(kJournalName));
    QDir(staging).removeRecursively();
    platform::syncFolder(state.WorkingFolder);
    return notice;
}

void setRestoreStepObserver(std::function<void(int step)> observer) {
    stepObserver = std::move(observer);
}

void reloadCandidateFiles(core::AppState &state) {
    core::readCandidateFiles(state);
    if (state.Settings[core::SelectMode].isEmpty()) core::applyDefaultSettings(state);
}

} // namespace backup
