// The score graphs: their geometry from the history, the drawn windows offscreen, and the legend.
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/genre_table.h"
#include "core/history_file.h"
#include "graphs/frm_graph1.h"
#include "graphs/frm_graph2.h"
#include "graphs/frm_kigo.h"
#include "graphs/graph_build.h"
#include "menu/frm_menu.h"
#include "platform/desktop_browser.h"
#include "platform/japanese_ui.h"
#include "platform/scripted_message_boxes.h"
#include "platform/twips_shapes.h"
#include "platform/window_geometry.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWindow>
#include <QtTest>

namespace {

// One run as the history holds it: a result per entry ("1", "0", or " " for an unanswered place).
void addRun(core::AppState &state, const QString &results, const QString &symbol,
            const QString &genre = QStringLiteral("100")) {
    // Each character becomes one appended record, so a ten-character run adds ten entries. A blank
    // also blanks the record's first field, genre and last field, but the symbol column is filled
    // either way.
    for (const QChar result : results) {
        const bool unanswered = result == QLatin1Char(' ');
        testsupport::appendHistory(
            state, {testsupport::historyRecord(unanswered ? QStringLiteral("       ") : QStringLiteral("4500001"),
                                               result.unicode(), unanswered ? QStringLiteral(" ") : genre,
                                               core::historySymbolColumn(symbol).unicode(), unanswered ? u' ' : u'1')});
    }
}

// "1111111000" style runs, oldest first; each item is "results|symbol".
core::AppState stateWithRuns(const QStringList &runs) {
    core::AppState state;
    // The title is set so that window titles can be compared against it, as
    // labelsAreNamedAndReadable does.
    state.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    for (const QString &run : runs) {
        // QStringList::value returns an empty string for a missing index, so an item without '|'
        // passes an empty symbol instead of failing.
        const QStringList parts = run.split(QLatin1Char('|'));
        addRun(state, parts.value(0), parts.value(1));
    }
    return state;
}

// Builds a run list with the same run repeated, e.g. repeated(20, r) for a full twenty-group
// history.
QStringList repeated(int times, const QString &run) {
    QStringList runs;
    for (int i = 0; i < times; ++i) runs << run;
    return runs;
}

constexpr double kFoot = 6855;   // bottom edge of the chronological plot area
constexpr double kHeight = 4455; // its height
// Where a group with no entries, or with none correct, lies; it is 40 twips above kFoot rather
// than at rateY(0).
constexpr double kBaseline = 6815;

// Maps a rate in 0..1 to a y in twips, growing upwards. For example, 0.5 gives 6855 − 2227.5 =
// 4627.5.
double rateY(double rate) {
    return kFoot - rate * kHeight;
}

// The height of group i (1 = newest, 20 = oldest), where the segments meet.
double groupY(const graphs::TimeGraph &graph, int i) {
    // Segment j runs from group j+2 at its first end to group j+1 at its second. So a group up to
    // kSegments is read from the second end of segment i−1, and a group past it, which ends no
    // segment, from the first end of segment i−2.
    return i <= graphs::TimeGraph::kSegments ? graph.segments[i - 1].y2() : graph.segments[i - 2].y1();
}

// Twips are divided by 15 to get logical pixels, then scaled by the ratio and truncated. For
// example, x 4000 at ratio 2 gives 533.33, which becomes pixel 533.
QColor pixelAt(const QImage &image, QPointF twips, qreal dpr) {
    return image.pixelColor(QPoint(static_cast<int>(twips.x() / 15 * dpr), static_cast<int>(twips.y() / 15 * dpr)));
}

QImage rendered(QWidget &window, qreal dpr) {
    // The pixmap is sized in device pixels and given the ratio, so render() draws logical
    // coordinates scaled up, as a high-density screen would.
    QPixmap pixmap(window.size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    window.render(&pixmap);
    return pixmap.toImage();
}

QList<graphs::FrmKigo *> openLegends() {
    return testsupport::openWindows<graphs::FrmKigo>();
}

void closeAllWindows() {
    // Pending deletions are flushed after closing, so no window left by one test is found by
    // openWindows in the next.
    for (QWidget *widget : QApplication::topLevelWidgets()) widget->close();
    testsupport::flushDeletes();
}

} // namespace

// Each slot with a _data twin runs once per row added there. init and cleanup wrap every test
// function.
class TestGraphs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void designNumbers_data();
    void designNumbers();
    void timeGraph_data();
    void timeGraph();
    void genreBars_data();
    void genreBars();

    void shapesAreCrispAtEveryRatio_data();
    void shapesAreCrispAtEveryRatio();
    void timeGraphPixels_data();
    void timeGraphPixels();
    void genreGraphPixels();
    void labelsAreNamedAndReadable();
    void legendOpensOnceWithoutMoving();
    void clickAnywhereClosesTheLegend_data();
    void clickAnywhereClosesTheLegend();
    void closingReturnsToTheMenuAtItsPlace_data();
    void closingReturnsToTheMenuAtItsPlace();
    void helpOpensThePage();

private:
    // Replaced by a fresh instance before each test, then installed as the message-box hook.
    platform::ScriptedMessageBoxes messages_;
    // Records each URL the code asks to open instead of launching a browser. helpOpensThePage
    // reads it.
    testsupport::RecordingBrowser browser_;
};

void TestGraphs::initTestCase() {
    // Runs once for the whole test case, before any window is built.
    platform::installFontSubstitutions();
}

void TestGraphs::init() {
    // State is reset before the hooks are installed, so a test never sees messages or URLs left
    // from the previous one.
    messages_ = {};
    browser_.opened.clear();
    platform::setMessageBoxes(&messages_);
    platform::setBrowserLauncher(&browser_);
}

void TestGraphs::cleanup() {
    // Windows are closed first; the hooks are cleared afterwards so that no global pointer into
    // this fixture remains.
    closeAllWindows();
    platform::setMessageBoxes(nullptr);
    platform::setBrowserLauncher(nullptr);
}

void TestGraphs::designNumbers_data() {
    QTest::addColumn<double>("actual");
    QTest::addColumn<double>("expected");
    // Both graphs are built from an empty history, so every number below is fixed layout
    // independent of results.
    const core::AppState empty;
    const graphs::TimeGraph time = graphs::buildTimeGraph(empty);
    const graphs::GenreGraph genre = graphs::buildGenreGraph(empty);

    QTest::newRow("bottom") << double(time.scale.bottom) << 6855.0;
    QTest::newRow("step") << double(time.scale.step) << 446.0;
    // Each grid line is one step of 446 above the previous one: 6855 − 446 = 6409, 6409 − 446 =
    // 5963, and so on down to 2841 for k = 8.
    const double grid[9] = {6409, 5963, 5517, 5071, 4625, 4179, 3733, 3287, 2841};
    for (int k = 0; k < 9; ++k) QTest::addRow("gLine(%d)", k) << time.scale.gridY[k] << grid[k];
    // Pairs of {top, height}. Each band reaches a little past the next band's top, e.g. 2400 + 902
    // = 3302 against 3292. Top to bottom they are filled cyan, green, yellow and pink, as
    // timeGraphPixels probes.
    const double bands[4][2] = {{2400, 902}, {3292, 461}, {3738, 461}, {4184, 2676}};
    for (int b = 0; b < 4; ++b) {
        QTest::addRow("gShape%d top", b + 1) << time.bands[b].top() << bands[b][0];
        QTest::addRow("gShape%d height", b + 1) << time.bands[b].height() << bands[b][1];
    }
    // Row labels sit 85 twips above their height, and label 10 is ten steps up: 6855 − 4460 − 85 =
    // 2310.
    QTest::newRow("LblRow(0) top") << time.scale.rowLabels[0].top() << 6855.0 - 85;
    QTest::newRow("LblRow(10) top") << time.scale.rowLabels[10].top() << 6855.0 - 4460 - 85;
    QTest::newRow("LblRow left") << time.scale.rowLabels[4].left() << 2280.0;
    QTest::newRow("column width") << time.columns[0].width() << 307.0;
    // Columns run newest at the right. Index 19 is leftmost at 2880, and index 0 is at 2880 + 19 ×
    // 307 = 8713.
    QTest::newRow("gLabelRireki(19) left") << time.columns[19].left() << 2880.0;
    QTest::newRow("gLabelRireki(0) left") << time.columns[0].left() << 2880.0 + 19 * 307;
    QTest::newRow("gLineRireki(18) x1") << time.segments[18].x1() << 3010.0;
    QTest::newRow("gLineRireki(18) x2") << time.segments[18].x2() << 3309.0;
    QTest::newRow("gLineRireki(0) x1") << time.segments[0].x1() << 8572.0;
    QTest::newRow("gLineRireki(0) x2") << time.segments[0].x2() << 8871.0;
    QTest::newRow("baseline") << time.baseline << 6815.0;
    // The genre graph's foot is 120 twips lower than the time graph's, so its first grid line is
    // 6975 − 446 = 6529.
    QTest::newRow("genre bottom") << double(genre.scale.bottom) << 6975.0;
    QTest::newRow("genre step") << double(genre.scale.step) << 446.0;
    QTest::newRow("genre gLine(0)") << genre.scale.gridY[0] << 6529.0;
    QTest::newRow("LblCol(0) left") << genre.columns[0].left() << 2880.0;
    QTest::newRow("LblCol width") << genre.columns[4].width() << 602.0;
    QTest::newRow("LblCol(9) left") << genre.columns[9].left() << 2880.0 + 9 * 602;
}

void TestGraphs::designNumbers() {
    QFETCH(double, actual);
    QFETCH(double, expected);
    // QCOMPARE on doubles is fuzzy in QtTest, so values that differ only by floating-point
    // rounding still match.
    QCOMPARE(actual, expected);
}

void TestGraphs::timeGraph_data() {
    QTest::addColumn<QStringList>("runs");     // oldest first, "results|symbol"
    QTest::addColumn<QList<double>>("rates");  // groups 1.. (newest first); -1 lies on the baseline
    QTest::addColumn<double>("meanRate");      // -1: on the baseline
    QTest::addColumn<QStringList>("captions"); // gLabelRireki(0) ..
    QTest::addColumn<qint64>("read");

    // With no history every group and the mean lie on the baseline, every caption is empty and
    // nothing is read.
    QTest::newRow("empty history") << QStringList() << QList<double>{} << -1.0 << QStringList() << qint64(0);
    // Three runs of 5, 8 and 10 correct out of 10 each. Read newest first they give rates 1.0, 0.8
    // and 0.5, and a mean of 23/30.
    QTest::newRow("three runs") << QStringList{"1111100000|*", "1111111100|A", "1111111111|3"}
                                << QList<double>{1.0, 0.8, 0.5} << 23.0 / 30 << QStringList{"3", "A", "*"}
                                << qint64(30);
    QTest::newRow("7 of 10 on the 70 % line")
        << QStringList{"1011101101|+"} << QList<double>{0.7} << 0.7 << QStringList{"+"} << qint64(10);
    // Blank places count as entries read and as not correct, so 6 of 10 gives 0.6. The genre
    // graph, by contrast, ignores them.
    QTest::newRow("early end: 6 correct, 4 unanswered")
        << QStringList{"111111    |B"} << QList<double>{0.6} << 0.6 << QStringList{"B"} << qint64(10);
    // Only the newest 200 entries count, so the five all-correct oldest runs drop out. That leaves
    // twenty groups of ten, each at 0.5.
    QTest::newRow("250 entries: only the newest 200 read")
        << (repeated(5, "1111111111|9") + repeated(20, "1010101010|*")) << QList<double>(20, 0.5) << 0.5
        << QStringList(20, "*") << qint64(200);
    {
        // Group 20 holds the five oldest entries, has its point and no symbol.
        QList<double> rates(19, 1.0);
        rates << 0.6;
        QStringList captions(19, "C");
        captions << "";
        // Groups are counted from the newest in tens. So 195 entries fill 19 groups, and group 20
        // gets the oldest five (3 of 5, i.e. 0.6) with an empty caption.
        QTest::newRow("195 entries") << (QStringList{"11100|+"} + repeated(19, "1111111111|C")) << rates
                                     << (190.0 + 3) / 195 << captions << qint64(195);
    }
    // A rate of zero lies on the baseline, not at the foot, and the same holds for a zero mean.
    QTest::newRow("all wrong") << repeated(20, "0000000000|*") << QList<double>(20, -1.0) << -1.0
                               << QStringList(20, "*") << qint64(200);
    {
        QStringList runs;
        QStringList captions;
        for (int i = 0; i < 20; ++i) {
            const QString symbol = QString(QChar(u'A' + i % 10));
            runs << "1111111111|" + symbol;
            // Runs are listed oldest first but captions newest first, so each symbol is prepended.
            // The list starts with 'J' (i = 19).
            captions.prepend(symbol);
        }
        QTest::newRow("all correct, twenty symbols")
            << runs << QList<double>(20, 1.0) << 1.0 << captions << qint64(200);
    }
}

void TestGraphs::timeGraph() {
    QFETCH(QStringList, runs);
    QFETCH(QList<double>, rates);
    QFETCH(double, meanRate);
    QFETCH(QStringList, captions);
    QFETCH(qint64, read);

    const graphs::TimeGraph graph = graphs::buildTimeGraph(stateWithRuns(runs));
    QCOMPARE(graph.totalCount, read);
    for (int i = 1; i <= graphs::TimeGraph::kGroups; ++i) {
        // Groups past the given rates have no entries and expect the baseline; in "three runs"
        // that is groups 4 to 20.
        const double rate = i <= rates.size() ? rates[i - 1] : -1.0;
        const double expected = rate < 0 ? kBaseline : rateY(rate);
        QCOMPARE(groupY(graph, i), expected);
        // Where two segments meet, both ends agree.
        if (i >= 2 && i <= graphs::TimeGraph::kSegments)
            QCOMPARE(graph.segments[i - 2].y1(), graph.segments[i - 1].y2());
    }
    // The mean line sits 20 twips above its rate's height. For 23/30 that is 6855 − 3415.5 − 20 =
    // 3419.5, level from 3000 to 8880.
    const double mean = meanRate < 0 ? kBaseline : rateY(meanRate) - 20;
    QCOMPARE(graph.mean.y1(), mean);
    QCOMPARE(graph.mean.y2(), mean);
    QCOMPARE(graph.mean.x1(), 3000.0);
    QCOMPARE(graph.mean.x2(), 8880.0);
    for (int i = 0; i < graphs::TimeGraph::kGroups; ++i) QCOMPARE(graph.columnCaptions[i], captions.value(i));
}

void TestGraphs::genreBars_data() {
    QTest::addColumn<int>("genre"); // 1..10
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answered");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<qint64>("percent");
    QTest::addColumn<uint>("rgb");

    // 0xRRGGBB values, matched against levelRgb of the bar's level.
    const uint cyan = 0x00FFFF, green = 0x00FF00, yellow = 0xFFFF00, pink = 0xFF8080;
    QTest::newRow("1 of 1, full height") << 1 << 1 << 1 << true << qint64(100) << cyan;
    // The percent is rounded, and the level follows the rounded value. 2/3 shows 67 and yellow;
    // 159/200 = 79.5 rounds to 80 and is cyan.
    QTest::newRow("2 of 3") << 3 << 2 << 3 << true << qint64(67) << yellow;
    // No correct answers gives no bar at all, though the level still comes out pink.
    QTest::newRow("0 of 2, no bar") << 4 << 0 << 2 << false << qint64(0) << pink;
    QTest::newRow("159 of 200 rounds up to 80") << 8 << 159 << 200 << true << qint64(80) << cyan;
    QTest::newRow("139 of 200, an exact half") << 9 << 139 << 200 << true << qint64(70) << green;
    QTest::newRow("7 of 9") << 10 << 7 << 9 << true << qint64(78) << green;
    QTest::newRow("3 of 5") << 2 << 3 << 5 << true << qint64(60) << yellow;
    QTest::newRow("59 of 100") << 5 << 59 << 100 << true << qint64(59) << pink;
    QTest::newRow("69 of 100, the last yellow") << 6 << 69 << 100 << true << qint64(69) << yellow;
    QTest::newRow("79 of 100, the last green") << 7 << 79 << 100 << true << qint64(79) << green;
    QTest::newRow("2400 of 3000, whole history") << 9 << 2400 << 3000 << true << qint64(80) << cyan;
}

void TestGraphs::genreBars() {
    QFETCH(int, genre);
    QFETCH(int, correct);
    QFETCH(int, answered);
    QFETCH(bool, visible);
    QFETCH(qint64, percent);
    QFETCH(uint, rgb);

    core::AppState state;
    // Genres are indexed 1..10 in the table, while bars are indexed from 0 (bar k is genre k + 1).
    const QString code = core::GenreTable()[genre].code;
    // Unanswered places and unknown codes count nowhere, wherever they fall.
    addRun(state, QStringLiteral("     "), QStringLiteral("*"));
    addRun(state, QStringLiteral("1"), QStringLiteral("*"), QStringLiteral("999"));
    addRun(state, QString(correct, QLatin1Char('1')), QStringLiteral("*"), code);
    addRun(state, QStringLiteral("     "), QStringLiteral("*"));
    // When every answer is correct, this string is empty and addRun adds nothing.
    addRun(state, QString(answered - correct, QLatin1Char('0')), QStringLiteral("*"), code);

    const graphs::GenreGraph graph = graphs::buildGenreGraph(state);
    for (int k = 0; k < core::kGenreCount; ++k) {
        const graphs::GenreBar &bar = graph.bars[k];
        // Bars are laid out regardless of data: 375 wide every 600 twips, so bar 9 starts at 8400.
        QCOMPARE(bar.box.left(), 3000.0 + 600 * k);
        QCOMPARE(bar.box.width(), 375.0);
        if (k + 1 != genre) {
            QVERIFY(!bar.visible);
            QCOMPARE(bar.answered, 0);
            continue;
        }
        QCOMPARE(bar.answered, answered);
        QCOMPARE(bar.correct, correct);
        QCOMPARE(bar.visible, visible);
        QCOMPARE(bar.percent, percent);
        QCOMPARE(graphs::levelRgb(bar.level), rgb);
        if (visible) {
            const double r = double(correct) / answered;
            // The bar grows up from the foot 6975. For 2 of 3 its height is 2970 and its top is
            // 4005.
            QCOMPARE(bar.box.top(), 6975 - r * 4455);
            QCOMPARE(bar.box.height(), r * 4455);
        } else {
            // An invisible bar has an empty box at the origin.
            QCOMPARE(bar.box.top(), 0.0);
            QCOMPARE(bar.box.height(), 0.0);
        }
    }
}

void TestGraphs::shapesAreCrispAtEveryRatio_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("1") << qreal(1);
    QTest::newRow("2") << qreal(2);
    QTest::newRow("1.5") << qreal(1.5);
}

void TestGraphs::shapesAreCrispAtEveryRatio() {
    QFETCH(qreal, dpr);
    QWidget canvas;
    canvas.resize(100, 60);
    QPalette white;
    white.setColor(QPalette::Window, Qt::white);
    canvas.setPalette(white);
    canvas.setAutoFillBackground(true);
    auto *rect = new platform::TwipsRect(&canvas);
    rect->setFill(Qt::red);
    rect->setOutline(Qt::blue);
    // At ratio 1, 157.5 twips is 10.5 pixels, so the left edge falls between two pixels.
    rect->setBoxTwips(QRectF(157.5, 150, 607.5, 450.5)); // edges between pixels
    auto *line = new platform::TwipsLine(&canvas);
    line->setPen(Qt::black, 1);
    line->setEndsTwips(QLineF(0, 700.7, 1500, 700.7));

    const QImage image = rendered(canvas, dpr);
    // Every pixel is one of the drawn colours: no blended edges.
    const QList<QColor> plain{Qt::white, Qt::red, Qt::blue, Qt::black};
    // Any antialiased edge would leave a colour that is none of the four drawn ones.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(plain.contains(image.pixelColor(x, y)),
                     qPrintable(QStringLiteral("blended pixel at %1,%2").arg(x).arg(y)));
    // The outline is one pixel wide at this ratio, the fill inside it, the line as thick as the outline.
    const int outline = qMax(1, qRound(dpr));
    // The expected left edge rounds half up: 10.5 → 11 at ratio 1, 15.75 → 16 at 1.5, 21 at 2. The
    // middle row is 25 × ratio, with 37.5 → 38.
    const int left = qRound(157.5 / 15 * dpr);
    const int middle = qRound(375 / 15.0 * dpr);
    QCOMPARE(image.pixelColor(left - 1, middle), QColor(Qt::white));
    for (int x = left; x < left + outline; ++x) QCOMPARE(image.pixelColor(x, middle), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(left + outline, middle), QColor(Qt::red));
    int black = 0;
    // Column 3 lies on the line (0 to 100 pixels wide) and left of the rectangle, so only the
    // line's black can appear there.
    for (int y = 0; y < image.height(); ++y) black += image.pixelColor(3, y) == QColor(Qt::black);
    QCOMPARE(black, outline);
}

void TestGraphs::timeGraphPixels_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("1") << qreal(1);
    QTest::newRow("2") << qreal(2);
}

void TestGraphs::timeGraphPixels() {
    QFETCH(qreal, dpr);
    // Every run half right: every point and the mean at 50 %, in the pink band.
    core::AppState state = stateWithRuns(repeated(20, "1100110010|*"));
    QWidget menu;
    // The window is rendered without being shown; the bare menu widget is only its parent.
    graphs::FrmGraph1 window(state, &menu);
    const QImage image = rendered(window, dpr);

    QCOMPARE(pixelAt(image, {4000, 2600}, dpr), QColor(0, 255, 255));   // the cyan band
    QCOMPARE(pixelAt(image, {4000, 3500}, dpr), QColor(0, 255, 0));     // green
    QCOMPARE(pixelAt(image, {4000, 3950}, dpr), QColor(255, 255, 0));   // yellow
    QCOMPARE(pixelAt(image, {4000, 6000}, dpr), QColor(255, 128, 128)); // pink
    // The mean line, 3 pixels wide and blue, 20 twips above the mean's height.
    QCOMPARE(pixelAt(image, {5000, rateY(0.5) - 20}, dpr), QColor(0, 0, 255));
    // A segment between two points, drawn level at 50 % in black (below the mean line).
    QCOMPARE(pixelAt(image, {4500, rateY(0.5) + 10}, dpr), QColor(Qt::black));
    // The grey strip under the plot area.
    QCOMPARE(pixelAt(image, {9300, 7000}, dpr), QColor(192, 192, 192));
}

void TestGraphs::genreGraphPixels() {
    core::AppState state;
    // Genre 1 gets 10 of 10, genre 2 gets 7 of 10 and genre 3 gets 0 of 10. Their bars would span
    // 3000–3375, 3600–3975 and 4200–4575, and x 3187, 3787 and 4387 are their centres.
    addRun(state, QStringLiteral("1111111111"), QStringLiteral("*"), core::GenreTable()[1].code);
    addRun(state, QStringLiteral("1111111000"), QStringLiteral("*"), core::GenreTable()[2].code);
    addRun(state, QStringLiteral("0000000000"), QStringLiteral("*"), core::GenreTable()[3].code);
    QWidget menu;
    graphs::FrmGraph2 window(state, &menu);
    const QImage image = rendered(window, 2);
    auto at = [&](double x, double y) { return pixelAt(image, {x, y}, 2); };

    QCOMPARE(at(3187, 2600), QColor(0, 255, 255)); // genre 1, full height
    // Genre 2's top is 6975 − 0.7 × 4455 = 3856.5, so y 4000 falls inside the bar and 3700 above
    // it.
    QCOMPARE(at(3787, 4000), QColor(0, 255, 0));   // genre 2, 70 %: green up to its height
    QCOMPARE(at(3787, 3700), QColor(Qt::white));   // above its top, the panel
    QCOMPARE(at(4387, 6800), QColor(Qt::white));   // genre 3 has no bar, not even a sliver
    QCOMPARE(at(3187, 6529), QColor(0, 255, 255)); // the grid lies behind the bars
    QCOMPARE(at(3480, 6529), QColor(Qt::black));   // and shows between them
}

void TestGraphs::labelsAreNamedAndReadable() {
    // The "5" run is newest, so it is caption 0, and "A" is caption 1.
    core::AppState state = stateWithRuns({"1111111111|A", "1111111111|5"});
    QWidget menu;
    graphs::FrmGraph1 time(state, &menu);
    for (int k = 0; k <= 10; ++k) {
        auto *label = time.findChild<QLabel *>(QStringLiteral("LblRow_%1").arg(k));
        QVERIFY(label);
        // Label k reads 10 × k followed by a percent sign, "0%" through "100%".
        QCOMPARE(label->text(), QStringLiteral("%1%").arg(10 * k));
    }
    for (int i = 0; i < 20; ++i) QVERIFY(time.findChild<QLabel *>(QStringLiteral("gLabelRireki_%1").arg(i)));
    QCOMPARE(time.findChild<QLabel *>(QStringLiteral("gLabelRireki_0"))->text(), QStringLiteral("5"));
    QCOMPARE(time.findChild<QLabel *>(QStringLiteral("gLabelRireki_1"))->text(), QStringLiteral("A"));
    QCOMPARE(time.findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("回数"));
    QCOMPARE(time.windowTitle(), state.TitleText);

    graphs::FrmGraph2 genre(state, &menu);
    for (int k = 0; k < 10; ++k) {
        auto *label = genre.findChild<QLabel *>(QStringLiteral("LblCol_%1").arg(k));
        QVERIFY(label);
        QCOMPARE(label->text(), core::GenreTable()[k + 1].shortMark);
    }
    // A symbol read from the history file is shown as it is, never as markup.
    core::AppState odd = stateWithRuns({"1111111111|<"});
    graphs::FrmGraph1 plain(odd, &menu);
    QCOMPARE(plain.findChild<QLabel *>(QStringLiteral("gLabelRireki_0"))->textFormat(), Qt::PlainText);
}

void TestGraphs::legendOpensOnceWithoutMoving() {
    core::AppState state = stateWithRuns({});
    state.WindowTop = 1500;
    state.WindowLeft = 1800;
    QWidget menu;
    // openGraph1 places the graph from the stored WindowTop and WindowLeft and returns it.
    auto *graph = graphs::openGraph1(state, menu);
    QVERIFY(QTest::qWaitForWindowExposed(graph));

    graph->cmdKigo()->click();
    QCOMPARE(openLegends().size(), 1);
    graphs::FrmKigo *legend = openLegends().first();
    // Centred over the graph: the main windows' outer size against the legend's own.
    QCOMPARE(platform::topLeftTwips(*legend),
             QPoint(qRound(1800 + 11595 / 2.0 - 6495 / 2.0), qRound(1500 + 8700 / 2.0 - 6030 / 2.0)));
    // The position is kept in pixels so the second click can be checked against it exactly.
    const QPoint first = legend->pos();

    platform::moveToTwips(*graph, 3000, 3000);
    // A second click after moving the graph neither opens another legend nor re-centres the
    // existing one.
    graph->cmdKigo()->click();
    QCOMPARE(openLegends().size(), 1);
    QCOMPARE(openLegends().first(), legend);
    QCOMPARE(legend->pos(), first);
    // The graph's position is stored all the same.
    QCOMPARE(state.WindowTop, 3000);
    QCOMPARE(state.WindowLeft, 3000);

    // A legend left open goes with its graph: it would stay behind the menu, explaining nothing.
    QPointer<graphs::FrmKigo> kept(legend);
    graph->close();
    testsupport::flushDeletes();
    QVERIFY(!kept);
}

void TestGraphs::clickAnywhereClosesTheLegend_data() {
    QTest::addColumn<QPointF>("twips");
    QTest::newRow("background") << QPointF(6300, 5450);
    QTest::newRow("title underline") << QPointF(3000, 360);
    QTest::newRow("row divider") << QPointF(2000, 2040);
    QTest::newRow("column divider") << QPointF(4800, 3000);
    QTest::newRow("table text") << QPointF(2400, 1450);
    QTest::newRow("title") << QPointF(3200, 200);
}

void TestGraphs::clickAnywhereClosesTheLegend() {
    QFETCH(QPointF, twips);
    core::AppState state;
    QPointer<graphs::FrmKigo> legend = graphs::showLegend(state);
    QVERIFY(QTest::qWaitForWindowExposed(legend));
    // Twips become logical pixels at 15 to one, e.g. (6300, 5450) → (420, 363).
    const QPoint at(qRound(twips.x() / 15), qRound(twips.y() / 15));
    QTest::mouseClick(legend->windowHandle(), Qt::LeftButton, {}, at);
    // The legend is deleted only after pending deletions run; then the QPointer reads null.
    testsupport::flushDeletes();
    QVERIFY(!legend);
}

void TestGraphs::closingReturnsToTheMenuAtItsPlace_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("byButton");
    QTest::newRow("時系列成績グラフ, 閉じる") << "cmdGraph1" << true;
    QTest::newRow("時系列成績グラフ, close box") << "cmdGraph1" << false;
    QTest::newRow("ジャンル別成績グラフ, 閉じる") << "cmdGraph2" << true;
}

void TestGraphs::closingReturnsToTheMenuAtItsPlace() {
    QFETCH(QString, button);
    QFETCH(bool, byButton);
    QTemporaryDir folder;
    // The state lives in a temporary folder, so anything written on closing stays out of real
    // files.
    core::AppState state = testsupport::stateIn(folder.path());
    state.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    addRun(state, QStringLiteral("1111111111"), QStringLiteral("*"));
    state.WindowTop = 1410;
    state.WindowLeft = 1882;
    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();

    // The menu-request wiring above is what makes these buttons open a graph and hide the menu.
    menu.findChild<QPushButton *>(button)->click();
    const QList<graphs::GraphWindow *> graphs = testsupport::openWindows<graphs::GraphWindow>();
    QCOMPARE(graphs.size(), 1);
    graphs::GraphWindow *window = graphs.first();
    QCOMPARE(window->objectName(), button == QLatin1String("cmdGraph1") ? "FrmGraph1" : "FrmGraph2");
    QVERIFY(!menu.isVisible());
    QVERIFY(!window->isModal());
    // 1882 twips is 125.47 pixels, so the window sits at 125 pixels, which is 1875 twips; 1410 is
    // exactly 94 pixels.
    QCOMPARE(platform::topLeftTwips(*window), QPoint(1875, 1410)); // the menu's place, in whole pixels

    // As the checks below show, moveToTwips takes the top before the left: 2400 ends up as
    // WindowTop and as the menu's y.
    platform::moveToTwips(*window, 2400, 3000);
    QPointer<graphs::GraphWindow> open(window);
    if (byButton)
        window->cmdClose()->click();
    else
        window->close();
    testsupport::flushDeletes();
    // Closing by either path deletes the window, shows the menu again and stores the graph's last
    // position for it.
    QVERIFY(!open);
    QVERIFY(menu.isVisible());
    QCOMPARE(state.WindowTop, 2400);
    QCOMPARE(state.WindowLeft, 3000);
    QCOMPARE(platform::topLeftTwips(menu), QPoint(3000, 2400));
}

void TestGraphs::helpOpensThePage() {
    core::AppState state;
    QWidget menu;
    graphs::FrmGraph2 window(state, &menu);
    // The help page is opened through the browser hook, and no message box appears on the way.
    window.cmdHelp()->click();
    QCOMPARE(browser_.opened.size(), 1);
    QVERIFY(browser_.opened.first().toLocalFile().endsWith(QStringLiteral("/help.html")));
    QVERIFY(messages_.shown.isEmpty());
}

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestGraphs)
#include "test_graphs.moc"
