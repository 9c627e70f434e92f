// The program's own pictures: every one renders at its logical size at any
// device pixel ratio, bad requests give a null pixmap with a warning, banner
// lettering stays inside the frame, and the areas that windows draw over are
// left plain.

#include "assets/art.h"
#include "assets/art_source.h"
#include "assets/patch_art.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <limits>

using Picture = std::function<QPixmap(qreal)>;
Q_DECLARE_METATYPE(Picture)

namespace {

struct Named {
    const char *name;
    Picture picture;
    QSize size;
};

QList<Named> allPictures() {
    QList<Named> list;
    for (const art::PictureSource &source : art::pictureSources()) {
        // The names must outlive the data table, so keep them for the program's life.
        static QList<QByteArray> names;
        names.append(source.name.toLatin1());
        const QString name = source.name;
        list.append({names.last().constData(), [name](qreal dpr) { return art::picture(name, dpr); }, source.size});
    }
    list.append({"patchArt::background", patchArt::background, QSize(289, 225)});
    return list;
}

// The banners' lettering is a strong red; the figures' red shoes and collar are
// darker or lighter, so they do not count.
bool isLetteringRed(QRgb c) {
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

} // namespace

class TestArt : public QObject {
    Q_OBJECT

private slots:
    void rendersAtLogicalSize_data();
    void rendersAtLogicalSize();
    void badBannerIndexGivesNull_data();
    void badBannerIndexGivesNull();
    void badRatioGivesNull_data();
    void badRatioGivesNull();
    void bannersDifferWithinBand();
    void bannerLetteringInsideFrame_data();
    void bannerLetteringInsideFrame();
    void verdictsAreTellable();
    void regionsDrawnOverArePlain_data();
    void regionsDrawnOverArePlain();
    void rastersMatchTheirSources();
    void windowIconHasEverySize();
};

// The windows' icon is the desktop's: every size the window system may ask for is drawn exactly, not scaled.
void TestArt::windowIconHasEverySize() {
    const QIcon icon = art::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32, 48, 64}) {
        QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
        const QImage drawn = icon.pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(drawn.size(), QSize(size, size));
        // Transparent corners, the board's wood at the middle of the top edge.
        QCOMPARE(qAlpha(drawn.pixel(0, 0)), 0);
        QVERIFY(qAlpha(drawn.pixel(size / 2, size * 3 / 16)) == 255);
    }
}

// The build's rasters are the SVG sources rendered at 1x and 2x; a stale raster would show old art.
void TestArt::rastersMatchTheirSources() {
    for (const auto &picture : art::pictureSources()) {
        for (qreal dpr : {1.0, 2.0}) {
            const QImage source =
                art::renderSource(picture.name, picture.size, dpr).toImage().convertToFormat(QImage::Format_ARGB32);
            const QPixmap served = art::picture(picture.name, dpr);
            QCOMPARE(served.toImage().convertToFormat(QImage::Format_ARGB32), source);
        }
    }
}

void TestArt::rendersAtLogicalSize_data() {
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("dpr");
    for (const Named &n : allPictures()) {
        for (qreal dpr : {1.0, 2.0}) QTest::addRow("%s @%gx", n.name, dpr) << n.picture << n.size << dpr;
    }
    QTest::addRow("banner 0 @1.5x") << Picture([](qreal d) { return art::banner(0, d); }) << QSize(610, 110) << 1.5;
}

void TestArt::rendersAtLogicalSize() {
    QFETCH(Picture, picture);
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    const QPixmap pm = picture(dpr);
    QVERIFY(!pm.isNull());
    QCOMPARE(pm.devicePixelRatio(), dpr);
    QCOMPARE(pm.deviceIndependentSize(), QSizeF(size));
    QCOMPARE(pm.size(), size * dpr);
    // Something was drawn: not a blank, single-coloured pixmap.
    const QImage img = pm.toImage();
    const QRgb corner = img.pixel(img.width() / 2, img.height() / 2);
    bool varied = false;
    for (int y = 0; y < img.height() && !varied; y += 3)
        for (int x = 0; x < img.width() && !varied; x += 3) varied = img.pixel(x, y) != corner;
    QVERIFY(varied);
}

void TestArt::badBannerIndexGivesNull_data() {
    QTest::addColumn<int>("element");
    QTest::newRow("-1") << -1;
    QTest::newRow("one past the last") << art::BannerCount;
    QTest::newRow("very large") << 1000000;
    QTest::newRow("very small") << std::numeric_limits<int>::min();
}

void TestArt::badBannerIndexGivesNull() {
    QFETCH(int, element);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^art: no banner")));
    QVERIFY(art::banner(element).isNull());
}

void TestArt::badRatioGivesNull_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -1.0;
    QTest::newRow("not a number") << std::numeric_limits<qreal>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<qreal>::infinity();
    QTest::newRow("huge") << 1000.0;
}

void TestArt::badRatioGivesNull() {
    QFETCH(qreal, dpr);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^art: device pixel ratio")));
    QVERIFY(art::banner(3, dpr).isNull());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^art: device pixel ratio")));
    QVERIFY(patchArt::background(dpr).isNull());
}

void TestArt::bannersDifferWithinBand() {
    // Each band carries four different messages, so four different pictures.
    for (int band = 0; band < 7; ++band) {
        QList<QImage> images;
        for (int k = 0; k < 4; ++k) images.append(art::banner(4 * band + k).toImage());
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                QVERIFY2(
                    images[a] != images[b],
                    qPrintable(QStringLiteral("banners %1 and %2 look alike").arg(4 * band + a).arg(4 * band + b)));
    }
}

void TestArt::bannerLetteringInsideFrame_data() {
    QTest::addColumn<int>("element");
    for (int i = 0; i < art::BannerCount; ++i) QTest::addRow("banner %d", i) << i;
}

void TestArt::bannerLetteringInsideFrame() {
    QFETCH(int, element);
    const QImage img = art::banner(element, 1.0).toImage();
    // The frame's inner edge: 3.5 + 5/2 from each side, plus a little air.
    const QRect inside(8, 8, 610 - 16, 110 - 16);
    int lettering = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (!isLetteringRed(img.pixel(x, y))) continue;
            ++lettering;
            QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("lettering at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY2(lettering > 1000, "the message is missing");
}

void TestArt::verdictsAreTellable() {
    // The board, the cross and the circle must not be mistaken for each other.
    const QImage board = art::verdictBoard().toImage();
    const QImage cross = art::verdictCross().toImage();
    const QImage circle = art::verdictCircle().toImage();
    QVERIFY(board != cross);
    QVERIFY(board != circle);
    QVERIFY(cross != circle);
    // The circle is red; the cross is not.
    auto redCount = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += isLetteringRed(img.pixel(x, y));
        return n;
    };
    QVERIFY(redCount(circle) > 500);
    QCOMPARE(redCount(cross), 0);
}

void TestArt::regionsDrawnOverArePlain_data() {
    QTest::addColumn<Picture>("picture");
    QTest::addColumn<QRect>("region");
    // Where the graph windows put their plot panel and labels, where patch puts
    // its button, and where the menu writes the remaining count.
    QTest::newRow("time graph plot") << Picture(art::graphTimeBackground) << QRect(QPoint(100, 145), QPoint(624, 494));
    QTest::newRow("genre graph plot") << Picture(art::graphGenreBackground)
                                      << QRect(QPoint(100, 150), QPoint(619, 494));
    QTest::newRow("patch button") << Picture(patchArt::background) << QRect(QPoint(40, 128), QPoint(248, 176));
    QTest::newRow("menu count label") << Picture(art::menuSmall) << QRect(QPoint(16, 48), QPoint(120, 72));
}

void TestArt::regionsDrawnOverArePlain() {
    QFETCH(Picture, picture);
    QFETCH(QRect, region);
    const QImage img = picture(1.0).toImage();
    int busy = 0;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            // Plain means a pale ground: every channel high. Lines, lettering
            // and figures all have at least one dark or saturated channel.
            const QRgb c = img.pixel(x, y);
            if (std::min({qRed(c), qGreen(c), qBlue(c)}) < 200) ++busy;
        }
    }
    const int area = region.width() * region.height();
    QVERIFY2(busy * 100 <= area, qPrintable(QStringLiteral("%1 of %2 pixels carry drawing").arg(busy).arg(area)));
}

QTEST_MAIN(TestArt)
#include "test_art.moc"
