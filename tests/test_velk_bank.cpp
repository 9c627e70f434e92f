// velk-bank: both forms of a bank, the checks with their line numbers, and the command's refusals.
#include "core/bank_file.h"
#include "tools/bank_source.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QStringList kHeader{QStringLiteral("臨床検査技師国家試験 2004"), QStringLiteral("Ver.1.0"),
                          QStringLiteral("(C) 2026")};

QString examText(const QString &id) {
    const int exam = id.left(2).toInt();
    return QStringLiteral("第%1回（%2年）%3")
        .arg(exam)
        .arg(1954 + exam)
        .arg(id.mid(2, 1) == QLatin1String("2") ? "午後" : "午前");
}

QString record(const QString &id, const QString &genre = QStringLiteral("300"),
               const QString &answers = QStringLiteral("2|4|||"), const QString &figure = QString(),
               const QString &rule = QString()) {
    return id + '|' + examText(id) + '|' + genre + QStringLiteral("|問題文　①あ　②い　③う　④え　⑤お|") + figure
           + QStringLiteral("|解説†次の行||") + answers + '|' + rule + '|';
}

QByteArray stored(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines) out += *core::EncodeLine(line) + "\r\n";
    return out;
}

QList<qsizetype> linesOf(const QList<banktool::Problem> &problems) {
    QList<qsizetype> lines;
    for (const auto &problem : problems) lines.append(problem.line);
    return lines;
}

struct Run {
    int status;
    QString errors;
    QString output;
};

Run run(const QStringList &arguments) {
    QProcess process;
    process.start(QStringLiteral(VELK_BANK_PATH), arguments);
    process.waitForFinished(30000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

void writeBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The worked example of the bank author's guide: the first ```text block after the heading that names it.
QStringList guideExample() {
    const QString guide = QString::fromUtf8(readBytes(QStringLiteral(VELK_BANK_GUIDE)));
    const QRegularExpression block(QStringLiteral("<!-- worked example -->\\s*```text\\n(.*?)```"),
                                   QRegularExpression::DotMatchesEverythingOption);
    return banktool::splitLines(block.match(guide).captured(1));
}

} // namespace

class TestVelkBank : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void checks_data();
    void checks();
    void classify_data();
    void classify();
    void storedChecks_data();
    void storedChecks();
    void decodeRefusals_data();
    void decodeRefusals();
    void canonicalForm();
    void otherNumbering();
    void guideExampleIsSound();
    void manyProblems();
    void command();
};

void TestVelkBank::roundTrip() {
    const QStringList lines =
        kHeader + QStringList{record("4510001"), record("4620002", "860", "||||", "ecg.jpg", "0")};
    QList<banktool::Problem> problems;
    const auto bytes = banktool::encodeBank(lines, &problems);
    QVERIFY(bytes);
    QVERIFY(bytes->endsWith("\r\n"));
    QCOMPARE(bytes->count('\n'), 5);
    const auto decoded = banktool::decodeBank(*bytes, &problems);
    QVERIFY(decoded);
    QCOMPARE(*decoded, lines);
    QCOMPARE(banktool::firstNonCanonicalLine(*bytes, *decoded), 0);
    // The program reads what the tool writes.
    QCOMPARE(*core::DecodeLine(bytes->left(bytes->indexOf('\r'))), kHeader[0]);
    QVERIFY(banktool::checkStored(*bytes).isEmpty());

    // encode refuses what check rejects, with the same problems.
    const QStringList bad = kHeader + QStringList{record("4510001", "850"), QStringLiteral("4510002|〜")};
    QVERIFY(!banktool::encodeBank(bad, &problems));
    QCOMPARE(linesOf(problems), linesOf(banktool::checkBank(bad)));
    QCOMPARE(problems.first().message, banktool::checkBank(bad).first().message);
}

void TestVelkBank::checks_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<qsizetype>>("problemLines");
    QTest::addColumn<QString>("firstMessagePart");
    QTest::addColumn<qsizetype>("firstColumn");
    const QString r = record("4510001");
    QTest::newRow("clean") << kHeader
                                  + QStringList{r, record("4520002", "840", "||||"),
                                                record("4620003", "860", "1|3|||", "", "1")}
                           << QList<qsizetype>{} << QString() << qsizetype(0);
    QTest::newRow("header only") << kHeader << QList<qsizetype>{} << QString() << qsizetype(0);
    QTest::newRow("missing header") << QStringList{kHeader[0]} << QList<qsizetype>{2} << QStringLiteral("見出しの3行")
                                    << qsizetype(0);
    QTest::newRow("question in the header")
        << kHeader.mid(0, 2) + QStringList{r, record("4510002")} << QList<qsizetype>{3}
        << QStringLiteral("見出しの3行目（著作権表示）があるはずの所に問題の行") << qsizetype(0);
    QTest::newRow("no header at all") << QStringList{r} << QList<qsizetype>{1}
                                      << QStringLiteral("見出しの1行目（題名）") << qsizetype(0);
    QTest::newRow("a fourth header line") << kHeader + QStringList{QStringLiteral("問題数 1"), r} << QList<qsizetype>{4}
                                          << QStringLiteral("見出しは先頭の3行だけ") << qsizetype(0);
    QTest::newRow("title without its year")
        << QStringList{QStringLiteral("臨床検査技師国家試験"), kHeader[1], kHeader[2], r} << QList<qsizetype>{1}
        << QStringLiteral("版の年") << qsizetype(0);
    QTest::newRow("twelve fields") << kHeader + QStringList{r.chopped(1)} << QList<qsizetype>{4}
                                   << QStringLiteral("項目数") << qsizetype(0);
    QTest::newRow("six-character id") << kHeader + QStringList{record("451001")} << QList<qsizetype>{4}
                                      << QStringLiteral("7文字") << qsizetype(0);
    QTest::newRow("examination 50") << kHeader + QStringList{record("5010001")} << QList<qsizetype>{4}
                                    << QStringLiteral("第42～49回") << qsizetype(0);
    QTest::newRow("id against its examination text")
        << kHeader + QStringList{QString(r).replace("第45回", "第46回")} << QList<qsizetype>{4}
        << QStringLiteral("第45回の問題ですが、出題回の項目は「第46回") << qsizetype(0);
    QTest::newRow("descending examinations") << kHeader + QStringList{record("4610001"), record("4510002")}
                                             << QList<qsizetype>{5} << QStringLiteral("昇順") << qsizetype(0);
    QTest::newRow("examination text without its number")
        << kHeader + QStringList{QString(r).replace("第45回", "%1")} << QList<qsizetype>{4}
        << QStringLiteral("出題回の項目「%1（1999年）午前」に「第45回」") << qsizetype(0);
    QTest::newRow("duplicate id") << kHeader + QStringList{r, r} << QList<qsizetype>{5} << QStringLiteral("重複")
                                  << qsizetype(0);
    QTest::newRow("unknown genre lists the codes")
        << kHeader + QStringList{record("4510001", "850")} << QList<qsizetype>{4}
        << QStringLiteral("使えるのは 100（臨床生理学）、200（臨床検査総論）") << qsizetype(0);
    QTest::newRow("empty question text")
        << kHeader + QStringList{QString(r).replace(QRegularExpression("\\|300\\|[^|]*\\|"), "|300||")}
        << QList<qsizetype>{4} << QStringLiteral("問題文（4番目の項目）が空") << qsizetype(0);
    QTest::newRow("choice without its blank") << kHeader + QStringList{QString(r).replace("　③", "③")}
                                              << QList<qsizetype>{4} << QStringLiteral("「　③」") << qsizetype(0);
    QTest::newRow("answer 6") << kHeader + QStringList{record("4510001", "300", "6||||")} << QList<qsizetype>{4}
                              << QStringLiteral("1～5") << qsizetype(0);
    QTest::newRow("answer after a gap") << kHeader + QStringList{record("4510001", "300", "|3|||")}
                                        << QList<qsizetype>{4} << QStringLiteral("詰めて") << qsizetype(0);
    QTest::newRow("judging rule 2") << kHeader + QStringList{record("4510001", "300", "1||||", "", "2")}
                                    << QList<qsizetype>{4} << QStringLiteral("判定方式「2」") << qsizetype(0);
    QTest::newRow("judging rule 00") << kHeader + QStringList{record("4510001", "300", "1||||", "", "00")}
                                     << QList<qsizetype>{4} << QStringLiteral("判定方式") << qsizetype(0);
    QTest::newRow("figure with a folder") << kHeader + QStringList{record("4510001", "300", "1||||", "../x.jpg")}
                                          << QList<qsizetype>{4} << QStringLiteral("フォルダー") << qsizetype(0);
    QTest::newRow("not in code page 932") << kHeader + QStringList{QString(r).replace("問題文", "問題〜")}
                                          << QList<qsizetype>{4} << QStringLiteral("U+301C") << qsizetype(29);
    QTest::newRow("a run that cannot be stored is one problem")
        << kHeader + QStringList{QString(r).replace("問題文", "〜〜〜")} << QList<qsizetype>{4}
        << QStringLiteral("27～29文字目の「〜〜〜」(U+301C U+301C U+301C)は") << qsizetype(27);
    QTest::newRow("a run of control characters is one problem")
        << kHeader + QStringList{QString(r).replace("解説", "解\t\v説")} << QList<qsizetype>{4}
        << QStringLiteral("48～49文字目に制御文字が2個続いています（U+0009 U+000B。") << qsizetype(48);
    QTest::newRow("combining macron") << kHeader + QStringList{QString(r).replace("問題文", "x\u0304-R")}
                                      << QList<qsizetype>{4} << QStringLiteral("U+0304") << qsizetype(28);
    QTest::newRow("tab") << kHeader + QStringList{QString(r).replace("解説", "解\t説")} << QList<qsizetype>{4}
                         << QStringLiteral("制御文字 U+0009") << qsizetype(48);
    QTest::newRow("control character in the title")
        << QStringList{QStringLiteral("題\x01名 2004"), kHeader[1], kHeader[2]} << QList<qsizetype>{1}
        << QStringLiteral("U+0001") << qsizetype(2);
    QTest::newRow("empty line") << kHeader + QStringList{QString(), r} << QList<qsizetype>{4}
                                << QStringLiteral("空の行") << qsizetype(0);
    QTest::newRow("several problems") << kHeader
                                             + QStringList{record("4510001", "999"), record("4410002", "300", "x||||")}
                                      << QList<qsizetype>{4, 5, 5} << QStringLiteral("ジャンル") << qsizetype(0);
}

void TestVelkBank::checks() {
    QFETCH(QStringList, lines);
    QFETCH(QList<qsizetype>, problemLines);
    QFETCH(QString, firstMessagePart);
    QFETCH(qsizetype, firstColumn);
    const auto problems = banktool::checkBank(lines);
    QCOMPARE(linesOf(problems), problemLines);
    if (problems.isEmpty()) return;
    QVERIFY2(problems.first().message.contains(firstMessagePart), qPrintable(problems.first().message));
    QCOMPARE(problems.first().column, firstColumn);
}

void TestVelkBank::classify_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("form");
    const QByteArray source = (kHeader + QStringList{record("4510001")}).join('\n').toUtf8();
    QTest::newRow("readable") << source << int(banktool::BankForm::Readable);
    QTest::newRow("empty file") << QByteArray() << int(banktool::BankForm::Readable);
    QTest::newRow("stored") << stored(kHeader + QStringList{record("4510001")}) << int(banktool::BankForm::Stored);
    QTest::newRow("stored with a damaged line")
        << QByteArray("65 66\r\n67 x6\r\n68\r\n69\r\n") << int(banktool::BankForm::Stored);
    QTest::newRow("code page 932 text") << QByteArray("\x8E\x8E\x8C\xB1|\r\n") << int(banktool::BankForm::Neither);
    QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16) << int(banktool::BankForm::Neither);
    QTest::newRow("text without questions")
        << QByteArray("# notes\nfirst\nsecond\nthird\nfourth\n") << int(banktool::BankForm::Neither);
}

void TestVelkBank::classify() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, form);
    QString reason;
    QCOMPARE(int(banktool::classify(bytes, &reason)), form);
    QCOMPARE(reason.isEmpty(), form != int(banktool::BankForm::Neither));
}

void TestVelkBank::storedChecks_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<qsizetype>>("problemLines");
    QTest::addColumn<QString>("firstMessagePart");
    const QStringList sound = kHeader + QStringList{record("4510001"), record("4510002")};
    QTest::newRow("sound") << stored(sound) << QList<qsizetype>{} << QString();
    QTest::newRow("sound, LF only, signed and unsigned codes")
        << stored(sound).replace("\r\n", "\n").replace("-32096", "33440") << QList<qsizetype>{} << QString();
    QTest::newRow("two spaces") << stored(sound).replace("\r\n86 ", "\r\n86  ") << QList<qsizetype>{2}
                                << QStringLiteral("空白が2つ");
    QTest::newRow("not a number") << stored(sound) + "52 x6 49\r\n"
                                  << QList<qsizetype>{6} << QStringLiteral("「x6」は数ではありません");
    QTest::newRow("out of range") << stored(sound) + "70000\r\n" << QList<qsizetype>{6} << QStringLiteral("範囲");
    QTest::newRow("far out of range") << stored(sound) + "65 99999999999999999999\r\n"
                                      << QList<qsizetype>{6} << QStringLiteral("範囲");
    QTest::newRow("leading space") << stored(sound) + " 65\r\n" << QList<qsizetype>{6} << QStringLiteral("行頭に空白");
    QTest::newRow("blank line") << stored(sound) + "\r\n" << QList<qsizetype>{6} << QStringLiteral("空の行");
    QTest::newRow("two lines") << stored(kHeader.mid(0, 2)) << QList<qsizetype>{3} << QStringLiteral("見出しの3行");
    QTest::newRow("twelve fields") << stored(kHeader + QStringList{record("4510001").chopped(1)}) << QList<qsizetype>{4}
                                   << QStringLiteral("項目数");
    QTest::newRow("six-character id") << stored(kHeader + QStringList{record("451001")}) << QList<qsizetype>{4}
                                      << QStringLiteral("7文字");
    QTest::newRow("id that swallowed a field")
        << stored(kHeader + QStringList{record("4510001").replace(7, 1, "x") + "|"}) << QList<qsizetype>{4}
        << QStringLiteral("7文字");
    QTest::newRow("unknown genre") << stored(kHeader + QStringList{record("4510001", "850")}) << QList<qsizetype>{4}
                                   << QStringLiteral("ジャンルコード「850」");
    QTest::newRow("line feed inside a line") << stored(kHeader) + *core::EncodeLine(record("4510001")) + " 10\r\n"
                                             << QList<qsizetype>{4} << QStringLiteral("制御文字 U+000A");
}

void TestVelkBank::storedChecks() {
    QFETCH(QByteArray, bytes);
    QFETCH(QList<qsizetype>, problemLines);
    QFETCH(QString, firstMessagePart);
    QCOMPARE(int(banktool::classify(bytes)), int(banktool::BankForm::Stored));
    const auto problems = banktool::checkStored(bytes);
    QList<qsizetype> lines = linesOf(problems);
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QCOMPARE(lines, problemLines);
    if (!problems.isEmpty())
        QVERIFY2(problems.first().message.contains(firstMessagePart), qPrintable(problems.first().message));
}

void TestVelkBank::decodeRefusals_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<QString>("messagePart");
    const QByteArray head = stored(kHeader);
    QTest::newRow("line feed") << head + "65 10 66\r\n" << qsizetype(4) << QStringLiteral("U+000A");
    QTest::newRow("carriage return") << head + "65 13\r\n" << qsizetype(4) << QStringLiteral("U+000D");
    QTest::newRow("tab") << head + "9\r\n" << qsizetype(4) << QStringLiteral("U+0009");
    QTest::newRow("does not decode") << QByteArray("65 66\r\n65  66\r\n67\r\n") << qsizetype(2)
                                     << QStringLiteral("空白が2つ");
}

void TestVelkBank::decodeRefusals() {
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, line);
    QFETCH(QString, messagePart);
    QList<banktool::Problem> problems;
    QVERIFY(!banktool::decodeBank(bytes, &problems));
    QCOMPARE(problems.size(), 1);
    QCOMPARE(problems.first().line, line);
    QVERIFY2(problems.first().message.contains(messagePart), qPrintable(problems.first().message));
}

void TestVelkBank::canonicalForm() {
    const QStringList lines = kHeader + QStringList{record("4510001")};
    const QByteArray canonical = stored(lines);
    QVERIFY(canonical.contains("-32096")); // "あ" is stored as a signed number
    QList<banktool::Problem> problems;
    for (const auto &[variant, firstDifferent] : std::initializer_list<std::pair<QByteArray, qsizetype>>{
             {canonical, 0},
             {QByteArray(canonical).replace("-32096", "33440"), 4},
             {QByteArray(canonical).replace("\r\n", "\n"), 1},
             {canonical.chopped(2), 4},
             {QByteArray(canonical).replace(" \r\n", "\r\n").replace("\r\n", " \r\n"), 1}}) {
        const auto decoded = banktool::decodeBank(variant, &problems);
        QVERIFY(decoded);
        QCOMPARE(*decoded, lines);
        QCOMPARE(banktool::firstNonCanonicalLine(variant, *decoded), firstDifferent);
    }
}

// velk reads any seven-character id whose first two characters are the examination: a bank numbered
// another way than the sample is only warned about, and encoded.
void TestVelkBank::otherNumbering() {
    const QStringList lines =
        kHeader
        + QStringList{record("4510001").replace("午前", "午後"), QString(record("4510002")).replace(0, 7, "45A0002")};
    const auto problems = banktool::checkBank(lines);
    QCOMPARE(linesOf(problems), (QList<qsizetype>{4, 5}));
    QVERIFY(!banktool::hasErrors(problems));
    QVERIFY2(problems[0].message.contains(QStringLiteral("3文字目")), qPrintable(problems[0].message));
    QVERIFY2(problems[1].message.contains(QStringLiteral("半角数字7桁")), qPrintable(problems[1].message));
    QList<banktool::Problem> found;
    const auto bytes = banktool::encodeBank(lines, &found);
    QVERIFY(bytes);
    QCOMPARE(found.size(), 2);
    QCOMPARE(*banktool::decodeBank(*bytes, &found), lines);

    QTemporaryDir dir;
    const QString source = dir.filePath("bank.txt");
    writeBytes(source, lines.join('\n').toUtf8());
    const Run checked = run({"check", source});
    QCOMPARE(checked.status, 0);
    QVERIFY2(checked.errors.contains(source + QStringLiteral(":4: 注意：")), qPrintable(checked.errors));
    QVERIFY2(checked.output.contains(QStringLiteral("エラーなし（読める形式、2問、注意2件）")),
             qPrintable(checked.output));
    const Run encoded = run({"encode", source, dir.filePath("data")});
    QCOMPARE(encoded.status, 0);
    QCOMPARE(readBytes(dir.filePath("data")), *bytes);
}

void TestVelkBank::guideExampleIsSound() {
    const QStringList example = guideExample();
    QVERIFY2(example.size() > 3, "the guide's worked example was not found");
    const auto problems = banktool::checkBank(example);
    for (const auto &problem : problems) qWarning() << problem.line << problem.message;
    QVERIFY(problems.isEmpty());
    QList<banktool::Problem> none;
    const auto bytes = banktool::encodeBank(example, &none);
    QVERIFY(bytes);
    QCOMPARE(*banktool::decodeBank(*bytes, &none), example);
}

void TestVelkBank::manyProblems() {
    // Eight million bare line ends must not become eight million messages.
    const auto problems = banktool::checkBank(kHeader + QStringList(2000, QString()));
    QVERIFY(problems.size() < 1000);
    QCOMPARE(problems.first().line, 4);
    QVERIFY(problems.last().message.contains(QStringLiteral("調べていません")));
    QVERIFY(banktool::checkStored(QByteArray(2000, '\n')).size() < 1000);
    // Nor one line with a character that has no code page 932 form at every other place.
    const auto inOneLine = banktool::checkBank(kHeader + QStringList{QStringLiteral("〜a").repeated(2500)});
    QVERIFY(inOneLine.size() < 1000);
    QCOMPARE(inOneLine.first().column, 1);
    QCOMPARE(inOneLine.last().line, 4);
    QVERIFY(inOneLine.last().message.contains(QStringLiteral("調べていません")));
}

void TestVelkBank::command() {
    QTemporaryDir dir;
    const QString source = dir.filePath("bank.txt");
    const QString data = dir.filePath("data");
    const QByteArray text = ((kHeader + QStringList{record("4510001")}).join('\n') + '\n').toUtf8();
    writeBytes(source, text);
    QCOMPARE(run({"check", source}).status, 0);
    QCOMPARE(run({"encode", source, data}).status, 0);
    const Run storedCheck = run({"check", data});
    QCOMPARE(storedCheck.status, 0);
    QVERIFY2(storedCheck.output.contains(QStringLiteral("エラーなし（格納形式、1問）")),
             qPrintable(storedCheck.output));
    const Run back = run({"decode", data, dir.filePath("back.txt")});
    QCOMPARE(back.status, 0);
    QCOMPARE(back.errors, QString()); // the canonical form gives no note
    QCOMPARE(readBytes(dir.filePath("back.txt")), text);

    // A bank that check rejects is not encoded: the same messages, status 1, no file.
    writeBytes(source, (kHeader + QStringList{record("4510001", "999"), record("4510002").replace("問題文", "問題〜")})
                           .join('\n')
                           .toUtf8());
    const Run rejected = run({"check", source});
    QCOMPARE(rejected.status, 1);
    QVERIFY2(rejected.errors.contains(source + QStringLiteral(":4: ")), qPrintable(rejected.errors));
    QVERIFY2(rejected.errors.contains(source + QStringLiteral(":5:29: ")), qPrintable(rejected.errors));
    const Run refused = run({"encode", source, dir.filePath("refused")});
    QCOMPARE(refused.status, 1);
    QVERIFY(refused.errors.startsWith(rejected.errors));
    QVERIFY(!QFile::exists(dir.filePath("refused")));

    // A stored bank is checked as velk reads it; a file of neither form gets one message.
    writeBytes(data, readBytes(data) + "65  66\r\n");
    const Run damaged = run({"check", data});
    QCOMPARE(damaged.status, 1);
    QVERIFY2(damaged.errors.contains(data + QStringLiteral(":5:4: 空白が2つ")), qPrintable(damaged.errors));
    writeBytes(source, QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16));
    const Run neither = run({"check", source});
    QCOMPARE(neither.status, 1);
    QCOMPARE(neither.errors.count('\n'), 1);

    // decode refuses a line it could not give back, writes nothing, and notes a non-canonical spelling.
    writeBytes(data, stored(kHeader) + "65 10 66\r\n");
    const Run controlLine = run({"decode", data, dir.filePath("none.txt")});
    QCOMPARE(controlLine.status, 1);
    QVERIFY2(controlLine.errors.contains(data + QStringLiteral(":4:2: ")), qPrintable(controlLine.errors));
    QVERIFY(!QFile::exists(dir.filePath("none.txt")));
    writeBytes(data, stored(kHeader).replace("\r\n", "\n"));
    const Run lfOnly = run({"decode", data, dir.filePath("lf.txt")});
    QCOMPARE(lfOnly.status, 0);
    QVERIFY2(lfOnly.errors.contains(data + QStringLiteral(":1: 注意")), qPrintable(lfOnly.errors));
    QCOMPARE(run({"decode", source, dir.filePath("x.txt")}).status, 1);

    QCOMPARE(run({"encode", dir.filePath("missing.txt"), data}).status, 1);
    QCOMPARE(run({"frobnicate"}).status, 2);
}

QTEST_GUILESS_MAIN(TestVelkBank)
#include "test_velk_bank.moc"
