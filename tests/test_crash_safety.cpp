// The real velk, driven like a user by a test plugin, killed with SIGKILL at the moments that matter: the
// stored files are always whole, a completed block is kept, and the next start leaves nothing behind.
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/mock_paper.h"

#include "core/backup_archive.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Twenty records (two blocks) of questions that the sample bank holds.
QByteArray earlierHistory() {
    QByteArray out;
    for (int k = 0; k < 20; ++k) out += (k % 2 ? "42100031*1200\r\n" : "42100030*1200\r\n");
    return out;
}
const QByteArray kSet1("0\r\n0\r\n0\r\n0\r\n*\r\n");
const QByteArray kSet2 = QByteArray("1\r\n").repeated(10);

bool isAnswerLine(const QByteArray &line) {
    static const QList<QByteArray> genres{"100", "200", "300", "400", "500", "600", "700", "800", "840", "860"};
    return line.size() == 13 && (line[7] == '0' || line[7] == '1') && line[8] == '*' && line[9] == '1'
           && genres.contains(line.mid(10));
}

class Velk {
public:
    explicit Velk(const QString &folder, const QString &script, const QStringList &arguments = {},
                  const QString &killAfterRestoreStep = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(VELK_DRIVER_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("velkdriver:") + script);
        env.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/.local"));
        env.insert(QStringLiteral("VELK_DRIVES"), folder + QStringLiteral("/.drives"));
        const QString runtime = folder + QStringLiteral("/.runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (!killAfterRestoreStep.isEmpty())
            env.insert(QStringLiteral("VELK_TEST_KILL_AFTER_RESTORE_STEP"), killAfterRestoreStep);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VELK_PATH), arguments);
    }
    ~Velk() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

    // Waits for a line the driver announces; false when the program ended or a minute passed first.
    bool waitFor(const QByteArray &announcement) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                said.append(line);
                if (line == announcement) return true;
            }
            if (process.state() == QProcess::NotRunning) return false;
            process.waitForReadyRead(100);
        }
        return false;
    }

    void kill() {
        process.kill();
        process.waitForFinished();
    }

    QProcess process;
    QList<QByteArray> said;
};

} // namespace

class TestCrashSafety : public QObject {
    Q_OBJECT
private slots:
    void killedVelkLeavesWholeFiles_data();
    void killedVelkLeavesWholeFiles();
    void killedVelkKeepsEveryVerdictInTheLog();
    void killedMockPaperIsResumedWithItsAnswers_data();
    void killedMockPaperIsResumedWithItsAnswers();
    void killedRestoreLeavesAWholeSet();
    void noteSurvivesAKill();
};

void TestCrashSafety::killedVelkLeavesWholeFiles_data() {
    QTest::addColumn<QByteArray>("moment"); // what the driver announces just before the kill
    QTest::addColumn<bool>("waitForSave");  // kill only once the block is on disk
    QTest::newRow("as the tenth answer is judged") << QByteArray("judging 10") << false;
    QTest::newRow("after the tenth verdict's save") << QByteArray("judging 10") << true;
    QTest::newRow("as 終了 is clicked") << QByteArray("ending") << false;
    QTest::newRow("after 終了") << QByteArray() << true;
}

void TestCrashSafety::killedVelkLeavesWholeFiles() {
    QFETCH(QByteArray, moment);
    QFETCH(bool, waitForSave);
    QTemporaryDir dir;
    const QString rireki = dir.filePath(QStringLiteral("rireki"));
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), dir.filePath(QStringLiteral("data"))));
    writeAll(rireki, earlierHistory());
    writeAll(dir.filePath(QStringLiteral("set1")), kSet1);
    writeAll(dir.filePath(QStringLiteral("set2")), kSet2);

    {
        Velk velk(dir.path(), QStringLiteral("run"));
        if (moment.isEmpty()) {
            QVERIFY(velk.process.waitForFinished(60000));
            QCOMPARE(velk.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(velk.process.exitCode(), 0);
            while (velk.process.canReadLine()) velk.said.append(velk.process.readLine().trimmed());
        } else {
            QVERIFY2(velk.waitFor(moment), velk.said.join(" / ").constData());
            if (waitForSave) QTRY_COMPARE_WITH_TIMEOUT(readAll(rireki).count("\r\n"), 30, 60000);
            velk.kill();
        }
        for (const QByteArray &line : velk.said) QVERIFY2(!line.startsWith("message:"), line.constData());
        if (moment.isEmpty()) QVERIFY(velk.said.contains("ending"));
    }

    // Whole files: the earlier history, and the completed block whenever its save had begun.
    const QByteArray history = readAll(rireki);
    QVERIFY(history.startsWith(earlierHistory()));
    const QList<QByteArray> added = history.mid(earlierHistory().size()).split('\n');
    if (waitForSave)
        QCOMPARE(added.size(), 11);
    else
        QVERIFY2(added.size() == 1 || added.size() == 11, history.constData());
    for (qsizetype i = 0; i + 1 < added.size(); ++i) {
        QVERIFY(added[i].endsWith('\r'));
        QVERIFY2(isAnswerLine(added[i].chopped(1)), added[i].constData());
    }
    QVERIFY(added.last().isEmpty());
    QCOMPARE(readAll(dir.filePath(QStringLiteral("set1"))), kSet1);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("set2"))), kSet2);

    // The next start finds what a save interrupted at its rename would have left, and removes it.
    writeAll(dir.filePath(QStringLiteral(".rireki.velk-Ab12Cd")), history.left(7));
    {
        Velk velk(dir.path(), QStringLiteral("end"));
        QVERIFY(velk.process.waitForFinished(60000));
        QCOMPARE(velk.process.exitCode(), 0);
    }
    // The folder's lock file stays; it holds nothing once velk has ended.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"data", "kaitolog", "rireki", "set1", "set2", "velk.lock"}));
    QCOMPARE(readAll(rireki), history);
}

// Each verdict is in the answer log as soon as it is given: killed after three verdicts of a block that
// "rireki" never got, velk finds the three at its next start.
void TestCrashSafety::killedVelkKeepsEveryVerdictInTheLog() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), dir.filePath(QStringLiteral("data"))));
    writeAll(dir.filePath(QStringLiteral("set1")), kSet1);
    writeAll(dir.filePath(QStringLiteral("set2")), kSet2);
    const QString log = dir.filePath(QStringLiteral("kaitolog"));
    {
        Velk velk(dir.path(), QStringLiteral("three"));
        QVERIFY2(velk.waitFor("judged 3"), velk.said.join(" / ").constData());
        velk.kill();
        for (const QByteArray &line : velk.said) QVERIFY2(!line.startsWith("message:"), line.constData());
    }
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("rireki"))));
    const QByteArray written = readAll(log);
    QCOMPARE(written.count("\nV\t"), 3);
    QVERIFY(written.endsWith('\n'));
    for (const QByteArray &line : written.split('\n'))
        if (line.startsWith("V\t")) QCOMPARE(line.split('\t').value(4), QByteArray("1")); // the first choice

    // The next start reads them without a word, and leaves the log as it was.
    {
        Velk velk(dir.path(), QStringLiteral("end"));
        QVERIFY(velk.process.waitForFinished(60000));
        QCOMPARE(velk.process.exitCode(), 0);
        while (velk.process.canReadLine()) velk.said.append(velk.process.readLine().trimmed());
        for (const QByteArray &line : velk.said) QVERIFY2(!line.startsWith("message:"), line.constData());
    }
    QCOMPARE(readAll(log), written);
    core::AppState state;
    state.WorkingFolder = dir.path();
    QVERIFY(core::loadFiles(state));
    const auto &entries = state.AnswerLog.entries();
    QCOMPARE(entries.size(), size_t(3));
    for (const core::AnswerEntry &entry : entries) {
        QVERIFY(entry.question >= 1 && entry.question <= state.QuestionBank.count());
        QVERIFY(!entry.seeded);
        QCOMPARE(entry.kind, core::RunKind::Drill);
    }
    QCOMPARE(state.AnswerLog.skippedTotal(), 0);
}

// velk --restore killed after each of its steps in turn: the next start finds the whole old set or the whole
// new one, never a mix, and once a kill has left the new one every later kill does too.
void TestCrashSafety::killedRestoreLeavesAWholeSet() {
    const QStringList names{"rireki", "fusen", "set1", "set2"};
    const QList<QByteArray> before{earlierHistory(), "4210003\r\n", kSet1, kSet2};
    const QList<QByteArray> after{QByteArray("42100031*1200\r\n").repeated(30), "4210007\r\n",
                                  "0\r\n0\r\n1\r\n0\r\n*\r\n", QByteArray("1\r\n").repeated(9) + "0\r\n"};
    std::vector<backup::ArchiveEntry> entries;
    for (qsizetype k = 0; k < names.size(); ++k) entries.push_back({names[k], after[k]});
    entries.push_back({QStringLiteral("velk.ini"), "marker=new\n"});
    const auto zip = backup::zipArchive(entries, QDateTime::currentDateTime());
    QVERIFY(zip);

    bool sawNew = false;
    bool finished = false;
    for (int step = 1; step <= 40 && !finished; ++step) {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), dir.filePath(QStringLiteral("data"))));
        for (qsizetype k = 0; k < names.size(); ++k) writeAll(dir.filePath(names[k]), before[k]);
        writeAll(dir.filePath(QStringLiteral("velk.ini")), "marker=old\n");
        writeAll(dir.filePath(QStringLiteral("new.zip")), *zip);
        {
            Velk velk(dir.path(), QStringLiteral("end"), {QStringLiteral("--restore"), QStringLiteral("new.zip")},
                      QString::number(step));
            QVERIFY(velk.process.waitForFinished(60000));
            finished = velk.process.exitStatus() == QProcess::NormalExit;
            if (finished) QCOMPARE(velk.process.exitCode(), 0);
        }
        {
            Velk velk(dir.path(), QStringLiteral("end"));
            QVERIFY(velk.process.waitForFinished(60000));
            QCOMPARE(velk.process.exitCode(), 0);
            while (velk.process.canReadLine()) {
                const QByteArray line = velk.process.readLine().trimmed();
                if (line.startsWith("message:"))
                    QVERIFY2(line.contains(QStringLiteral("前回の復元が途中で止まっていた").toUtf8()),
                             line.constData());
            }
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral(".velk-restore"))));
        bool allOld = readAll(dir.filePath(QStringLiteral("velk.ini"))).contains("marker=old");
        bool allNew = readAll(dir.filePath(QStringLiteral("velk.ini"))).contains("marker=new");
        for (qsizetype k = 0; k < names.size(); ++k) {
            const QByteArray now = readAll(dir.filePath(names[k]));
            allOld = allOld && now == before[k];
            allNew = allNew && now == after[k];
        }
        QVERIFY2(allOld != allNew, qPrintable(QStringLiteral("a mixed set after a kill at step %1").arg(step)));
        if (sawNew) QVERIFY2(allNew, qPrintable(QStringLiteral("the old set back after step %1").arg(step)));
        sawNew = sawNew || allNew;
        if (finished) QVERIFY(allNew);
    }
    QVERIFY(finished);
    QVERIFY(sawNew);
}

// A note written in the editor is on disk within seconds while the editor is still open: velk killed then
// keeps it, and the next start finds it in the study overview.
void TestCrashSafety::noteSurvivesAKill() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), dir.filePath(QStringLiteral("data"))));
    writeAll(dir.filePath(QStringLiteral("set1")), kSet1);
    writeAll(dir.filePath(QStringLiteral("set2")), kSet2);
    const QString memo = dir.filePath(QStringLiteral("memo"));
    const QByteArray stored = QStringLiteral("\tALP は骨型\\n1F0Z M\n").toUtf8();
    {
        Velk velk(dir.path(), QStringLiteral("memo"));
        QVERIFY2(velk.waitFor("note typed"), velk.said.join(" / ").constData());
        // Saved while the editor is open, without its being closed.
        QTRY_VERIFY_WITH_TIMEOUT(readAll(memo).endsWith(stored), 30000);
        velk.kill();
        for (const QByteArray &line : velk.said) QVERIFY2(!line.startsWith("message:"), line.constData());
    }
    const QByteArray note = readAll(memo);
    QCOMPARE(note.count('\n'), 1);
    QCOMPARE(note.indexOf('\t'), 7); // one line: the question's id, then the note

    {
        Velk velk(dir.path(), QStringLiteral("memo-check"));
        QVERIFY2(velk.waitFor("noted 1"), velk.said.join(" / ").constData());
        QVERIFY2(velk.waitFor(QStringLiteral("note: ALP は骨型\\n1F0Z M").toUtf8()), velk.said.join(" / ").constData());
        QVERIFY(velk.process.waitForFinished(60000));
        QCOMPARE(velk.process.exitCode(), 0);
        for (const QByteArray &line : velk.said) QVERIFY2(!line.startsWith("message:"), line.constData());
    }
    QCOMPARE(readAll(memo), note);
}

void TestCrashSafety::killedMockPaperIsResumedWithItsAnswers_data() {
    QTest::addColumn<bool>("terminate");
    QTest::newRow("SIGKILL") << false;
    QTest::newRow("SIGTERM: ends at once, the paper saved") << true;
}

// A mock paper saves each answer as it is given: velk killed after three answers asks at the next start
// whether to continue, and はい finds the three answered and the fourth not, with its time nearly whole.
void TestCrashSafety::killedMockPaperIsResumedWithItsAnswers() {
    QFETCH(bool, terminate);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(VELK_SAMPLE_DATA), dir.filePath(QStringLiteral("data"))));
    writeAll(dir.filePath(QStringLiteral("set1")), kSet1);
    writeAll(dir.filePath(QStringLiteral("set2")), kSet2);
    const QString mogi = dir.filePath(QStringLiteral("mogi"));
    {
        Velk velk(dir.path(), QStringLiteral("mock"));
        QVERIFY2(velk.waitFor("mock answered 3"), velk.said.join(" / ").constData());
        // The third answer is on disk once the driver has moved on from it.
        QTRY_VERIFY_WITH_TIMEOUT(
            core::readMockPaper(readAll(mogi)) && core::readMockPaper(readAll(mogi))->currentItem == 3, 30000);
        if (terminate) {
            velk.process.terminate();
            QVERIFY(velk.process.waitForFinished(30000));
            QCOMPARE(velk.process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(velk.process.exitCode(), 0);
        } else {
            velk.kill();
        }
        for (const QByteArray &line : velk.said) QVERIFY2(!line.startsWith("message:"), line.constData());
    }
    const auto stored = core::readMockPaper(readAll(mogi));
    QVERIFY(stored);
    QCOMPARE(stored->format, core::MockFormat::Mini);
    for (int i = 0; i < 3; ++i)
        QVERIFY(stored->sessions[0].items[static_cast<size_t>(i)].marks[static_cast<size_t>(i)]);
    QVERIFY(!stored->sessions[0].items[3].answered());
    // Nothing of the paper is in "rireki" (which a SIGTERM's save writes empty).
    QVERIFY(readAll(dir.filePath(QStringLiteral("rireki"))).isEmpty());

    {
        Velk velk(dir.path(), QStringLiteral("mock-check"));
        QVERIFY(velk.process.waitForFinished(60000));
        QCOMPARE(velk.process.exitCode(), 0);
        while (velk.process.canReadLine()) velk.said.append(velk.process.readLine().trimmed());
        const QByteArray said = velk.said.join(" / ");
        QVERIFY2(velk.said.contains(QStringLiteral("message: 前回の模擬試験が途中です。続けますか？").toUtf8()),
                 said.constData());
        QByteArray told;
        for (const QByteArray &line : velk.said)
            if (line.startsWith("mock: ")) told = line;
        const QList<QByteArray> parts = told.mid(6).split('/');
        QCOMPARE(parts.size(), 5);
        for (int i = 0; i < 3; ++i) QCOMPARE(parts[i].trimmed(), QStringLiteral("問%1：解答済").arg(i + 1).toUtf8());
        QCOMPARE(parts[3].trimmed(), QStringLiteral("問4：未解答").toUtf8());
        // A few seconds at most were used of the 75 minutes.
        QVERIFY2(parts[4].trimmed().startsWith("1:14:") || parts[4].trimmed() == "1:15:00", told.constData());
    }
    // 中断 keeps the paper for later.
    QVERIFY(core::readMockPaper(readAll(mogi)));
}

QTEST_GUILESS_MAIN(TestCrashSafety)
#include "test_crash_safety.moc"
