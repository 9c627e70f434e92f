// Backups and restores: a round trip byte for byte, archives from elsewhere refused with nothing changed,
// retention, the start-up's completion of a restore cut short, and the options window's buttons.
#include "core/app_state.h"
#include "core/backup.h"
#include "core/backup_archive.h"
#include "core/candidate_files.h"
#include "core/option_values.h"
#include "core/study_settings.h"
#include "options/frm_option.h"
#include "options/frm_restore.h"
#include "options/frm_study_settings.h"
#include "options/option_logic.h"
#include "platform/clock.h"
#include "platform/file_operations.h"
#include "platform/message_box.h"
#include "platform/scripted_message_boxes.h"
#include "tests/test_support.h"

#include <archive.h>
#include <archive_entry.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

using core::AppState;

namespace {

// Two records repeated five times makes ten history records, which is where the round trip's "r10"
// in the archive name and the count of 10 come from.
const QByteArray kHistory = QByteArray("42100030*1200\r\n42100031*1200\r\n").repeated(5);
// Two lines, so a state read from this set holds two flags.
const QByteArray kFlags("4210003\r\n4210007\r\n");
// The round trip expects the exam index setting to read back as "3" after a restore, and that
// value comes from these bytes.
const QByteArray kSet1("1\r\n3\r\n0\r\n0\r\n*\r\n");
const QByteArray kSet2 = QByteArray("1\r\n").repeated(10);
// Not in the form velk would write it: a restore gives back the bytes, not what a save would make of them.
const QByteArray kPreferences("b=2\na=1\nunknown.key=kept\n");

// Parses local time in the "yyyy-MM-dd HH:mm" form. Text in any other form gives an invalid
// QDateTime, which is why the rows that are meant to fail pass an empty time that is never parsed.
QDateTime at(const QString &text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Writes the five data files with the fixed bytes above, so later checks can compare files against
// these constants byte for byte.
void writeSet(const QString &folder) {
    testsupport::writeAll(folder + QStringLiteral("/rireki"), kHistory);
    testsupport::writeAll(folder + QStringLiteral("/fusen"), kFlags);
    testsupport::writeAll(folder + QStringLiteral("/set1"), kSet1);
    testsupport::writeAll(folder + QStringLiteral("/set2"), kSet2);
    testsupport::writeAll(folder + QStringLiteral("/velk.ini"), kPreferences);
}

// Reloads the candidate files after building the state, so history, flags and settings come from
// the files just written rather than from an empty state.
AppState readState(const QString &folder) {
    AppState state = testsupport::stateIn(folder);
    backup::reloadCandidateFiles(state);
    return state;
}

// Every file of the folder but the lock, by name, with its bytes; folders by name with "/".
std::map<QString, QByteArray> folderContents(const QString &folder) {
    // A std::map is kept sorted by name, so comparing two snapshots with == compares the same
    // names with the same bytes, whatever order the directory listing gave.
    std::map<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        // Entries under this one name are left out, so whatever is written there between two
        // snapshots does not count as a change to the data.
        if (entry.fileName() == QLatin1String("バックアップ")) continue;
        // Folders get a trailing "/" and empty bytes, so a folder that appears or goes away still
        // shows up as a difference.
        contents[entry.fileName() + (entry.isDir() ? QStringLiteral("/") : QString())] =
            entry.isFile() ? testsupport::readAll(entry.filePath()) : QByteArray();
    }
    return contents;
}

// An archive written entry by entry, as a tool elsewhere might write it.
struct RawEntry {
    QByteArray name = {};
    QByteArray bytes = {};
    unsigned type = AE_IFREG;
    // Only set for AE_IFLNK rows, where it becomes the symbolic link's target.
    QByteArray link = {}; // the target of a symbolic link
    // A hard link always points at "rireki", the entry a preceding row is expected to have
    // written.
    bool hardLink = false;
    // When false, the header carries no size, so the reader has to count the bytes itself to
    // enforce a size limit.
    bool sizeInHeader = true;
};

// Writes a zip into memory through a write callback. With stored set, the entries are not
// compressed, so their bytes appear verbatim and a test can find one and change it in place.
QByteArray rawZip(const QList<RawEntry> &entries, bool stored = false) {
    QByteArray out;
    archive *a = archive_write_new();
    archive_write_set_format_zip(a);
    if (stored) archive_write_zip_set_compression_store(a);
    // Zero bytes per block turns off libarchive's padding, so the output ends exactly at the zip's
    // end record and the truncation rows cut real archive bytes.
    archive_write_set_bytes_per_block(a, 0);
    archive_write_open(
        a, &out, nullptr,
        [](archive *, void *buffer, const void *data, size_t size) -> la_ssize_t {
            // Reporting the full size as written tells libarchive that every byte was taken.
            static_cast<QByteArray *>(buffer)->append(static_cast<const char *>(data), static_cast<qsizetype>(size));
            return static_cast<la_ssize_t>(size);
        },
        nullptr);
    for (const RawEntry &raw : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, raw.name.constData());
        archive_entry_set_filetype(entry, raw.type);
        archive_entry_set_perm(entry, 0644);
        // An empty link leaves the entry as whatever its type says; a link target is only set for
        // link rows.
        if (!raw.link.isEmpty()) archive_entry_set_symlink(entry, raw.link.constData());
        if (raw.hardLink) archive_entry_set_hardlink(entry, "rireki");
        // The size is set from the bytes that follow, so a header with a size always matches the
        // data written after it.
        if (raw.sizeInHeader) archive_entry_set_size(entry, raw.bytes.size());
        archive_write_header(a, entry);
        // Links, folders and empty files write no data at all.
        if (!raw.bytes.isEmpty()) archive_write_data(a, raw.bytes.constData(), static_cast<size_t>(raw.bytes.size()));
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
    return out;
}

// The zip with the file type of its first central directory entry changed (in the Unix mode that the
// external attributes carry), as a tool elsewhere could store a device or a pipe.
QByteArray withFileType(QByteArray zip, quint16 type) {
    // The central directory header signature. The first match is taken as the first entry's
    // central record.
    const qsizetype central = zip.indexOf(QByteArrayView("PK\x01\x02", 4));
    if (central < 0) return {};
    // The external file attributes start 38 bytes into a central directory header, and their high
    // 16 bits, at offset 40, carry the Unix mode.
    const qsizetype high = central + 40;
    // Reads the little-endian high word and keeps only the permission bits (07777), dropping
    // whatever file type bits were there.
    const auto mode = static_cast<quint16>((quint8(zip[high]) | quint8(zip[high + 1]) << 8) & 07777);
    // For example, a regular file's 0100644 becomes 0644, and with the character-device type
    // 0020000 it becomes 0020644.
    const quint16 changed = type | mode;
    zip[high] = char(changed & 0xff);
    zip[high + 1] = char(changed >> 8);
    return zip;
}

// It holds only rireki (three records) and fusen (one flag), so set1, set2 and velk.ini are the
// files a check reports as not held.
QByteArray validZip() {
    return rawZip({{"rireki", QByteArray("42100031*1200\r\n").repeated(3), AE_IFREG, {}, false, true},
                   {"fusen", "4210009\r\n", AE_IFREG, {}, false, true}});
}

// The path comes from the same name builder, with 0 records and -1 for no log part, so each item's
// path is unique for its time and reason and backupsToDelete can name it.
backup::BackupInfo info(const QString &time, backup::Reason reason = backup::Reason::Daily) {
    backup::BackupInfo backup;
    backup.time = at(time);
    backup.reason = reason;
    // Only the file name is built; the retention test compares these strings and never touches the
    // disk.
    backup.path = backup::backupFileName(backup.time, reason, 0, -1);
    return backup;
}

// Fails every rename, as a full disk or a removed stick would make the last step of a write fail.
class FailingRenames final : public platform::FileOperations {
public:
    // Only rename is overridden, so every write that ends with a rename into place fails at that
    // last step.
    bool rename(const QString &, const QString &) override { return false; }
};

} // namespace

// Needed so the retention rows can carry a std::vector of BackupInfo as a data column.
Q_DECLARE_METATYPE(std::vector<backup::BackupInfo>)

class TestBackup : public QObject {
    Q_OBJECT

private slots:
    // Qt runs this after every test function, including one that a failed QVERIFY left early, so
    // an injected clock, message boxes, file operations or step observer never carry over into the
    // next test.
    void cleanup() {
        platform::setClock(nullptr);
        platform::setMessageBoxes(nullptr);
        platform::setFileOperations(nullptr);
        backup::setRestoreStepObserver({});
    }

    void roundTripGivesBackEveryByte();
    void filesTheArchiveDoesNotHoldStayAsTheyAre();
    void hostileArchivesChangeNothing_data();
    void hostileArchivesChangeNothing();
    void aTornLastLineOfAnAppendedFileIsCountedNotRefused();
    void namesTellWhenWhyAndHowMany_data();
    void namesTellWhenWhyAndHowMany();
    void retention_data();
    void retention();
    void oldBackupsGoOnlyAfterTheNewOneIsWhole();
    void dailyBackupOncePerDayInEachFolder();
    void interruptedRestoreIsFinishedOrDropped_data();
    void interruptedRestoreIsFinishedOrDropped();
    void clearsWriteABackupFirst();
    void optionsWindowRestoresAndShowsTheRestoredOptions();
    void theListShowsWhenWhyAndHowManyNewestFirst();
    void theSecondFolderIsAStudySetting_data();
    void theSecondFolderIsAStudySetting();
};

// Back up, change everything, restore: the files come back byte for byte, and the state reads them.
void TestBackup::roundTripGivesBackEveryByte() {
    QTemporaryDir dir;
    writeSet(dir.path());
    // The manual clock counts nanoseconds, hence milliseconds times a million. At 09:30 the
    // archive name gets "093000".
    platform::ManualClock clock(at(QStringLiteral("2026-12-13 09:30")).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock);
    AppState state = readState(dir.path());
    // std::nullopt means no problem was reported and the backup was written.
    QCOMPARE(backup::writeBeforeAction(state, backup::Reason::ClearHistory), std::nullopt);
    const auto backups = backup::listBackups(backup::backupFolders(state));
    QCOMPARE(backups.size(), size_t(1));
    QCOMPARE(QFileInfo(backups[0].path).fileName(), QStringLiteral("velk-20261213-093000-clear_history-r10.zip"));
    // This snapshot is taken after the backup exists, so it is the state the restore must bring
    // back exactly.
    const auto before = folderContents(dir.path());

    // Each data file is changed and set2 is removed, so a restore that skipped any file would
    // leave a visible difference.
    testsupport::writeAll(dir.filePath(QStringLiteral("rireki")), "42100030*1200\r\n");
    testsupport::writeAll(dir.filePath(QStringLiteral("fusen")), "4210001\r\n");
    testsupport::writeAll(dir.filePath(QStringLiteral("set1")), "0\r\n0\r\n0\r\n0\r\n*\r\n");
    QFile::remove(dir.filePath(QStringLiteral("set2")));
    testsupport::writeAll(dir.filePath(QStringLiteral("velk.ini")), "a=9\n");
    // Reloading makes the state hold the changed data before the check, so the restore has to
    // replace what the state currently holds.
    backup::reloadCandidateFiles(state);

    // Reads the archive from its path, where checkArchive elsewhere takes bytes in memory.
    const backup::CheckedArchive archive = backup::checkArchiveFile(backups[0].path, state);
    QVERIFY2(archive.problem.isEmpty(), qPrintable(archive.problem));
    // The archive holds all five files, so none is reported as left as it is.
    QVERIFY(archive.notHeld.isEmpty());
    QCOMPARE(archive.historyRecords, 10);
    QCOMPARE(backup::restoreArchive(state, archive), std::nullopt);
    // set2 comes back, and velk.ini returns with its unusual key order intact.
    QCOMPARE(folderContents(dir.path()), before);
    QCOMPARE(state.QuestionHistory.count(), std::int64_t(10));
    QCOMPARE(state.Flags.size(), 2);
    QCOMPARE(state.Settings[core::ExamIndex], QStringLiteral("3"));
    // A key the program does not know still survives the restore, because the file's bytes are
    // given back rather than rewritten.
    QCOMPARE(state.Preferences.value(QStringLiteral("unknown.key")), QStringLiteral("kept"));
    // Any unzip tool reads it: the entries are plain deflated files under their own names.
    QCOMPARE(
        backup::unzipArchive(
            testsupport::readAll(backups[0].path),
            {{{"rireki", 1 << 20}, {"fusen", 1 << 20}, {"set1", 1 << 20}, {"set2", 1 << 20}, {"velk.ini", 1 << 20}},
             5 << 20})
            .entries.size(),
        size_t(5));
}

void TestBackup::filesTheArchiveDoesNotHoldStayAsTheyAre() {
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    // Checks an archive that holds only two of the five files.
    const backup::CheckedArchive archive = backup::checkArchive(validZip(), state);
    QVERIFY2(archive.problem.isEmpty(), qPrintable(archive.problem));
    // The files not held are named in this order.
    QCOMPARE(archive.notHeld, (QStringList{"set1", "set2", "velk.ini"}));
    QCOMPARE(backup::restoreArchive(state, archive), std::nullopt);
    // The two files the archive holds are replaced by its bytes.
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki"))), QByteArray("42100031*1200\r\n").repeated(3));
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("fusen"))), QByteArray("4210009\r\n"));
    // Files the archive does not hold keep their bytes from writeSet.
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("set1"))), kSet1);
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("velk.ini"))), kPreferences);
    // The state now reads the three records from the restored history.
    QCOMPARE(state.QuestionHistory.count(), std::int64_t(3));
}

void TestBackup::hostileArchivesChangeNothing_data() {
    QTest::addColumn<QByteArray>("zip");
    QTest::addColumn<QString>("named"); // a part of the message that names the problem
    const QByteArray good = validZip();
    const QByteArray history = QByteArray("42100031*1200\r\n").repeated(3);
    // One byte over the 16 MB (16 MiB) limit that the message names for an entry.
    const QByteArray bomb(16 * 1024 * 1024 + 1, '0');

    QTest::newRow("parent folder") << rawZip({{"../rireki", history}}) << "「../rireki」は、読み込む先のフォルダーの外";
    QTest::newRow("parent inside a path") << rawZip({{"a/../../rireki", history}}) << "フォルダーの外";
    QTest::newRow("absolute path") << rawZip({{"/tmp/rireki", history}})
                                   << "「/tmp/rireki」は、読み込む先のフォルダーの外";
    QTest::newRow("drive letter") << rawZip({{"C:\\rireki", history}}) << "フォルダーの外";
    // A link whose target lies outside the data folder.
    QTest::newRow("symbolic link") << rawZip({{"rireki", {}, AE_IFLNK, "/etc/passwd"}}) << "「rireki」はリンクです";
    // The entry is written as a regular file and then given the character-device type in the
    // central directory only.
    QTest::newRow("device") << withFileType(rawZip({{"rireki", history}}), 0020000)
                            << "「rireki」は装置などの特殊なファイルです";
    QTest::newRow("folder") << rawZip({{"rireki/", {}, AE_IFDIR}}) << "フォルダーです";
    QTest::newRow("name the list does not hold")
        << rawZip({{"data", "x"}}) << "「data」は velk のデータファイルではありません";
    QTest::newRow("name in a subfolder") << rawZip({{"velk/rireki", history}})
                                         << "「velk/rireki」は velk のデータファイルではありません";
    QTest::newRow("kept copy") << rawZip({{"rireki.bak", history}})
                               << "「rireki.bak」は velk のデータファイルではありません";
    // Both entries are valid on their own; the refusal comes from the second copy of the same
    // name.
    QTest::newRow("same name twice") << rawZip({{"rireki", history}, {"rireki", history}})
                                     << "「rireki」が二つ入っています";
    QTest::newRow("entry too large") << rawZip({{"rireki", bomb}}) << "「rireki」が大きすぎます（16 MB まで）";
    // With no size in the header, the limit can only be caught while the data is read.
    QTest::newRow("entry too large, no size in its header")
        << rawZip({{"rireki", bomb, AE_IFREG, {}, false, false}}) << "「rireki」が大きすぎます";
    // Each entry stays within its own limit, but together they come to 16 + 16 + 50 = 82 MiB,
    // which is over the 80 MB total.
    QTest::newRow("each within its limit, too large together")
        << rawZip({{"rireki", bomb.left(16 * 1024 * 1024)},
                   {"fusen", bomb.left(16 * 1024 * 1024)},
                   {"kaitolog", QByteArray(50 * 1024 * 1024, '\n')}})
        << "合わせて 80 MB を超えています";
    // One byte over the 1 MiB limit that the message gives for a settings file.
    QTest::newRow("settings file too large")
        << rawZip({{"set1", QByteArray(1024 * 1024 + 1, '1')}}) << "「set1」が大きすぎます（1.0 MB まで）";
    QTest::newRow("truncated in the middle") << good.left(good.size() / 2) << "途中で切れています";
    QTest::newRow("truncated at the end") << good.chopped(10) << "途中で切れています";
    // Stored so the history bytes lie verbatim in the zip.
    QByteArray crc = rawZip({{"rireki", history}}, true);
    // The fourth byte of the first record, the '0' in "42100031", becomes '7', so the data no
    // longer matches its stored CRC.
    crc[static_cast<qsizetype>(crc.indexOf(history) + 3)] = '7';
    QTest::newRow("CRC error") << crc << "CRC が一致しません";
    QTest::newRow("not a zip") << QByteArray("42100031*1200\r\n") << "zip ファイルではないか";
    // An archive with no entries is refused with the same message as bytes that are not a zip.
    QTest::newRow("empty archive") << rawZip({}) << "zip ファイルではないか";
    // 0x82 is a code page 932 lead byte, and 0x20 cannot follow it as a trail byte.
    QTest::newRow("history not code page 932")
        << rawZip({{"rireki", "4210003\x82\x20*1200\r\n"}}) << "「rireki」の中身を velk が読めません";
    QTest::newRow("flags that are no question ids")
        << rawZip({{"fusen", "not an id at all\r\n"}}) << "「fusen」の中身を velk が読めません";
    // 0xff and 0xfe never occur in UTF-8.
    QTest::newRow("velk.ini not UTF-8") << rawZip({{"velk.ini", "a=\xff\xfe\n"}})
                                        << "「velk.ini」の中身を velk が読めません";
    QTest::newRow("settings not code page 932")
        << rawZip({{"set1", "\x82\r\n"}}) << "「set1」の中身を velk が読めません";
    // A good first entry followed by a bad one: the whole archive is refused, and nothing from the
    // earlier entry is kept.
    QTest::newRow("good files, then one link")
        << rawZip({{"rireki", history}, {"fusen", {}, AE_IFLNK, "rireki"}}) << "「fusen」はリンクです";
}

void TestBackup::hostileArchivesChangeNothing() {
    QFETCH(QByteArray, zip);
    QFETCH(QString, named);
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    const auto before = folderContents(dir.path());

    const backup::CheckedArchive archive = backup::checkArchive(zip, state);
    // Each row names only part of the message, enough to show which problem was found.
    QVERIFY2(archive.problem.contains(named), qPrintable(archive.problem));
    // Every refusal ends with the same sentence saying that none of the current data was changed.
    QVERIFY(archive.problem.endsWith(QStringLiteral("今のデータは何も変えていません。")));
    QVERIFY(archive.files.empty());
    // Restoring an archive that was refused returns a problem rather than writing anything.
    QVERIFY(backup::restoreArchive(state, archive).has_value());
    QCOMPARE(folderContents(dir.path()), before);
    // The state still holds the ten records it read before the check.
    QCOMPARE(state.QuestionHistory.count(), std::int64_t(10));
}

void TestBackup::aTornLastLineOfAnAppendedFileIsCountedNotRefused() {
    const core::CandidateFile *appended = nullptr;
    for (const core::CandidateFile &file : core::candidateFiles())
        if (file.backedUp && file.writing == core::FileWriting::AppendedTo) appended = &file;
    if (!appended) QSKIP("No file of the list is appended to");
    QTemporaryDir dir;
    AppState state = readState(dir.path());
    // name is a pointer to a member of AppState that holds the file's name in this state.
    const QString name = state.*appended->name;
    // Two whole lines, then a third cut off in the middle of its time stamp, with no newline at
    // the end.
    const QByteArray log = "V\t1\t2026-12-13T21:00:05+09:00\t4210001\t4\t1\t35\tdrill\n"
                           "V\t2\t2026-12-13T21:01:05+09:00\t4210002\t1\t0\t20\tdrill\n"
                           "V\t3\t2026-12-13T21:0";
    const backup::CheckedArchive archive = backup::checkArchive(rawZip({{name.toUtf8(), log}}), state);
    QVERIFY2(archive.problem.isEmpty(), qPrintable(archive.problem));
    // The torn line is reported as a note rather than as a problem, so the archive is still
    // accepted.
    QCOMPARE(archive.notes.size(), 1);
    QVERIFY2(archive.notes[0].contains(QStringLiteral("最後の 1 行は途中で切れている")), qPrintable(archive.notes[0]));
    // Only the two whole lines are counted.
    QCOMPARE(archive.logLines, 2); // the torn one is not read
}

void TestBackup::namesTellWhenWhyAndHowMany_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("logLines");
    QTest::newRow("daily") << "velk-20261213-093000-daily-r120.zip" << true << "2026-12-13 09:30"
                           << int(backup::Reason::Daily) << 120 << -1;
    // "-l4500" gives the number of log lines, and the trailing "-2" is a serial that tells apart a
    // second backup made within the same second.
    QTest::newRow("with the log, second of its second")
        << "velk-20260101-000000-clear_log-r0-l4500-2.zip" << true << "2026-01-01 00:00"
        << int(backup::Reason::ClearAnswerLog) << 0 << 4500;
    QTest::newRow("import") << "velk-20261213-093000-import-r9999.zip" << true << "2026-12-13 09:30"
                            << int(backup::Reason::Import) << 9999 << -1;
    // "weekly" is not one of the reasons, so the name is refused.
    QTest::newRow("unknown reason") << "velk-20261213-093000-weekly-r1.zip" << false << "" << 0 << 0 << 0;
    // Month 13 and day 32 make no valid date.
    QTest::newRow("no such day") << "velk-20261332-093000-daily-r1.zip" << false << "" << 0 << 0 << 0;
    // The " (1)" suffix left by copying the file by hand stops the name from parsing.
    QTest::newRow("a person's copy") << "velk-20261213-093000-daily-r1 (1).zip" << false << "" << 0 << 0 << 0;
    // An export's name has no reason or record count, so it is not taken for a backup.
    QTest::newRow("export") << "velk-data-20261213.zip" << false << "" << 0 << 0 << 0;
}

void TestBackup::namesTellWhenWhyAndHowMany() {
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QFETCH(QString, time);
    QFETCH(int, reason);
    QFETCH(int, records);
    QFETCH(int, logLines);
    const auto parsed = backup::parseBackupFileName(name);
    QCOMPARE(parsed.has_value(), valid);
    // Refused names have no fields to compare.
    if (!valid) return;
    QCOMPARE(parsed->time, at(time));
    QCOMPARE(int(parsed->reason), reason);
    QCOMPARE(parsed->historyRecords, records);
    QCOMPARE(parsed->logLines, logLines);
    // The serial is not a field of the parse, so it is taken from the name: "-2.zip" gives 2, and
    // every other row gives 0.
    const int serial = name.endsWith(QLatin1String("-2.zip")) ? 2 : 0;
    // Building a name from the parsed fields must give back exactly the name that was parsed.
    QCOMPARE(backup::backupFileName(parsed->time, parsed->reason, records, logLines, serial), name);
}

void TestBackup::retention_data() {
    QTest::addColumn<std::vector<backup::BackupInfo>>("backups");
    QTest::addColumn<QStringList>("kept"); // the times of those kept, newest first

    // One daily backup at 08:00 on each day of 2026, 365 in all.
    std::vector<backup::BackupInfo> year;
    for (QDate day(2026, 1, 1); day <= QDate(2026, 12, 31); day = day.addDays(1))
        year.push_back(info(day.toString(Qt::ISODate) + QStringLiteral(" 08:00")));
    QStringList yearKept;
    // The last twelve days, 31 down to 20 December, all stay.
    for (int d = 31; d >= 20; --d) yearKept.append(QStringLiteral("2026-12-%1 08:00").arg(d));
    // The Sundays that end the weeks before those twelve days, then the last day of each earlier month.
    for (const char *day : {"2026-12-13", "2026-12-06", "2026-11-30", "2026-11-29", "2026-11-22", "2026-11-15",
                            "2026-11-08", "2026-11-01", "2026-10-31", "2026-09-30", "2026-08-31", "2026-07-31",
                            "2026-06-30", "2026-05-31", "2026-04-30"})
        yearKept.append(QString::fromLatin1(day) + QStringLiteral(" 08:00"));
    // 27 are kept: twelve days, seven Sundays and eight month ends from November back to April.
    // Every other day of the year is deleted.
    QTest::newRow("a daily backup every day of a year") << year << yearKept;

    std::vector<backup::BackupInfo> twiceADay;
    QStringList twiceKept;
    for (int d = 1; d <= 3; ++d)
        for (const char *time : {"07:00", "21:00"})
            twiceADay.push_back(info(QStringLiteral("2026-03-0%1 %2").arg(d).arg(QString::fromLatin1(time))));
    // Of each day's two backups, only the 21:00 one is kept.
    twiceKept = {"2026-03-03 21:00", "2026-03-02 21:00", "2026-03-01 21:00"};
    QTest::newRow("the newest of each day") << twiceADay << twiceKept;

    std::vector<backup::BackupInfo> actions;
    QStringList actionsKept;
    for (int k = 0; k < 15; ++k) {
        const QString time = QStringLiteral("2026-05-%1 10:00").arg(k + 1, 2, 10, QLatin1Char('0'));
        // The reason alternates between Restore and ClearHistory, with one backup on each day from
        // 1 to 15 May.
        actions.push_back(info(time, k % 2 ? backup::Reason::ClearHistory : backup::Reason::Restore));
        // The ten newest, from k = 5 to 14, are kept. Prepending puts them newest first, as the
        // test compares them.
        if (k >= 5) actionsKept.prepend(time);
    }
    QTest::newRow("fifteen before an action") << actions << actionsKept;

    // Two backups on the same day with different reasons, plus one from the year before: with so
    // few, nothing is deleted.
    std::vector<backup::BackupInfo> mixed{info("2026-06-01 10:00"), info("2026-06-01 11:00", backup::Reason::Import),
                                          info("2025-01-01 10:00")};
    QTest::newRow("few of each: all kept")
        << mixed << QStringList{"2026-06-01 11:00", "2026-06-01 10:00", "2025-01-01 10:00"};
}

void TestBackup::retention() {
    QFETCH(std::vector<backup::BackupInfo>, backups);
    QFETCH(QStringList, kept);
    const QStringList deleted = backup::backupsToDelete(backups);
    QStringList remaining;
    std::vector<backup::BackupInfo> sorted = backups;
    // Sorted newest first so the remaining times line up with the order of the kept column.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.time > b.time; });
    for (const backup::BackupInfo &backup : sorted)
        if (!deleted.contains(backup.path)) remaining.append(backup.time.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    QCOMPARE(remaining, kept);
}

// On the injected clock: a new backup that cannot be written deletes nothing; the next whole one does.
void TestBackup::oldBackupsGoOnlyAfterTheNewOneIsWhole() {
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    platform::ManualClock clock(at(QStringLiteral("2026-01-01 08:00")).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock);
    const QStringList folders = backup::backupFolders(state);
    // Ten Restore backups, one minute apart from 08:00 to 08:09; the clock ends at 08:10.
    for (int k = 0; k < 10; ++k) {
        QVERIFY(backup::writeBackup(backup::takeSnapshot(state), backup::Reason::Restore, folders).primaryWritten);
        clock.advanceMilliseconds(60'000);
    }
    QCOMPARE(backup::listBackups(folders).size(), size_t(10));
    FailingRenames failing;
    // The failed write never reaches its final name.
    platform::setFileOperations(&failing);
    const backup::WriteOutcome failed =
        backup::writeBackup(backup::takeSnapshot(state), backup::Reason::Restore, folders);
    platform::setFileOperations(nullptr);
    QVERIFY(!failed.primaryWritten);
    QVERIFY(failed.problem.contains(QStringLiteral("書き込めませんでした")));
    // Still ten backups, and the oldest, from 08:00, is still there: nothing was deleted for a
    // backup that was never made.
    QCOMPARE(backup::listBackups(folders).size(), size_t(10));
    QCOMPARE(backup::listBackups(folders).back().time, at(QStringLiteral("2026-01-01 08:00")));
    // Counting hidden files too shows that the failed write left no partial file behind.
    QCOMPARE(QDir(folders.first()).entryList(QDir::Files | QDir::Hidden).size(), 10);

    // At 08:11 the write succeeds. The count stays at ten because the 08:00 backup is now deleted,
    // which leaves 08:01 as the oldest.
    clock.advanceMilliseconds(60'000);
    QVERIFY(backup::writeBackup(backup::takeSnapshot(state), backup::Reason::Restore, folders).primaryWritten);
    const auto after = backup::listBackups(folders);
    QCOMPARE(after.size(), size_t(10));
    QCOMPARE(after.back().time, at(QStringLiteral("2026-01-01 08:01")));
}

void TestBackup::dailyBackupOncePerDayInEachFolder() {
    QTemporaryDir dir;
    QTemporaryDir second;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    // Stored in the preferences, so backupFolders then returns two folders.
    core::setBackupSecondFolder(state.Preferences, second.path());
    platform::ManualClock clock(at(QStringLiteral("2026-04-01 08:00")).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock);
    backup::startDailyBackup(state);
    // The daily backup runs in the background; waiting makes its files visible before the checks.
    backup::waitForBackgroundBackups();
    clock.advanceMilliseconds(3'600'000);
    // An hour later on the same day, a second start adds nothing to either folder.
    backup::startDailyBackup(state);
    backup::waitForBackgroundBackups();
    const QStringList folders = backup::backupFolders(state);
    QCOMPARE(folders.size(), 2);
    for (const QString &folder : folders) {
        const auto backups = backup::listBackups({folder});
        QCOMPARE(backups.size(), size_t(1));
        QCOMPARE(backups[0].time, at(QStringLiteral("2026-04-01 08:00")));
        // The ten records of kHistory are counted in the name.
        QCOMPARE(backups[0].historyRecords, 10);
    }
    // The next day, and a second folder that has gone (a stick pulled out): the first one still gets it.
    QVERIFY(second.remove());
    // The clock moves 24 hours on, to the next day.
    clock.advanceMilliseconds(24 * 3'600'000);
    QString heard;
    // The callback hears problems reported by the background backup.
    backup::startDailyBackup(state, [&](const QString &problem) { heard = problem; });
    backup::waitForBackgroundBackups();
    QCOMPARE(backup::listBackups({folders.first()}).size(), size_t(2));
    // The missing second folder is not reported through the callback.
    QVERIFY(heard.isEmpty());
}

void TestBackup::interruptedRestoreIsFinishedOrDropped_data() {
    // The observer's calls are counted, and the restore stops at the given count.
    QTest::addColumn<int>("stopAfter"); // the restore's steps, counted
    QTest::addColumn<bool>("restored");
    // 1: staging made; 2-3: each file staged; 4: the journal; 5-6: each rename; 7: journal gone; 8: all gone.
    const bool committed[] = {false, false, false, true, true, true, true, true};
    for (int step = 1; step <= 8; ++step) QTest::addRow("after step %d", step) << step << committed[step - 1];
}

// A restore stopped after any step: the next start finds either the whole old set or the whole new one.
void TestBackup::interruptedRestoreIsFinishedOrDropped() {
    QFETCH(int, stopAfter);
    QFETCH(bool, restored);
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    const backup::CheckedArchive archive = backup::checkArchive(validZip(), state);
    QVERIFY(archive.problem.isEmpty());
    // Stopping is an exception out of the observer, which leaves the disk as a kill there would.
    struct Stopped {};
    int count = 0;
    // The stopAfter-th call throws, so nothing after that step runs.
    backup::setRestoreStepObserver([&](int) {
        if (++count == stopAfter) throw Stopped{};
    });
    try {
        backup::restoreArchive(state, archive);
    } catch (const Stopped &) {}
    // Cleared before finishing, so the completion on the next start is not stopped too.
    backup::setRestoreStepObserver({});
    // A fresh state read from the folder, as a new start would read it.
    AppState next = testsupport::stateIn(dir.path());
    const QString notice = backup::finishInterruptedRestore(next);
    // A notice appears only when a committed restore still had its journal, at steps 4 to 6. For
    // example, stopping after step 5 expects a notice, while step 7 expects none because the
    // journal is already gone.
    QCOMPARE(!notice.isEmpty(), restored && stopAfter < 7);
    // The staging folder is gone after every step, whether the restore was finished or dropped.
    QVERIFY(!QFileInfo::exists(dir.filePath(backup::kRestoreStagingFolder)));
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki"))),
             restored ? QByteArray("42100031*1200\r\n").repeated(3) : kHistory);
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("fusen"))),
             restored ? QByteArray("4210009\r\n") : kFlags);
    // set1 is not in the archive, so it keeps its bytes either way.
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("set1"))), kSet1);
}

void TestBackup::clearsWriteABackupFirst() {
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    // Each clear writes a backup of the data first.
    QVERIFY(options::clearExclusions(state).cleared);
    QVERIFY(options::clearHistory(state).cleared);
    const auto backups = backup::listBackups(backup::backupFolders(state));
    QCOMPARE(backups.size(), size_t(2));
    // Both backups were made while history held ten records, so together they count 20.
    QCOMPARE(backups[0].historyRecords + backups[1].historyRecords, 20);
    // A backup that cannot be written stops the clear, and says so.
    testsupport::writeAll(dir.filePath(QStringLiteral("rireki")), kHistory);
    backup::reloadCandidateFiles(state);
    FailingRenames failing;
    platform::setFileOperations(&failing);
    const options::ClearOutcome outcome = options::clearHistory(state);
    platform::setFileOperations(nullptr);
    QVERIFY(!outcome.cleared);
    // The clear is refused because its backup could not be written, and the history is left
    // untouched.
    QVERIFY(outcome.backupProblem.contains(QStringLiteral("バックアップを作れなかったため")));
    QCOMPARE(state.QuestionHistory.count(), std::int64_t(10));
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki"))), kHistory);
}

void TestBackup::optionsWindowRestoresAndShowsTheRestoredOptions() {
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    const QString zip = dir.filePath(QStringLiteral("elsewhere.zip"));
    // An archive holding only set1, whose third line differs from kSet1's.
    testsupport::writeAll(zip, rawZip({{"set1", "1\r\n3\r\n1\r\n0\r\n*\r\n"}}));
    platform::ScriptedMessageBoxes boxes;
    // Answers are used in order: Yes to the confirmation, then Ok for the message saying the
    // restore is done.
    boxes.answers = {platform::MessageAnswer::Yes, platform::MessageAnswer::Ok};
    platform::setMessageBoxes(&boxes);
    QWidget menu;
    // The window is parented to menu, which owns and deletes it.
    auto *window = new options::FrmOption(state, &menu);
    window->show();
    // Before the restore this option is unchecked; after it, it is checked, which shows the window
    // reread the restored settings.
    QVERIFY(!window->optSeikai[1]->isChecked());

    // Importing from a file elsewhere is given the Import reason.
    QVERIFY(window->restoreFrom(zip, backup::Reason::Import));
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[0].buttons, platform::MessageButtons::YesNo);
    // The confirmation names the four files the archive does not hold, which are kept as they are.
    QVERIFY2(
        boxes.shown[0].text.contains(QStringLiteral("「rireki」「fusen」「set2」「velk.ini」は、今のまま残します")),
        qPrintable(boxes.shown[0].text));
    QCOMPARE(boxes.shown[1].text, QStringLiteral("復元しました。"));
    QVERIFY(window->optSeikai[1]->isChecked());
    // The newest backup is the one written before the import, with the Import reason.
    QCOMPARE(backup::listBackups(backup::backupFolders(state)).front().reason, backup::Reason::Import);
    window->close();
    // The restored set1 holds the archive's bytes.
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("set1"))), QByteArray("1\r\n3\r\n1\r\n0\r\n*\r\n"));

    // The buttons stand below 学習の設定's place, in the room between the groups, and in the tab order.
    options::FrmOption again(state, &menu);
    const QStringList names{"cmdRestoreBackup", "cmdExportData", "cmdImportData"};
    const QStringList captions{"バックアップから復元", "データを書き出す", "データを読み込む"};
    QWidget *previous = nullptr;
    for (qsizetype k = 0; k < names.size(); ++k) {
        auto *button = again.findChild<QPushButton *>(names[k]);
        QVERIFY(button);
        QCOMPARE(button->text(), captions[k]);
        // One column, 196 by 32, with tops at 304, 344 and 384.
        QCOMPARE(button->geometry(), QRect(272, 304 + 40 * static_cast<int>(k), 196, 32));
        // Each button follows the previous one in the tab order.
        if (previous) QCOMPARE(previous->nextInFocusChain(), button);
        previous = button;
    }
    // After the last of them, focus moves on to cmdClear1.
    QCOMPARE(previous->nextInFocusChain(), again.findChild<QPushButton *>(QStringLiteral("cmdClear1")));
}

void TestBackup::theListShowsWhenWhyAndHowManyNewestFirst() {
    QTemporaryDir dir;
    writeSet(dir.path());
    AppState state = readState(dir.path());
    // A clear of the exclusions at 21:15 writes a backup at that time.
    platform::ManualClock clock(at(QStringLiteral("2026-12-12 21:15")).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock);
    QCOMPARE(backup::writeBeforeAction(state, backup::Reason::ClearExclusions), std::nullopt);
    // Twelve hours later it is 09:15 the next day, so the daily backup carries that time.
    clock.advanceMilliseconds(12 * 3'600'000);
    backup::startDailyBackup(state);
    backup::waitForBackgroundBackups();
    options::FrmRestore list(backup::listBackups(backup::backupFolders(state)), state, nullptr);
    // One row for each backup, newest first.
    QCOMPARE(list.lstBackups->topLevelItemCount(), 2);
    // The columns show the time, the reason in words, the record count and the folder in native
    // separators.
    const QStringList newest{"2026/12/13 09:15:00", "毎日のバックアップ", "10 件",
                             QDir::toNativeSeparators(backup::primaryBackupFolder(state))};
    for (int column = 0; column < newest.size(); ++column)
        QCOMPARE(list.lstBackups->topLevelItem(0)->text(column), newest[column]);
    QCOMPARE(list.lstBackups->topLevelItem(1)->text(1), QStringLiteral("不出題問題のクリアの前"));
    // Before any row is chosen, the chosen path is that of the first row, the newest backup.
    QCOMPARE(QFileInfo(list.chosenPath()).fileName(), QStringLiteral("velk-20261213-091500-daily-r10.zip"));
    list.lstBackups->setCurrentItem(list.lstBackups->topLevelItem(1));
    QCOMPARE(QFileInfo(list.chosenPath()).fileName(), QStringLiteral("velk-20261212-211500-clear_exclusions-r10.zip"));
}

void TestBackup::theSecondFolderIsAStudySetting_data() {
    QTest::addColumn<QString>("typed"); // "<second>" stands for a folder that exists
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("problem");
    QTest::newRow("a folder") << "<second>"
                              << "<second>"
                              << "";
    QTest::newRow("none") << ""
                          << ""
                          << "";
    // A folder that does not exist is refused with a message, and nothing is stored.
    QTest::newRow("no such folder") << "/no/such/folder"
                                    << ""
                                    << "はフォルダーではないか、見つかりません";
}

void TestBackup::theSecondFolderIsAStudySetting() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    QTemporaryDir second;
    // The placeholder becomes the temporary folder's real path, which exists only while the test
    // runs.
    typed.replace(QStringLiteral("<second>"), second.path());
    stored.replace(QStringLiteral("<second>"), second.path());
    AppState state = readState(dir.path());
    platform::ScriptedMessageBoxes boxes;
    platform::setMessageBoxes(&boxes);
    options::FrmStudySettings window(state, nullptr);
    window.findChild<QLineEdit *>(QStringLiteral("txtBackupFolder"))->setText(typed);
    window.show();
    // OK either stores the folder and closes the window, or shows a message and keeps the window
    // open.
    window.cmdOk()->click();
    QCOMPARE(boxes.shown.size(), problem.isEmpty() ? 0 : 1);
    if (!problem.isEmpty()) QVERIFY2(boxes.shown[0].text.contains(problem), qPrintable(boxes.shown[0].text));
    // The window stays visible only when the input was refused.
    QCOMPARE(window.isVisible(), !problem.isEmpty());
    // A fresh state read from disk shows what was actually saved.
    AppState next = readState(dir.path());
    QCOMPARE(core::backupSecondFolder(next.Preferences), stored);
    // A second folder counts only when one is stored.
    QCOMPARE(backup::backupFolders(next).size(), stored.isEmpty() ? 1 : 2);
}

QTEST_MAIN(TestBackup)
#include "test_backup.moc"
