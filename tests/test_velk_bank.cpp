// velk-bank: encode/decode round trips, the checks with their line numbers, and the command's exit status.
#include "core/bank_file.h"
#include "tools/bank_source.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kHeader{QStringLiteral("臨床検査技師国家試験 2004"), QStringLiteral("Ver.1.0"), QStringLiteral("(C) 2026")};

QString record(const QString &id, const QString &genre = QStringLiteral("300"), const QString &answers = QStringLiteral("2|4|||"),
               const QString &figure = QString()) {
    return id + QStringLiteral("|第45回（1999年）午前|") + genre + QStringLiteral("|問題文　①あ　②い　③う　④え　⑤お|") + figure +
           QStringLiteral("|解説†次の行||") + answers + QStringLiteral("||");
}

int run(const QStringList &arguments, QString *errors = nullptr) {
    QProcess process;
    process.start(QStringLiteral(VELK_BANK_PATH), arguments);
    process.waitForFinished(30000);
    if (errors) *errors = QString::fromUtf8(process.readAllStandardError());
    return process.exitCode();
}

void writeText(const QString &path, const QString &text) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

} // namespace

class TestVelkBank : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void checks_data();
    void checks();
    void command();
};

void TestVelkBank::roundTrip() {
    const QStringList lines = kHeader + QStringList{record("4510001"), record("4620002", "860", "||||", "ecg.jpg")};
    banktool::Problem problem;
    const auto stored = banktool::encodeBank(lines, &problem);
    QVERIFY(stored);
    QVERIFY(stored->endsWith("\r\n"));
    QCOMPARE(stored->count('\n'), 5);
    const auto decoded = banktool::decodeBank(*stored, &problem);
    QVERIFY(decoded);
    QCOMPARE(*decoded, lines);
    // The program reads what the tool writes.
    QCOMPARE(*core::DecodeLine(stored->left(stored->indexOf('\r'))), kHeader[0]);

    QVERIFY(!banktool::encodeBank(kHeader + QStringList{QStringLiteral("4510001|〜")}, &problem));
    QCOMPARE(problem.line, 4);
    QVERIFY(problem.message.contains(QStringLiteral("U+301C")));
    QVERIFY(!banktool::decodeBank("65 66\r\n65  66\r\n", &problem));
    QCOMPARE(problem.line, 2);
}

void TestVelkBank::checks_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qsizetype>>("problemLines");
    QTest::addColumn<QString>("firstMessagePart");
    QTest::newRow("clean") << kHeader + QStringList{record("4510001"), record("4510002", "840", "||||")}
                           << QList<qsizetype>{} << QString();
    QTest::newRow("missing header") << QStringList{kHeader[0]} << QList<qsizetype>{2} << QStringLiteral("見出し");
    QTest::newRow("twelve fields") << kHeader + QStringList{record("4510001").chopped(1)} << QList<qsizetype>{4}
                                   << QStringLiteral("項目数");
    QTest::newRow("six-character id") << kHeader + QStringList{record("451001")} << QList<qsizetype>{4}
                                      << QStringLiteral("7文字");
    QTest::newRow("examination 50") << kHeader + QStringList{record("5010001")} << QList<qsizetype>{4}
                                    << QStringLiteral("第42～49回");
    QTest::newRow("descending examinations") << kHeader + QStringList{record("4610001"), record("4510002")}
                                             << QList<qsizetype>{5} << QStringLiteral("昇順");
    QTest::newRow("duplicate id") << kHeader + QStringList{record("4510001"), record("4510001")} << QList<qsizetype>{5}
                                  << QStringLiteral("重複");
    QTest::newRow("unknown genre") << kHeader + QStringList{record("4510001", "850")} << QList<qsizetype>{4}
                                   << QStringLiteral("ジャンル");
    QTest::newRow("answer 6") << kHeader + QStringList{record("4510001", "300", "6||||")} << QList<qsizetype>{4}
                              << QStringLiteral("1～5");
    QTest::newRow("answer after a gap") << kHeader + QStringList{record("4510001", "300", "|3|||")} << QList<qsizetype>{4}
                                        << QStringLiteral("詰めて");
    QTest::newRow("figure with a folder") << kHeader + QStringList{record("4510001", "300", "1||||", "../x.jpg")}
                                          << QList<qsizetype>{4} << QStringLiteral("フォルダー");
    QTest::newRow("not in code page 932") << kHeader + QStringList{record("4510001").replace("問題文", "問題〜")}
                                          << QList<qsizetype>{4} << QStringLiteral("U+301C");
    QTest::newRow("empty line") << kHeader + QStringList{QString(), record("4510001")} << QList<qsizetype>{4}
                                << QStringLiteral("空の行");
    QTest::newRow("several problems") << kHeader + QStringList{record("4510001", "999"), record("4410002", "300", "x||||")}
                                      << QList<qsizetype>{4, 5, 5} << QStringLiteral("ジャンル");
}

void TestVelkBank::checks() {
    QFETCH(QStringList, lines);
    QFETCH(QList<qsizetype>, problemLines);
    QFETCH(QString, firstMessagePart);
    const auto problems = banktool::checkBank(lines);
    QList<qsizetype> found;
    for (const auto &problem : problems) found.append(problem.line);
    QCOMPARE(found, problemLines);
    if (!problems.isEmpty()) QVERIFY2(problems.first().message.contains(firstMessagePart), qPrintable(problems.first().message));
}

void TestVelkBank::command() {
    QTemporaryDir dir;
    const QString source = dir.filePath("bank.txt");
    writeText(source, (kHeader + QStringList{record("4510001")}).join('\n') + '\n');
    QCOMPARE(run({"check", source}), 0);
    QCOMPARE(run({"encode", source, dir.filePath("data")}), 0);
    QCOMPARE(run({"decode", dir.filePath("data"), dir.filePath("back.txt")}), 0);
    QFile back(dir.filePath("back.txt"));
    QVERIFY(back.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(back.readAll()), (kHeader + QStringList{record("4510001")}).join('\n') + '\n');

    writeText(source, (kHeader + QStringList{record("4510001", "999")}).join('\n'));
    QString errors;
    QCOMPARE(run({"check", source}, &errors), 1);
    QVERIFY2(errors.contains(source + QStringLiteral(":4: ")), qPrintable(errors));
    QCOMPARE(run({"encode", dir.filePath("missing.txt"), dir.filePath("data")}), 1);
    QCOMPARE(run({"frobnicate"}), 2);
}

QTEST_GUILESS_MAIN(TestVelkBank)
#include "test_velk_bank.moc"
