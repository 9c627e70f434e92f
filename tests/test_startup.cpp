// Start-up: the decoded-bank cache against the plain decoding, the messages of a start that cannot read
// its files, and the real program started again and again.
#include "app/close_requests.h"
#include "app/startup.h"
#include "core/app_state.h"
#include "core/bank_cache.h"
#include "core/bank_file.h"
#include "menu/frm_menu.h"
#include "platform/clock.h"
#include "platform/durable_file.h"
#include "platform/file_stamp.h"
#include "platform/scripted_message_boxes.h"
#include "tests/test_support.h"
#include "tests/without_root_rights.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace {

using testsupport::readAll;
using testsupport::storedLines;
using testsupport::writeAll;

// A bank with the variety of a real one: texts of many lengths, layout marks, half-width kana, NEC and
// IBM extension characters, empty fields, several correct answers, both judging rules, figures, and a
// record with text after its 13th "|".
QByteArray generatedBank(int questions) {
    QStringList lines{QStringLiteral("臨床検査技師国家試験 過去問ドリル 2004"), QStringLiteral("生成した問題集 Ver.2"),
                      QStringLiteral("ｺﾋﾟｰﾗｲﾄ (C) 2026 ㈱テスト")};
    const QStringList phrases{QStringLiteral("血清蛋白分画について正しいのはどれか。"),
                              QStringLiteral("†ａ　ＡＬＰは骨で産生される。"),
                              QStringLiteral("髙橋の法則（①②③）は成り立つ。"), QStringLiteral("ｱﾙﾌﾞﾐﾝ 4.5 g/dL"),
                              QStringLiteral("Ⅰ型とⅡ型を区別する。")};
    const QStringList genres{"100", "200", "300", "400", "500", "600", "700", "800", "840", "860"};
    for (int q = 1; q <= questions; ++q) {
        QString text;
        for (int i = 0; i < 1 + q % 23; ++i) text += phrases[(q + i) % phrases.size()];
        const QString id = QStringLiteral("%1%2").arg(42 + (q - 1) * 8 / questions).arg(q, 5, 10, QLatin1Char('0'));
        QStringList fields{id,
                           QStringLiteral("第%1回午前").arg(42 + q % 8),
                           genres[q % 10],
                           text + QStringLiteral("　①甲　②乙　③丙　④丁　⑤戊"),
                           q % 7 == 0 ? QStringLiteral("fig%1.jpg").arg(q) : QString(),
                           q % 5 == 0 ? QString() : QStringLiteral("解説†") + phrases[q % phrases.size()],
                           q % 11 == 0 ? QStringLiteral("k%1.png").arg(q) : QString(),
                           q % 13 == 0 ? QString() : QString::number(1 + q % 5),
                           q % 3 == 0 ? QString::number(1 + (q + 2) % 5) : QString(),
                           QString(),
                           QString(),
                           q % 17 == 0 ? QStringLiteral("5") : QString(),
                           q % 9 == 0 ? QStringLiteral("1") : QString()};
        QString line = fields.join(QLatin1Char('|')) + QLatin1Char('|');
        if (q % 101 == 0) line += QStringLiteral("余り|");
        lines.append(line);
    }
    return storedLines(lines);
}

// Exactly equal, nullness included: the cache must hand out what the decoding does.
void compareStrings(const QString &actual, const QString &expected, const char *what, qint64 record) {
    if (actual != expected || actual.isNull() != expected.isNull())
        QFAIL(qPrintable(QStringLiteral("%1 of record %2: \"%3\" against \"%4\"")
                             .arg(QLatin1String(what))
                             .arg(record)
                             .arg(actual, expected)));
}

void compareBanks(const core::AppState &actual, const core::AppState &expected) {
    QCOMPARE(actual.QuestionBank.count(), expected.QuestionBank.count());
    compareStrings(actual.TitleText, expected.TitleText, "title", 0);
    compareStrings(actual.HeaderLine2, expected.HeaderLine2, "header line 2", 0);
    compareStrings(actual.HeaderLine3, expected.HeaderLine3, "header line 3", 0);
    for (std::int64_t k = 1; k <= actual.QuestionBank.count(); ++k) {
        const auto a = core::recordFields(actual.QuestionBank.question(k));
        const auto e = core::recordFields(expected.QuestionBank.question(k));
        for (size_t f = 0; f < a.size(); ++f) {
            compareStrings(*a[f], *e[f], "field", static_cast<qint64>(k));
            if (QTest::currentTestFailed()) return;
        }
    }
}

struct Folder {
    QTemporaryDir dir;
    QString cache() const { return dir.filePath(QStringLiteral("cache")); }
    QString path(const QString &name) const { return dir.filePath(name); }
    core::AppState fresh() const {
        core::AppState state;
        state.WorkingFolder = dir.path();
        return state;
    }
    QString cacheFile() const {
        return core::bankCachePath(cache(), QFileInfo(path(QStringLiteral("data"))).absoluteFilePath());
    }
};

enum class Read { Decoded, FromCache };

// Reads the bank of folder through its cache and says where the records came from.
std::pair<bool, Read> readCached(const Folder &folder, core::AppState &state) {
    bool fromCache = false;
    const bool ok = core::readBankThroughCache(state, folder.cache(), &fromCache);
    return {ok, fromCache ? Read::FromCache : Read::Decoded};
}

// Reads the bank as at `afterChange` past the bank's change time, decoding it with decode.
std::pair<bool, Read> readCachedAt(const Folder &folder, core::AppState &state, qint64 afterChange,
                                   const core::BankDecoder &decode = core::readBankImage) {
    bool fromCache = false;
    const auto stamp = platform::regularFileStamp(folder.path(QStringLiteral("data")));
    platform::ManualClock clock(stamp->changed + afterChange);
    platform::setClock(&clock);
    const bool ok = core::readBankThroughCache(state, folder.cache(), decode, &fromCache);
    platform::setClock(nullptr);
    return {ok, fromCache ? Read::FromCache : Read::Decoded};
}

// The title's last figure, "4" of 2004 (stored as 52), made "5" (53) in place: the size stays.
void changeTitleInPlace(const QString &path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qsizetype at = file.readAll().indexOf("\r\n") - 1;
    QVERIFY(file.seek(at));
    QCOMPARE(file.write("3"), 1);
}

// This program's own fsync (below) counts the descriptors it syncs, and among them those that a program
// started from here would inherit.
int synced = 0;
int syncedOpenOnExec = 0;

// Every descriptor open now.
QSet<int> openDescriptors() {
    QSet<int> open;
    for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System))
        open.insert(name.toInt());
    return open;
}

// Answers every message box and remembers it.
struct ScriptedBoxes {
    platform::ScriptedMessageBoxes boxes;
    ScriptedBoxes() { platform::setMessageBoxes(&boxes); }
    ~ScriptedBoxes() { platform::setMessageBoxes(nullptr); }
};

} // namespace

extern "C" int fsync(int fd) {
    ++synced;
    if (!(::fcntl(fd, F_GETFD) & FD_CLOEXEC)) ++syncedOpenOnExec;
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void cacheGivesTheDecodedBank_data();
    void cacheGivesTheDecodedBank();
    void cacheFollowsTheBankByItsStamp();
    void recentBankIsCheckedByContent_data();
    void recentBankIsCheckedByContent();
    void bankChangedWhileDecodedIsNotCached_data();
    void bankChangedWhileDecodedIsNotCached();
    void staleOrDamagedCacheIsRebuilt_data();
    void staleOrDamagedCacheIsRebuilt();
    void unwritableCacheIsNoError();
    void cacheCutWhileRunningIsHarmless_data();
    void cacheCutWhileRunningIsHarmless();
    void forgedCacheIsNotTrusted_data();
    void forgedCacheIsNotTrusted();
    void cacheIsNeverWrittenThroughALink();
    void cacheOthersMayWriteIsNotTrusted_data();
    void cacheOthersMayWriteIsNotTrusted();
    void sameStampBankWithoutTrustedChangeTime_data();
    void sameStampBankWithoutTrustedChangeTime();
    void unreadableBankIsTheSameThroughTheCache();

    void unreadableBankStopsWithItsTitle_data();
    void unreadableBankStopsWithItsTitle();
    void unreadableHistoryIsNoticed();
    void answerLogIsReadOnceTheMenuIsUp_data();
    void answerLogIsReadOnceTheMenuIsUp();
    void packagedStartWorksInTheInstallationFolder();
    void packagedStartThatCannotPrepareItsFolderSaysSo_data();
    void packagedStartThatCannotPrepareItsFolderSaysSo();
    void secondStartInTheSameFolderStops();
    void oddLockFileStillKeepsOneVelk_data();
    void oddLockFileStillKeepsOneVelk();
    void folderThatCannotBeLockedIsSaidAtEachStart_data();
    void folderThatCannotBeLockedIsSaidAtEachStart();
    void programsStartedFromVelkInheritNoFile();

    void realProgramStartsAndClosesEveryTime();
};

void TestStartup::cacheGivesTheDecodedBank_data() {
    QTest::addColumn<QByteArray>("bank");
    QTest::newRow("sample bank") << readAll(QStringLiteral(VELK_SAMPLE_DATA));
    QTest::newRow("2,000 generated questions") << generatedBank(2000);
    QTest::newRow("no questions") << storedLines(
        {QStringLiteral("題 2004"), QStringLiteral("二"), QStringLiteral("三")});
}

void TestStartup::cacheGivesTheDecodedBank() {
    QFETCH(QByteArray, bank);
    QVERIFY(!bank.isEmpty());
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), bank);

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    QVERIFY(!QFileInfo::exists(folder.cacheFile()));

    core::AppState decoded = folder.fresh();
    QCOMPARE(readCached(folder, decoded), std::make_pair(true, Read::Decoded));
    QVERIFY(QFileInfo::exists(folder.cacheFile()));
    compareBanks(decoded, plain);

    core::AppState cached = folder.fresh();
    QCOMPARE(readCached(folder, cached), std::make_pair(true, Read::FromCache));
    compareBanks(cached, plain);
}

// Whether the cache asks a start to read the whole bank and compare its content (the byte after the
// bank's stamp and content hash in the header).
bool cacheChecksContent(const Folder &folder) {
    const QByteArray cache = readAll(folder.cacheFile());
    return cache.size() > 64 && cache[64] == 1;
}

// A bank changed moments ago may change again within the same tick of the file clock: its cache checks the
// content until the stamp alone can tell, then the stamp is enough, and a change that keeps the size and
// the modification time is still seen.
void TestStartup::cacheFollowsTheBankByItsStamp() {
    Folder folder;
    const QString data = folder.path(QStringLiteral("data"));
    writeAll(data, generatedBank(300));
    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));

    core::AppState decoded = folder.fresh();
    QCOMPARE(readCached(folder, decoded), std::make_pair(true, Read::Decoded));
    QVERIFY(cacheChecksContent(folder));
    core::AppState checked = folder.fresh();
    QCOMPARE(readCached(folder, checked), std::make_pair(true, Read::FromCache));
    compareBanks(checked, plain);

    // Two seconds later, on a clock of the test's own: the stamp is then old enough to tell alone.
    platform::ManualClock later(platform::SystemClock().wallNanoseconds() + 2'100'000'000);
    platform::setClock(&later);
    const auto restore = qScopeGuard([] { platform::setClock(nullptr); });
    core::AppState settled = folder.fresh();
    QCOMPARE(readCached(folder, settled), std::make_pair(true, Read::FromCache));
    QVERIFY(!cacheChecksContent(folder));
    core::AppState byStamp = folder.fresh();
    QCOMPARE(readCached(folder, byStamp), std::make_pair(true, Read::FromCache));
    compareBanks(byStamp, plain);

    const QDateTime modified = QFileInfo(data).lastModified();
    QByteArray bytes = readAll(data);
    const qsizetype at = bytes.indexOf("\r\n") - 1; // the title's last figure, "4" (52)
    bytes[at] = '3';
    writeAll(data, bytes);
    {
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    core::AppState changedPlain = folder.fresh();
    QVERIFY(core::readBank(changedPlain));
    QVERIFY(changedPlain.TitleText != plain.TitleText);
    core::AppState changed = folder.fresh();
    QCOMPARE(readCached(folder, changed), std::make_pair(true, Read::Decoded));
    compareBanks(changed, changedPlain);
}

// Within two seconds of the bank's change time a second change may keep the whole stamp, so its cache asks
// for the content to be checked; the modification time, which anyone may set, plays no part.
void TestStartup::recentBankIsCheckedByContent_data() {
    QTest::addColumn<qint64>("afterChange"); // nanoseconds from the bank's change time to the read
    QTest::addColumn<int>("modifiedHours");  // the modification time set, in hours from now; 0 leaves it
    QTest::addColumn<bool>("checksContent");
    QTest::newRow("at once") << qint64(0) << 0 << true;
    QTest::newRow("1.9 s after") << qint64(1'900'000'000) << 0 << true;
    QTest::newRow("2.1 s after") << qint64(2'100'000'000) << 0 << false;
    QTest::newRow("a change time ahead of the clock") << qint64(-60'000'000'000) << 0 << true;
    QTest::newRow("copied with its old modification time") << qint64(0) << -1 << true;
    QTest::newRow("settled, modification time set ahead") << qint64(2'100'000'000) << 1 << false;
}

void TestStartup::recentBankIsCheckedByContent() {
    QFETCH(qint64, afterChange);
    QFETCH(int, modifiedHours);
    QFETCH(bool, checksContent);
    Folder folder;
    const QString data = folder.path(QStringLiteral("data"));
    writeAll(data, generatedBank(20));
    if (modifiedHours != 0) {
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600 * modifiedHours),
                                 QFileDevice::FileModificationTime));
    }
    core::AppState state = folder.fresh();
    QCOMPARE(readCachedAt(folder, state, afterChange), std::make_pair(true, Read::Decoded));
    QVERIFY(QFileInfo::exists(folder.cacheFile()));
    QCOMPARE(cacheChecksContent(folder), checksContent);
}

// The bank changes in place while it is decoded: what was decoded is no longer what the stamp taken before
// describes, so no cache is kept under it, and the next start decodes the bank as it is now.
void TestStartup::bankChangedWhileDecodedIsNotCached_data() {
    QTest::addColumn<qint64>("afterChange");
    QTest::newRow("a bank that settled") << qint64(10'000'000'000);
    QTest::newRow("a bank changed moments before") << qint64(0);
}

void TestStartup::bankChangedWhileDecodedIsNotCached() {
    QFETCH(qint64, afterChange);
    Folder folder;
    const QString data = folder.path(QStringLiteral("data"));
    writeAll(data, generatedBank(300));
    core::AppState state = folder.fresh();
    const auto changingDecode = [&](core::AppState &into, QByteArrayView bytes) {
        changeTitleInPlace(data);
        return core::readBankImage(into, bytes);
    };
    QCOMPARE(readCachedAt(folder, state, afterChange, changingDecode), std::make_pair(true, Read::Decoded));
    QVERIFY(!QFileInfo::exists(folder.cacheFile()));

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    QVERIFY(plain.TitleText.endsWith(QLatin1String("2005")));
    core::AppState next = folder.fresh();
    QCOMPARE(readCachedAt(folder, next, afterChange), std::make_pair(true, Read::Decoded));
    compareBanks(next, plain);
}

void TestStartup::staleOrDamagedCacheIsRebuilt_data() {
    QTest::addColumn<std::function<void(const Folder &)>>("spoil");
    const auto editCache = [](std::function<void(QByteArray &)> edit) {
        return [edit](const Folder &folder) {
            QByteArray bytes = readAll(folder.cacheFile());
            edit(bytes);
            writeAll(folder.cacheFile(), bytes);
        };
    };
    // Another bank of the same size, with the old file's time: only the content tells them apart.
    QTest::newRow("bank changed, same size and time") << std::function<void(const Folder &)>([](const Folder &folder) {
        const QString data = folder.path(QStringLiteral("data"));
        const QDateTime modified = QFileInfo(data).lastModified();
        QByteArray bytes = readAll(data);
        const qsizetype at = bytes.indexOf("\r\n") - 1; // the title's last figure, "4" (52)
        QCOMPARE(bytes.mid(at - 1, 2), QByteArray("52"));
        bytes[at] = '3';
        writeAll(data, bytes);
        QFile file(data);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    });
    QTest::newRow("bank grew") << std::function<void(const Folder &)>([](const Folder &folder) {
        QFile file(folder.path(QStringLiteral("data")));
        QVERIFY(file.open(QIODevice::Append));
        file.write(*core::EncodeLine(QStringLiteral("4900001|第49回|860|追加の問題|||||1|||||")) + "\r\n");
    });
    QTest::newRow("cache cut short") << std::function<void(const Folder &)>(
        editCache([](QByteArray &b) { b.chop(100); }));
    QTest::newRow("cache text damaged") << std::function<void(const Folder &)>(
        editCache([](QByteArray &b) { b[b.size() - 40] ^= 0x10; }));
    QTest::newRow("cache header damaged")
        << std::function<void(const Folder &)>(editCache([](QByteArray &b) { b[40] ^= 0x01; }));
    QTest::newRow("cache of another format")
        << std::function<void(const Folder &)>(editCache([](QByteArray &b) { b[8] ^= 0x7F; }));
    QTest::newRow("cache grew") << std::function<void(const Folder &)>(
        editCache([](QByteArray &b) { b.append(QByteArray(64, 'x')); }));
    QTest::newRow("cache empty") << std::function<void(const Folder &)>(editCache([](QByteArray &b) { b.clear(); }));
    QTest::newRow("cache is a folder") << std::function<void(const Folder &)>([](const Folder &folder) {
        QVERIFY(QFile::remove(folder.cacheFile()));
        QVERIFY(QDir().mkpath(folder.cacheFile()));
    });
}

void TestStartup::staleOrDamagedCacheIsRebuilt() {
    QFETCH(std::function<void(const Folder &)>, spoil);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(300));
    core::AppState first = folder.fresh();
    QCOMPARE(readCached(folder, first), std::make_pair(true, Read::Decoded));
    spoil(folder);
    if (QTest::currentTestFailed()) return;

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    core::AppState afterSpoil = folder.fresh();
    QCOMPARE(readCached(folder, afterSpoil), std::make_pair(true, Read::Decoded));
    compareBanks(afterSpoil, plain);

    if (QFileInfo(folder.cacheFile()).isDir()) return; // nothing can be written in its place
    core::AppState rebuilt = folder.fresh();
    QCOMPARE(readCached(folder, rebuilt), std::make_pair(true, Read::FromCache));
    compareBanks(rebuilt, plain);
}

void TestStartup::unwritableCacheIsNoError() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    writeAll(folder.cache(), "a file where the cache folder should be");
    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    for (int start = 0; start < 2; ++start) {
        core::AppState state = folder.fresh();
        QCOMPARE(readCached(folder, state), std::make_pair(true, Read::Decoded));
        compareBanks(state, plain);
    }
}

// The cache is only a copy that anyone may delete, empty or cut at any time while velk runs.
void TestStartup::cacheCutWhileRunningIsHarmless_data() {
    QTest::addColumn<qint64>("keep"); // bytes left in the cache file
    QTest::newRow("emptied") << qint64(0);
    QTest::newRow("cut after its header") << qint64(100);
}

void TestStartup::cacheCutWhileRunningIsHarmless() {
    QFETCH(qint64, keep);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(3000));
    core::AppState first = folder.fresh();
    QCOMPARE(readCached(folder, first), std::make_pair(true, Read::Decoded));
    core::AppState cached = folder.fresh();
    QCOMPARE(readCached(folder, cached), std::make_pair(true, Read::FromCache));
    QFile cacheFile(folder.cacheFile());
    QVERIFY(cacheFile.resize(keep));

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    compareBanks(cached, plain); // every text read after the cut
}

// A cache whose checksum fits but whose contents were made by hand: the bank's rules hold for it as for
// "data", so it is decoded again instead.
void TestStartup::forgedCacheIsNotTrusted_data() {
    QTest::addColumn<int>("string"); // which string: 0..2 the header lines, 3 the first question id, ...
    QTest::addColumn<QString>("change");
    QTest::newRow("a two-character id") << 3 << "shorter";
    QTest::newRow("an id with a character code page 932 lacks") << 3 << "é";
    QTest::newRow("an id with a line break") << 3 << "\n";
    QTest::newRow("a header line with a character code page 932 lacks") << 0 << "é";
    QTest::newRow("a \"|\" inside a field") << 6 << "|";
    QTest::newRow("a character code page 932 lacks in the last question's text") << 3 + 13 * 19 + 3 << "é";
}

void TestStartup::forgedCacheIsNotTrusted() {
    QFETCH(int, string);
    QFETCH(QString, change);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    core::AppState first = folder.fresh();
    QCOMPARE(readCached(folder, first), std::make_pair(true, Read::Decoded));

    // The layout: a 96-byte header whose last three numbers are the question count and the lengths of
    // the path and the text, the path, a 4-byte length per string, the strings, a checksum of all before it.
    QByteArray cache = readAll(folder.cacheFile());
    const auto number = [&](qsizetype at) {
        quint64 value;
        std::memcpy(&value, cache.constData() + at, sizeof value);
        return value;
    };
    const qsizetype lengths = 96 + 2 * static_cast<qsizetype>(number(80));
    const qsizetype strings = 3 + 13 * static_cast<qsizetype>(number(72));
    const auto length = [&](int i) {
        quint32 value;
        std::memcpy(&value, cache.constData() + lengths + 4 * i, sizeof value);
        return value;
    };
    qsizetype at = lengths + 4 * strings;
    for (int i = 0; i < string; ++i) at += 2 * length(i);
    if (change == "shorter") {
        // "42" and the id's other five characters at the head of the next field: the text stays whole.
        const quint32 two = 2;
        const quint32 next = length(string + 1) + length(string) - 2;
        std::memcpy(cache.data() + lengths + 4 * string, &two, 4);
        std::memcpy(cache.data() + lengths + 4 * (string + 1), &next, 4);
    } else {
        QVERIFY(length(string) > 1);
        std::memcpy(cache.data() + at + 2, change.utf16(), 2);
    }
    const quint64 checksum = XXH3_64bits(cache.constData(), static_cast<size_t>(cache.size() - 8));
    std::memcpy(cache.data() + cache.size() - 8, &checksum, 8);
    writeAll(folder.cacheFile(), cache);

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    core::AppState state = folder.fresh();
    QCOMPARE(readCached(folder, state), std::make_pair(true, Read::Decoded));
    compareBanks(state, plain);
}

// The cache file is velk's own: a link found at its path is replaced, never written through, and the
// folder that holds decoded banks is the user's alone.
void TestStartup::cacheIsNeverWrittenThroughALink() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    const QString thesis = folder.path(QStringLiteral("thesis.txt"));
    writeAll(thesis, "my thesis");
    QVERIFY(QDir().mkpath(folder.cache()));
    QVERIFY(QFile::setPermissions(folder.cache(), QFileDevice::Permissions(0x7755)));
    QVERIFY(QFile::link(thesis, folder.cacheFile()));

    core::AppState state = folder.fresh();
    QCOMPARE(readCached(folder, state), std::make_pair(true, Read::Decoded));
    QCOMPARE(readAll(thesis), QByteArray("my thesis"));
    QVERIFY(!QFileInfo(folder.cacheFile()).isSymLink());
    QCOMPARE(QFileInfo(folder.cacheFile()).permissions() & QFileDevice::Permissions(0x7077),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    core::AppState again = folder.fresh();
    QCOMPARE(readCached(folder, again), std::make_pair(true, Read::FromCache));
}

// Whoever may write the cache or its folder could put other questions and keys in it: such a cache is
// not read, and no cache is written into a folder others may write. An existing folder keeps its mode.
void TestStartup::cacheOthersMayWriteIsNotTrusted_data() {
    QTest::addColumn<bool>("spoilFolder"); // else the cache file itself
    QTest::addColumn<int>("mode");         // the mode given to it; 0 gives it to another user instead
    QTest::newRow("folder that the group may write") << true << 0770;
    QTest::newRow("folder that everybody may write") << true << 0777;
    QTest::newRow("folder that everybody may write, sticky") << true << 01777;
    QTest::newRow("cache file that the group may write") << false << 0660;
    QTest::newRow("cache file that everybody may write") << false << 0606;
    QTest::newRow("cache file of another user") << false << 0;
}

void TestStartup::cacheOthersMayWriteIsNotTrusted() {
    QFETCH(bool, spoilFolder);
    QFETCH(int, mode);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    core::AppState first = folder.fresh();
    QCOMPARE(readCached(folder, first), std::make_pair(true, Read::Decoded));
    const QString spoilt = spoilFolder ? folder.cache() : folder.cacheFile();
    if (mode == 0) {
        if (::geteuid() != 0) QSKIP("only root can give a file to another user");
        QCOMPARE(::chown(QFile::encodeName(spoilt).constData(), 65534, 65534), 0);
    } else {
        QCOMPARE(::chmod(QFile::encodeName(spoilt).constData(), static_cast<mode_t>(mode)), 0);
    }

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    core::AppState state = folder.fresh();
    QCOMPARE(readCached(folder, state), std::make_pair(true, Read::Decoded));
    compareBanks(state, plain);
    if (spoilFolder) {
        QVERIFY(QFile::remove(folder.cacheFile()));
        core::AppState again = folder.fresh();
        QCOMPARE(readCached(folder, again), std::make_pair(true, Read::Decoded));
        QVERIFY(!QFileInfo::exists(folder.cacheFile()));
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(folder.cache()).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, static_cast<mode_t>(mode));
    } else {
        // The folder is the user's own: the cache is made again there, as the user's alone.
        core::AppState again = folder.fresh();
        QCOMPARE(readCached(folder, again), std::make_pair(true, Read::FromCache));
        compareBanks(again, plain);
    }
}

// On FAT or exFAT a bank copied over the old one in place may keep its whole stamp (the change time follows
// the modification time, the file number stays): there the bank's content decides, every start.
void TestStartup::sameStampBankWithoutTrustedChangeTime_data() {
    QTest::addColumn<bool>("changed");
    QTest::newRow("another bank under the same stamp") << true;
    QTest::newRow("the same bank") << false;
}

void TestStartup::sameStampBankWithoutTrustedChangeTime() {
    QFETCH(bool, changed);
    // A file system that tells only the size and a time set long ago, and the same file number.
    struct SameStamp final : platform::FileStampSource {
        std::optional<platform::FileStamp> stamp(const QString &path) const override {
            const QFileInfo file(path);
            if (!file.isFile()) return std::nullopt;
            const qint64 longAgo = 1'600'000'000'000'000'000;
            return platform::FileStamp{static_cast<quint64>(file.size()), longAgo, longAgo, 7, 42, false};
        }
    } sameStamp;
    platform::setFileStampSource(&sameStamp);
    const auto restore = qScopeGuard([] { platform::setFileStampSource(nullptr); });

    Folder folder;
    const QString data = folder.path(QStringLiteral("data"));
    writeAll(data, generatedBank(300));
    for (int start = 0; start < 2; ++start) {
        core::AppState state = folder.fresh();
        QCOMPARE(readCached(folder, state), std::make_pair(true, start == 0 ? Read::Decoded : Read::FromCache));
    }
    if (changed) changeTitleInPlace(data);

    core::AppState plain = folder.fresh();
    QVERIFY(core::readBank(plain));
    QCOMPARE(plain.TitleText.endsWith(QLatin1String("2005")), changed);
    core::AppState state = folder.fresh();
    QCOMPARE(readCached(folder, state), std::make_pair(true, changed ? Read::Decoded : Read::FromCache));
    compareBanks(state, plain);
    core::AppState next = folder.fresh();
    QCOMPARE(readCached(folder, next), std::make_pair(true, Read::FromCache));
    compareBanks(next, plain);
}

void TestStartup::unreadableBankIsTheSameThroughTheCache() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), storedLines({QStringLiteral("問題集 2004")}) + "65 x\r\n66\r\n");
    for (int start = 0; start < 2; ++start) {
        core::AppState state = folder.fresh();
        QCOMPARE(readCached(folder, state).first, false);
        QCOMPARE(state.TitleText, QStringLiteral("問題集 2004"));
        QCOMPARE(state.QuestionBank.count(), 0);
    }
    QVERIFY(!QFileInfo::exists(folder.cacheFile()));
}

void TestStartup::unreadableBankStopsWithItsTitle_data() {
    QTest::addColumn<QByteArray>("bank");
    QTest::addColumn<QString>("title");
    QTest::newRow("no bank") << QByteArray() << QString();
    QTest::newRow("bad second line") << storedLines({QStringLiteral("問題集 2004")}) + "65 x\r\n66\r\n"
                                     << QStringLiteral("問題集 2004");
    QTest::newRow("bad first line") << QByteArray("x\r\n65\r\n66\r\n") << QString();
    QTest::newRow("record of twelve fields")
        << storedLines({QStringLiteral("問題集 2005"), QStringLiteral("b"), QStringLiteral("c"),
                        QStringLiteral("4510001|第45回|300|問|||||||||")})
        << QStringLiteral("問題集 2005");
}

void TestStartup::unreadableBankStopsWithItsTitle() {
    QFETCH(QByteArray, bank);
    QFETCH(QString, title);
    Folder folder;
    if (!bank.isEmpty()) writeAll(folder.path(QStringLiteral("data")), bank);
    writeAll(folder.path(QStringLiteral("set1")), "1\r\n3\r\n0\r\n0\r\n4\r\n");
    ScriptedBoxes boxes;
    core::AppState state = folder.fresh();
    const app::Started started = app::startVelk(state, folder.cache());
    QVERIFY(!started.menu);
    QCOMPARE(started.exitStatus, 1);
    QCOMPARE(boxes.boxes.shown.size(), 1);
    QCOMPARE(boxes.boxes.shown[0].title, title);
    QCOMPARE(boxes.boxes.shown[0].text, QStringLiteral("問題集ファイルが読み込めません！"));
    QCOMPARE(boxes.boxes.shown[0].buttons, platform::MessageButtons::Ok);
    // Nothing is written on the way out.
    QCOMPARE(readAll(folder.path(QStringLiteral("set1"))), QByteArray("1\r\n3\r\n0\r\n0\r\n4\r\n"));
    QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("rireki"))));
    QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("set2"))));
}

void TestStartup::unreadableHistoryIsNoticed() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    writeAll(folder.path(QStringLiteral("rireki")), "4200001\x82\r\n"); // a lead byte without its trail byte
    ScriptedBoxes boxes;
    core::AppState state = folder.fresh();
    const app::Started started = app::startVelk(state, folder.cache());
    QVERIFY(started.menu);
    QCOMPARE(started.exitStatus, 0);
    QCOMPARE(boxes.boxes.shown.size(), 1);
    QCOMPARE(boxes.boxes.shown[0].title, QStringLiteral("メッセージ"));
    QCOMPARE(boxes.boxes.shown[0].text, app::historyUnreadableMessage(QStringLiteral("rireki")));
    QVERIFY(boxes.boxes.shown[0].text.contains(QStringLiteral("「rireki」")));
    QCOMPARE(state.QuestionHistory.count(), 0);
    QCOMPARE(state.QuestionBank.count(), 20);
}

void TestStartup::answerLogIsReadOnceTheMenuIsUp_data() {
    QTest::addColumn<bool>("verdictFirst");
    QTest::newRow("menu painted first") << false;
    QTest::newRow("verdict before the menu is painted") << true;
}

// The menu is shown before the answer log's lines are parsed: 今日の復習 takes its count once the menu has
// been painted, and a verdict given before that still follows the log (its serial, its torn last line).
void TestStartup::answerLogIsReadOnceTheMenuIsUp() {
    QFETCH(bool, verdictFirst);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    // 4200001 wrong two days ago (due today), 4200002 right; the last line was cut short.
    const QByteArray log = "V\t900\t2026-12-11T09:00:00+09:00\t4200001\t1\t0\t30\tdrill\n"
                           "V\t901\t2026-12-11T09:01:00+09:00\t4200002\t2\t1\t30\tdrill\n"
                           "V\t902\t2026-12-11T09:0";
    writeAll(folder.path(QStringLiteral("kaitolog")), log);
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 13), QTime(12, 0)).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock);
    const auto restoreClock = qScopeGuard([] { platform::setClock(nullptr); });
    ScriptedBoxes boxes;
    core::AppState state = folder.fresh();
    const app::Started started = app::startVelk(state, folder.cache());
    QVERIFY(started.menu);
    QVERIFY(!state.AnswerLog.isRead());
    QCOMPARE(state.AnswerLog.writingTo(), QStringLiteral("kaitolog"));
    int afterPaint = 0;
    app::afterFirstPaint(*started.menu, [&] { ++afterPaint; });

    if (verdictFirst) {
        const std::int64_t serial = state.AnswerLog.appendVerdict(3, QStringLiteral("4200003"), QStringLiteral("1"),
                                                                  true, 5, core::RunKind::Drill);
        QVERIFY(state.AnswerLog.isRead());
        QVERIFY(serial > 902);
        QCOMPARE(state.AnswerLog.entries().size(), size_t(3));
        QVERIFY(state.AnswerLog.flush());
        const QByteArray written = readAll(folder.path(QStringLiteral("kaitolog")));
        QVERIFY(written.startsWith(log + '\n' + "V\t" + QByteArray::number(serial) + '\t'));
        QCOMPARE(state.AnswerLog.skippedTotal(), 1); // the torn line
    }
    started.menu->show();
    if (!verdictFirst) QCOMPARE(started.menu->cmdReview()->text(), QStringLiteral("今日の復習"));
    QTRY_COMPARE(started.menu->cmdReview()->text(), QStringLiteral("今日の復習 (1)"));
    QVERIFY(state.AnswerLog.isRead());
    QCOMPARE(state.AnswerLog.entries().front().question, 1);
    QTRY_COMPARE(afterPaint, 1);
    started.menu->repaint();
    QCoreApplication::processEvents();
    QCOMPARE(afterPaint, 1);
    QVERIFY(boxes.boxes.shown.isEmpty());
    started.menu->close();
}

// A package build started from a home that holds a "data" of its own: the installation folder is made and
// seeded, velk works there, and the home's files stay as they were.
void TestStartup::packagedStartWorksInTheInstallationFolder() {
    const QString before = QDir::currentPath();
    testsupport::DriveRoot drives;
    Folder home;
    Folder shipped;
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), shipped.path(QStringLiteral("data"))));
    QVERIFY(QDir().mkpath(shipped.path(QStringLiteral("zuhan"))));
    writeAll(shipped.path(QStringLiteral("zuhan/ecg.jpg")), "figure");
    writeAll(home.path(QStringLiteral("data")), "a letter, not a bank\r\n");
    QVERIFY(QDir::setCurrent(home.dir.path()));
    ScriptedBoxes boxes;
    const bool entered = app::enterInstallationFolder(shipped.dir.path());
    const QString inside = QDir::currentPath();
    core::AppState state;
    const app::Started started = app::startVelk(state, home.cache());
    QDir::setCurrent(before);

    QVERIFY(entered);
    const QString folder = drives.programFolder(QStringLiteral("c"));
    QCOMPARE(inside, QFileInfo(folder).canonicalFilePath());
    QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("data"))), readAll(shipped.path(QStringLiteral("data"))));
    QCOMPARE(readAll(QDir(folder).filePath(QStringLiteral("zuhan/ecg.jpg"))), QByteArray("figure"));
    QVERIFY(boxes.boxes.shown.isEmpty());
    QVERIFY(started.menu);
    QVERIFY(state.QuestionBank.count() > 0);
    QCOMPARE(readAll(home.path(QStringLiteral("data"))), QByteArray("a letter, not a bank\r\n"));
}

void TestStartup::packagedStartThatCannotPrepareItsFolderSaysSo_data() {
    QTest::addColumn<bool>("drivesUnderAFile");
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("entered");
    // No folder can be made: nothing to work in, so velk stops after saying so.
    QTest::newRow("folder") << true << QStringLiteral("zuhan") << false;
    // The shipped bank is missing: the folder is still entered, and the start goes on to say the bank is unreadable.
    QTest::newRow("bank") << false << QStringLiteral("Tessel/data") << true;
}

void TestStartup::packagedStartThatCannotPrepareItsFolderSaysSo() {
    QFETCH(bool, drivesUnderAFile);
    QFETCH(QString, named);
    QFETCH(bool, entered);
    const QString before = QDir::currentPath();
    Folder work;
    writeAll(work.path(QStringLiteral("file")), "x");
    const QByteArray drives = qgetenv("VELK_DRIVES");
    qputenv("VELK_DRIVES",
            work.path(drivesUnderAFile ? QStringLiteral("file/drives") : QStringLiteral("drives")).toLocal8Bit());
    ScriptedBoxes boxes;
    const bool result = app::enterInstallationFolder(work.path(QStringLiteral("nothing shipped")));
    QDir::setCurrent(before);
    qputenv("VELK_DRIVES", drives);

    QCOMPARE(result, entered);
    QCOMPARE(boxes.boxes.shown.size(), entered ? 1 : 2);
    QCOMPARE(boxes.boxes.shown[0].title, QStringLiteral("メッセージ"));
    QVERIFY2(boxes.boxes.shown[0].text.contains(named), qPrintable(boxes.boxes.shown[0].text));
}

// Two velk in one folder would each save what they read and undo the other's answers: the second start
// says so and ends. The lock goes with the first velk, and a lock file left by a velk that was killed
// holds nothing.
void TestStartup::secondStartInTheSameFolderStops() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    writeAll(folder.path(app::kLockFileName), "left by a velk that was killed");
    ScriptedBoxes boxes;
    core::AppState firstState = folder.fresh();
    std::optional<app::Started> first(app::startVelk(firstState, folder.cache()));
    QVERIFY(first->menu);
    QVERIFY(boxes.boxes.shown.isEmpty());

    core::AppState secondState = folder.fresh();
    const app::Started second = app::startVelk(secondState, folder.cache());
    QVERIFY(!second.menu);
    QCOMPARE(second.exitStatus, 1);
    QCOMPARE(boxes.boxes.shown.size(), 1);
    QCOMPARE(boxes.boxes.shown[0].title, QStringLiteral("メッセージ"));
    QCOMPARE(boxes.boxes.shown[0].text, app::alreadyRunningMessage());
    QCOMPARE(boxes.boxes.shown[0].buttons, platform::MessageButtons::Ok);
    QVERIFY(secondState.QuestionBank.isEmpty()); // nothing was read, so nothing can be saved

    first.reset();
    core::AppState thirdState = folder.fresh();
    QVERIFY(app::startVelk(thirdState, folder.cache()).menu);
    QCOMPARE(boxes.boxes.shown.size(), 1);
}

// Makes "velk.lock" in folder what kind says: "folder", "link" (to a file of the user's), "dangling link",
// "socket" (which nobody can open, root included), "unreadable" (mode 000) or "none".
void makeLockFile(const Folder &folder, const QString &kind) {
    const QString lock = folder.path(app::kLockFileName);
    if (kind == "folder") QVERIFY(QDir().mkpath(lock));
    if (kind == "link") {
        writeAll(folder.path(QStringLiteral("thesis.txt")), "my thesis");
        QVERIFY(QFile::link(folder.path(QStringLiteral("thesis.txt")), lock));
    }
    if (kind == "dangling link") QVERIFY(QFile::link(folder.path(QStringLiteral("nowhere")), lock));
    if (kind == "socket") {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(lock);
        QVERIFY(size_t(path.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, path.constData(), path.size());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        QVERIFY(bound);
    }
    if (kind == "unreadable") {
        writeAll(lock, "");
        QVERIFY(QFile::setPermissions(lock, {}));
    }
}

// Gives folder the permissions `mode` and lets anyone read its bank, so that an ordinary user (the one
// WithoutRootRights becomes) can start velk there; until the result goes, when the folder is the owner's again.
[[nodiscard]] auto openTo(const Folder &folder, mode_t mode) {
    const QByteArray path = QFile::encodeName(folder.dir.path());
    const bool changed = ::chmod(path.constData(), mode) == 0
                         && ::chmod(QFile::encodeName(folder.path(QStringLiteral("data"))).constData(), 0644) == 0;
    if (!changed) QTest::qFail("cannot change the test folder's permissions", __FILE__, __LINE__);
    return qScopeGuard([path] { ::chmod(path.constData(), 0700); });
}

void TestStartup::oddLockFileStillKeepsOneVelk_data() {
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"folder", "link", "dangling link", "socket", "unreadable"}) QTest::newRow(kind) << kind;
}

// A "velk.lock" that cannot serve as the lock file (it is not an ordinary file, or cannot be opened) does not
// let a second velk run beside the first: the folder itself is locked. Nothing is written through a link,
// nor made where one points.
void TestStartup::oddLockFileStillKeepsOneVelk() {
    QFETCH(QString, kind);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    makeLockFile(folder, kind);
    const auto opened = openTo(folder, 0755);
    const QFileInfo before(folder.path(app::kLockFileName));
    ScriptedBoxes boxes;
    {
        testsupport::WithoutRootRights ordinaryUser;
        if (!ordinaryUser.possible()) QSKIP("runs as root and cannot take an ordinary user's rights");
        core::AppState firstState = folder.fresh();
        const app::Started first = app::startVelk(firstState, folder.cache());
        QVERIFY(first.menu);
        QVERIFY(boxes.boxes.shown.isEmpty());
        core::AppState secondState = folder.fresh();
        const app::Started second = app::startVelk(secondState, folder.cache());
        QVERIFY(!second.menu);
        QCOMPARE(boxes.boxes.shown.size(), 1);
        QCOMPARE(boxes.boxes.shown[0].text, app::alreadyRunningMessage());
    }
    QFileInfo after(folder.path(app::kLockFileName));
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
    if (kind == "link") QCOMPARE(readAll(folder.path(QStringLiteral("thesis.txt"))), QByteArray("my thesis"));
    QVERIFY(!QFileInfo::exists(folder.path(QStringLiteral("nowhere"))));
}

void TestStartup::folderThatCannotBeLockedIsSaidAtEachStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("todo"); // what the message asks of the user
    QTest::newRow("lock file is a folder") << "folder" << QStringLiteral("削除するか名前を変えて");
    QTest::newRow("lock file cannot be made") << "none" << QStringLiteral("書き込めるようにして");
}

// A folder the user may enter but neither list nor write: neither the lock file nor the folder can be
// locked. Each start says so first, naming the file and what to do, and velk still starts.
void TestStartup::folderThatCannotBeLockedIsSaidAtEachStart() {
    QFETCH(QString, kind);
    QFETCH(QString, todo);
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    makeLockFile(folder, kind);
    const auto opened = openTo(folder, 0111);
    ScriptedBoxes boxes;
    std::optional<app::Started> first;
    std::optional<app::Started> second;
    {
        testsupport::WithoutRootRights ordinaryUser;
        if (!ordinaryUser.possible()) QSKIP("runs as root and cannot take an ordinary user's rights");
        core::AppState firstState = folder.fresh();
        first.emplace(app::startVelk(firstState, folder.cache()));
        core::AppState secondState = folder.fresh();
        second.emplace(app::startVelk(secondState, folder.cache()));
        QCOMPARE(secondState.QuestionBank.count(), 20);
    }
    QVERIFY(first->menu);
    QVERIFY(second->menu);
    const QString message = app::lockUnavailableMessage(folder.path(app::kLockFileName));
    QCOMPARE(boxes.boxes.shown.size(), 2);
    for (const auto &box : boxes.boxes.shown) QCOMPARE(box.text, message);
    QVERIFY2(message.contains(QStringLiteral("「%1」").arg(folder.path(app::kLockFileName))), qPrintable(message));
    QVERIFY2(message.contains(todo), qPrintable(message));
}

// A program started from velk (the browser of its help) inherits none of its files: one left running would
// otherwise hold the folder's lock after velk ended. The same goes for every file velk makes durable.
void TestStartup::programsStartedFromVelkInheritNoFile() {
    Folder folder;
    writeAll(folder.path(QStringLiteral("data")), generatedBank(20));
    ScriptedBoxes boxes;
    const QSet<int> before = openDescriptors();
    app::catchCloseRequests();
    std::signal(SIGTERM, SIG_DFL); // the request pipe stays; the test itself ends as usual
    std::signal(SIGINT, SIG_DFL);
    core::AppState state = folder.fresh();
    const app::Started started = app::startVelk(state, folder.cache());
    QVERIFY(started.menu);
    const QSet<int> opened = openDescriptors() - before;
    QVERIFY(!opened.isEmpty());
    for (int fd : opened) {
        const int flags = ::fcntl(fd, F_GETFD);
        if (flags < 0) continue; // the listing's own, closed since
        const QString target = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
        QVERIFY2(flags & FD_CLOEXEC, qPrintable(target));
    }

    synced = syncedOpenOnExec = 0;
    QVERIFY(platform::writeFileDurably(folder.path(QStringLiteral("rireki")), "saved\r\n"));
    QVERIFY(synced >= 2); // the file and its folder
    QCOMPARE(syncedOpenOnExec, 0);
}

// The program as a user starts it, many times in a row: each start must come up, close when asked (as a
// session that ends asks it) and say nothing. A start whose window is not served by the main thread does
// not close, and Qt warns about it.
void TestStartup::realProgramStartsAndClosesEveryTime() {
    constexpr int kStarts = 20;
    Folder folder;
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), folder.path(QStringLiteral("data"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.cache());
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    // As a desktop session has it; without one Qt says so.
    const QString runtime = folder.path(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);

    for (int start = 1; start <= kStarts; ++start) {
        QFile::remove(folder.path(QStringLiteral("set1")));
        QProcess velk;
        velk.setWorkingDirectory(folder.dir.path());
        velk.setProcessEnvironment(environment);
        velk.start(QStringLiteral(VELK_PATH), {});
        QVERIFY2(velk.waitForStarted(), qPrintable(velk.errorString()));

        // Ask once the program listens for the request (before that it would simply be killed).
        const QString status = QStringLiteral("/proc/%1/status").arg(velk.processId());
        QDeadlineTimer listening(10000);
        bool caught = false;
        while (!caught && !listening.hasExpired() && velk.state() == QProcess::Running) {
            for (const QByteArray &line : readAll(status).split('\n'))
                if (line.startsWith("SigCgt:"))
                    caught = (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1;
            if (!caught) QThread::msleep(5);
        }
        QVERIFY2(caught, qPrintable(QStringLiteral("start %1 never listened for a close request").arg(start)));
        ::kill(static_cast<pid_t>(velk.processId()), SIGTERM);

        if (!velk.waitForFinished(20000)) {
            velk.kill();
            velk.waitForFinished();
            QFAIL(qPrintable(QStringLiteral("start %1 did not close when asked").arg(start)));
        }
        const QByteArray said = velk.readAllStandardError() + velk.readAllStandardOutput();
        QVERIFY2(said.isEmpty(),
                 qPrintable(QStringLiteral("start %1 said: %2").arg(start).arg(QString::fromLocal8Bit(said))));
        QCOMPARE(velk.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velk.exitCode(), 0);
        // Closed by the menu, which saves.
        QCOMPARE(readAll(folder.path(QStringLiteral("set1"))), QByteArray("0\r\n0\r\n0\r\n0\r\n*\r\n"));
    }
    // The first start left the decoded bank for the others.
    QVERIFY(QFileInfo::exists(QDir(folder.cache()).filePath(QStringLiteral("velk"))));
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
