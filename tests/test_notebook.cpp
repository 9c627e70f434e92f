// The overview's list as a PDF, checked with poppler's tools: the fonts are embedded, the text is text, and
// the test sheet keeps its keys to the last page. A PDF that cannot be written or is cancelled leaves no
// file.
#include "core/app_state.h"
#include "core/memo_file.h"
#include "drill/figure_search.h"
#include "platform/japanese_ui.h"
#include "study/list_print.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// Text as poppler gives it back, without the line breaks and spaces that its layout adds.
QString squeezed(QString text) {
    // The Unicode option makes \s match every Unicode space, the ideographic space U+3000
    // included, so the full-width space between an id and its key on the answer sheet goes too.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.remove(space);
}

// Runs a poppler tool and returns its standard output. A tool that does not end within 60 seconds,
// or exits non-zero, yields "failed: " plus the program instead. That text matches none of the
// texts the test looks for, so a broken tool fails the test rather than passing on empty output.
QString run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QStringLiteral("failed: ") + program;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the "Pages:" line of pdfinfo. When pdfinfo fails, the pattern finds nothing, captured(1)
// is empty and toInt() gives 0, which the check for at least two pages then rejects.
int pageCount(const QString &pdf) {
    static const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
    return pages.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
}

// Gives the text of one page only: -f and -l name the same first and last page, and "-" sends the
// text to standard output for run to read.
QString pageText(const QString &pdf, int page) {
    // In the layout mode a line of the page stays one line.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                             QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// Five stems, one per fixture question in order. The last mixes hiragana, katakana, kanji and
// full-width letters and digits, to show that each script comes back out of the PDF as text.
const QStringList kStems{
    QStringLiteral("尿沈渣の鏡検で、無晶性塩類を溶かすために加えるものはどれか。"),
    QStringLiteral("血清蛋白分画でβ－γ架橋がみられる病態として最も考えやすいのはどれか。"),
    QStringLiteral("グラム陰性桿菌で、ブドウ糖を発酵せずオキシダーゼ陽性を示すものはどれか。"),
    QStringLiteral("心電図のＰＱ時間が延長するのはどれか。２つ選べ。"),
    QStringLiteral("「かなカナ漢字ＡＢＣ１２３」の表記がそのまま読めるか確かめる問題文である。"),
};
// The answer key of each stem, at the same index. A two-choice key such as "1 , 4" is stored in
// the bank as "1|4", and once spaces are removed it must print back as "1,4".
const QStringList kKeys{QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("1 , 4"),
                        QStringLiteral("2")};

} // namespace

// Qt Test runs initTestCase once, then each private slot once per row of its _data slot.
class TestNotebook : public QObject {
    Q_OBJECT
private slots:
    // The font substitutions are installed before any PDF is drawn, since the font checks below
    // expect IPA fonts. Without pdffonts, every test of the class is skipped, because QSKIP in
    // initTestCase skips them all.
    void initTestCase() {
        platform::installFontSubstitutions();
        if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
            QSKIP("poppler-utils is not installed (scripts/setup installs it)");
    }

    // One row per paper and layout. The page sizes are the paper sizes in points, rounded: A4 at
    // 210 by 297 mm gives 210 / 25.4 × 72 ≈ 595.3 and 297 / 25.4 × 72 ≈ 841.9, so 595 by 842. B5
    // at 182 by 257 mm gives 516 by 729 the same way. Paper and layout travel as int and are cast
    // back to their enums in the test.
    void pdfOfAFixtureList_data() {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QSize>("pageSize"); // in points, as pdfinfo gives it
        QTest::newRow("問題と解説 on A4")
            << int(study::PrintPaper::A4) << int(study::PrintLayout::WithExplanations) << QSize(595, 842);
        QTest::newRow("問題だけ on B5") << int(study::PrintPaper::B5) << int(study::PrintLayout::QuestionsOnly)
                                        << QSize(516, 729);
    }
    // Builds a five-question bank with figures and a note, writes it through writePdf, then checks
    // with poppler that the fonts are embedded IPA subsets, the page size matches the row, every
    // page has its header and page number, no question is split, and the chosen layout's text is
    // present.
    void pdfOfAFixtureList() {
        QFETCH(int, paper);
        QFETCH(int, layout);
        QFETCH(QSize, pageSize);
        QTemporaryDir dir;
        DriveRoot drives;
        core::AppState state = stateIn(dir.path());
        // Figures in the figure folder of drive C; a tall one must not make its question run off the page.
        const QString zuhan = drives.programFolder(QStringLiteral("c")) + QStringLiteral("/zuhan/");
        // The wide figure is 16:9. The tall one is four times as high as it is wide, so drawn at
        // the page's width it would be taller than any page.
        QVERIFY(writePicture(zuhan + QStringLiteral("wide.png"), QSize(1600, 900), Qt::darkCyan));
        QVERIFY(writePicture(zuhan + QStringLiteral("tall.png"), QSize(600, 2400), Qt::darkRed));
        // fillBank calls the lambda with i counted from 1, hence i - 1 into both lists. A key such
        // as "1 , 4" becomes the stored answer "1|4".
        fillBank(state, static_cast<int>(kStems.size()), [](int i) {
            const QString seikai = kKeys[i - 1].split(QStringLiteral(" , ")).join(QLatin1Char('|'));
            core::QuestionRecord q =
                question(numberedId(i), QStringLiteral("第4%1回 午前").arg(i), QStringLiteral("100"), kStems[i - 1],
                         QStringLiteral("解説の本文%1。†二行目。").arg(i), seikai);
            // Odd questions (1, 3 and 5) carry the wide figure; even ones (2 and 4) carry the tall
            // one.
            q.M_GAZO_FILE_NAME = i % 2 ? QStringLiteral("wide.png") : QStringLiteral("tall.png");
            return q;
        });
        // Only question 2 has a note, which the explanations layout must print under 【メモ】.
        core::setNote(state, numberedId(2), QStringLiteral("自分のメモ：β－γ架橋は肝硬変"));
        std::vector<std::int64_t> listed;
        for (int i = 1; i <= static_cast<int>(kStems.size()); ++i) listed.push_back(i);
        // printedQuestions looks up the five ids in the list's order; the size check shows that
        // every id was found.
        const auto questions = study::printedQuestions(state, listed);
        QCOMPARE(questions.size(), kStems.size());

        study::PrintOptions options;
        options.paper = static_cast<study::PrintPaper>(paper);
        options.layout = static_cast<study::PrintLayout>(layout);
        // The list name holds a colon, a space and symbols. Every page must show it, compared with
        // spaces removed.
        options.listName = QStringLiteral("学習状況：習熟度 ×△");
        options.date = QDate(2026, 12, 13);
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        // told keeps the last count of finished questions. The progress callback answers true,
        // meaning go on, only when it is told a total of five, so a wrong total would stop the
        // writing and fail the written check.
        int told = 0;
        const auto outcome = study::writePdf(
            pdf, questions, options, [&](const QString &path) { return drill::loadPicture(state, path); },
            [&](int done, int total) {
                told = done;
                return total == static_cast<int>(kStems.size());
            });
        QVERIFY2(outcome.written, qPrintable(outcome.error));
        // The last progress call must have reported all five questions done.
        QCOMPARE(told, static_cast<int>(kStems.size()));

        // Every font embedded (as a subset), none drawn as outlines: there are fonts, and each says "yes".
        const QStringList fonts = run(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(fonts.size() > 2, qPrintable(fonts.join(QLatin1Char('\n'))));
        for (const QString &line : fonts.mid(2)) {
            QVERIFY2(line.contains(QStringLiteral("IPA")), qPrintable(line));
            // Columns are counted from the end because a font's name and type may contain spaces.
            // The last five columns are emb, sub, uni and the two-part object ID, so the fifth
            // from the end is emb. For example, in "… CID TrueType Identity-H yes yes yes 12 0"
            // the fifth token from the end is the emb "yes".
            const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 5 && columns[columns.size() - 5] == QLatin1String("yes"), qPrintable(line));
        }
        // pdfinfo prints, for example, "Page size: 595.276 x 841.89 pts (A4)". Both numbers are
        // rounded before being compared with the row.
        static const QRegularExpression sizeLine(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"));
        const auto size = sizeLine.match(run(QStringLiteral("pdfinfo"), {pdf}));
        QVERIFY(size.hasMatch());
        QCOMPARE(QSize(qRound(size.captured(1).toDouble()), qRound(size.captured(2).toDouble())), pageSize);
        // The fonts are subsets: the whole IPA fonts alone would be several megabytes.
        QVERIFY2(QFileInfo(pdf).size() < 1024 * 1024, qPrintable(QString::number(QFileInfo(pdf).size())));

        // There must be at least two pages, since in the questions-only layout the answer sheet
        // takes a page of its own after the questions. A failed pdfinfo gives 0 here.
        const int pages = pageCount(pdf);
        QVERIFY(pages >= 2);
        QString all;
        // Every page must carry the list name, the date as the options give it, and its page
        // number written as -n-, e.g. -2- on page 2. The squeezed texts are joined for the checks
        // that span pages.
        for (int page = 1; page <= pages; ++page) {
            const QString text = squeezed(pageText(pdf, page));
            QVERIFY2(text.contains(squeezed(options.listName)) && text.contains(QStringLiteral("2026年12月13日")),
                     qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("-%1-").arg(page)), qPrintable(text));
            all += text;
        }
        // A question is never split: its stem and first choice are on one page.
        for (int page = 1; page <= pages; ++page) {
            const QString text = squeezed(pageText(pdf, page));
            for (const QString &stem : kStems)
                if (text.contains(squeezed(stem))) QVERIFY(text.contains(squeezed(stem) + QStringLiteral("①甲")));
        }
        // Every stem must appear somewhere in the document, so none was dropped.
        for (const QString &stem : kStems) QVERIFY2(all.contains(squeezed(stem)), qPrintable(stem));

        // With explanations, each question must show 【解答】 with its key, question 2 its note, and a
        // record line. This state is given no history, hence 解答0回.
        if (options.layout == study::PrintLayout::WithExplanations) {
            for (int i = 1; i <= static_cast<int>(kStems.size()); ++i)
                QVERIFY(all.contains(squeezed(QStringLiteral("【解答】") + kKeys[i - 1])));
            QVERIFY(all.contains(squeezed(QStringLiteral("【メモ】自分のメモ：β－γ架橋は肝硬変"))));
            QVERIFY(all.contains(QStringLiteral("【記録】解答0回")));
        } else {
            // The keys only on the last page, all of them; the questions before it.
            const QString last = squeezed(pageText(pdf, pages));
            QVERIFY(last.startsWith(QStringLiteral("学習状況")) && last.contains(QStringLiteral("解答一覧")));
            for (int i = 1; i <= static_cast<int>(kStems.size()); ++i) {
                // Each sheet line reads 問, the question number, the id in full-width brackets, a
                // full-width space and the key. Squeezed, question 4 reads 問4（id）1,4.
                const QString key = squeezed(QStringLiteral("問%1（%2）　%3").arg(i).arg(numberedId(i), kKeys[i - 1]));
                QVERIFY2(last.contains(key), qPrintable(key));
            }
            // No earlier page may hold the sheet or a per-question answer, and the last page may
            // hold no stem.
            for (int page = 1; page < pages; ++page) {
                const QString text = squeezed(pageText(pdf, page));
                QVERIFY(!text.contains(QStringLiteral("解答一覧")) && !text.contains(QStringLiteral("【解答】")));
            }
            for (const QString &stem : kStems) QVERIFY(!last.contains(squeezed(stem)));
        }
    }

    // A PDF that cannot be made, or that is cancelled, leaves no file, and an earlier one of that name as it was.
    void pdfFailureLeavesNoFile() {
        QTemporaryDir dir;
        core::AppState state = stateIn(dir.path());
        // Three questions, each with no explanation and answer 1.
        fillBank(state, 3, [](int i) {
            return question(numberedId(i), QStringLiteral("第45回"), QStringLiteral("100"), kStems[i - 1], {}, "1");
        });
        const auto questions = study::printedQuestions(state, {1, 2, 3});
        // A loader that returns no image for any figure name.
        const study::FigureLoader noFigures = [](const QString &) { return QImage(); };

        // A path inside a folder that does not exist. Written with default options and no progress
        // callback, it must fail without counting as cancelled.
        const QString missing = dir.filePath(QStringLiteral("no such folder/list.pdf"));
        auto outcome = study::writePdf(missing, questions, {}, noFigures);
        QVERIFY(!outcome.written && !outcome.cancelled);
        // The error must name the file by its bare name in 「」, not by the whole path.
        QVERIFY2(outcome.error.contains(QStringLiteral("「list.pdf」")), qPrintable(outcome.error));
        QVERIFY(!QFileInfo::exists(missing));

        const QString earlier = dir.filePath(QStringLiteral("list.pdf"));
        // An earlier file of the same name is written first. The progress callback answers true at
        // 0 and 1 done and false at 2, so the writing is cancelled part way through.
        writeAll(earlier, "earlier");
        outcome = study::writePdf(earlier, questions, {}, noFigures, [](int done, int) { return done < 2; });
        // A cancel is not an error, so the error text must stay empty.
        QVERIFY(outcome.cancelled && !outcome.written && outcome.error.isEmpty());
        QCOMPARE(readAll(earlier), QByteArray("earlier"));
        // Hidden files are listed too, so a temporary file left beside the target would show up
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("list.pdf")});
    }
};

// QTEST_MAIN makes the application object and runs the class. The moc file is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestNotebook)
#include "test_notebook.moc"
