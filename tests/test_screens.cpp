// velk on a small screen (1280 × 1024) at 1×, 1.25×, 1.5× and 2×: every window stays on the screen with its
// title bar reachable, and where a window fits, the placement rule alone decides. The logic is checked for
// each scale here; ctest also runs this program on such a screen at each scale (QT_SCALE_FACTOR), where
// realWindows checks the real windows.
#include "core/app_state.h"
#include "core/option_values.h"
#include "core/window_position.h"
#include "drill/frm_mondai.h"
#include "drill/frm_picture.h"
#include "drill/run_plans.h"
#include "help/help_window.h"
#include "menu/frm_menu.h"
#include "options/frm_option.h"
#include "platform/screen_fit.h"
#include "platform/twips.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

using core::AppState;

namespace {

// The main windows' outer size in pixels, frame included.
const QSize kMainOuter(core::kMainOuterWidth / platform::kTwipsPerPixel,
                       core::kMainOuterHeight / platform::kTwipsPerPixel);

// A 1280 × 1024 screen as the program sees it at a scale: fewer, larger pixels.
QRect smallScreenAt(double scale) {
    return {0, 0, qRound(1280 / scale), qRound(1024 / scale)};
}

// Where the start-up puts the menu on that screen, before it is kept on the screen.
QRect menuByTheRule(const QRect &screen) {
    AppState state;
    core::setStartPosition(state, QSizeF(screen.size()) * platform::kTwipsPerPixel);
    return {QPoint(platform::twipsToPixels(state.WindowLeft), platform::twipsToPixels(state.WindowTop)), kMainOuter};
}

bool wholly(const QRect &outer, const QRect &screen) {
    return screen.contains(outer);
}

} // namespace

class TestScreens : public QObject {
    Q_OBJECT

private slots:
    void theMenuStaysOnTheScreen_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<bool>("fits");
        QTest::newRow("1×") << 1.0 << true;
        QTest::newRow("1.25×") << 1.25 << true;
        QTest::newRow("1.5×") << 1.5 << true;
        QTest::newRow("2×") << 2.0 << false; // 773 × 580 on 640 × 512
    }
    void theMenuStaysOnTheScreen() {
        QFETCH(double, scale);
        QFETCH(bool, fits);
        const QRect screen = smallScreenAt(scale);
        const QRect rule = menuByTheRule(screen);
        const QPoint kept = platform::keptOnScreen(rule, screen);
        if (fits) {
            QCOMPARE(kept, rule.topLeft()); // the rule unchanged
            QVERIFY(wholly(rule, screen));
        } else {
            QVERIFY(!wholly(rule, screen));   // the rule alone put the title bar off the screen
            QCOMPARE(kept, screen.topLeft()); // title bar and close box on it
        }

        // A window the user left half off the screen comes back wholly, or with its top-left corner on it.
        for (const QPoint &moved : {QPoint(screen.right() - 100, screen.bottom() - 40), QPoint(-500, -300)}) {
            const QRect there(moved, kMainOuter);
            const QRect placed(platform::keptOnScreen(there, screen), kMainOuter);
            QVERIFY(screen.contains(placed.topLeft()));
            QCOMPARE(wholly(placed, screen), fits);
        }
    }

    // A form larger than its screen is drawn at the largest factor at which the whole window fits; one that
    // fits keeps 1. The window is the menu with its strip, the largest of the forms.
    void theFactorFitsTheWindowToTheScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("factor");
        const QSize small(1024, 768), middle(1280, 1024), wide(1920, 1080);
        QTest::newRow("1024 × 768, 1×") << small << 1.0 << 1.0;
        QTest::newRow("1024 × 768, 1.25×") << small << 1.25 << 0.983; // 819 × 614: the height decides
        QTest::newRow("1024 × 768, 1.5×") << small << 1.5 << 0.810;
        QTest::newRow("1024 × 768, 2×") << small << 2.0 << 0.593;
        QTest::newRow("1024 × 768, 2.5×") << small << 2.5 << 0.463;
        QTest::newRow("1280 × 1024, 1×") << middle << 1.0 << 1.0;
        QTest::newRow("1280 × 1024, 1.25×") << middle << 1.25 << 1.0;
        QTest::newRow("1280 × 1024, 1.5×") << middle << 1.5 << 1.0;
        QTest::newRow("1280 × 1024, 2×") << middle << 2.0 << 0.810; // 640 × 512
        QTest::newRow("1280 × 1024, 2.5×") << middle << 2.5 << 0.637;
        QTest::newRow("1920 × 1080, 1×") << wide << 1.0 << 1.0;
        QTest::newRow("1920 × 1080, 1.25×") << wide << 1.25 << 1.0;
        QTest::newRow("1920 × 1080, 1.5×") << wide << 1.5 << 1.0;
        QTest::newRow("1920 × 1080, 2×") << wide << 2.0 << 0.858;
        QTest::newRow("1920 × 1080, 2.5×") << wide << 2.5 << 0.675; // 768 × 432
    }
    void theFactorFitsTheWindowToTheScreen() {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        QFETCH(double, factor);
        const QSize available(qRound(screen.width() / scale), qRound(screen.height() / scale));
        const QSize client(core::kMainClientWidth / platform::kTwipsPerPixel,
                           core::kMainClientHeight / platform::kTwipsPerPixel + menu::kAdditionsStripHeight);
        const QSize frame =
            kMainOuter - QSize(core::kMainClientWidth, core::kMainClientHeight) / platform::kTwipsPerPixel;
        const double found = platform::fitFactor(client, frame, available);
        QVERIFY2(qAbs(found - factor) < 0.001, qPrintable(QString::number(found)));
        // The window drawn at it is wholly on the screen, and a larger factor would not be.
        const QSize drawn(int(client.width() * found), int(client.height() * found));
        QVERIFY(QRect(QPoint(), available).contains(QRect(QPoint(), drawn + frame)));
        if (found < 1.0) {
            const QSize larger(int(client.width() * (found + 0.01)), int(client.height() * (found + 0.01)));
            QVERIFY(!QRect(QPoint(), available).contains(QRect(QPoint(), larger + frame)));
        }
    }

    // The figure viewer's place. Off, it is centred over the question window whatever room there is. On, it
    // stands beside the window where the screen has room, else clear of the choices and 判定, and keeps a
    // place the candidate gave it.
    void theViewerStandsBesideOrClearOfTheAnswers_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QSize>("viewer");
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>("where"); // centre, right, left, clear
        const QRect wide(0, 0, 1920, 1080), small = smallScreenAt(1), scaled = smallScreenAt(2);
        for (bool on : {false, true}) {
            const char *choice = on ? "on" : "off";
            QTest::addRow("1920 × 1080, %s", choice) << wide << QSize(406, 333) << on << (on ? "right" : "centre");
            QTest::addRow("2560 × 1440, window at the right, %s", choice)
                << QRect(0, 0, 2560, 1440) << QSize(606, 433) << on << (on ? "left" : "centre");
            QTest::addRow("1280 × 1024, %s", choice) << small << QSize(406, 333) << on << (on ? "clear" : "centre");
            QTest::addRow("1280 × 1024 at 2×, %s", choice)
                << scaled << QSize(306, 233) << on << (on ? "clear" : "centre");
            QTest::addRow("a figure as large as the screen, %s", choice) << small << QSize(1270, 990) << on << "centre";
        }
    }
    void theViewerStandsBesideOrClearOfTheAnswers() {
        QFETCH(QRect, screen);
        QFETCH(QSize, viewer);
        QFETCH(bool, beside);
        QFETCH(QString, where);
        // The question window where the menu left it (the right edge of a very wide screen for "left"),
        // drawn at its screen's factor.
        const double factor = platform::fitFactor(kMainOuter - QSize(8, 34), QSize(8, 34), screen.size());
        const QSize outer = (kMainOuter - QSize(8, 34)) * factor + QSize(8, 34);
        QRect question(platform::keptOnScreen(QRect(menuByTheRule(screen).topLeft(), outer), screen), outer);
        if (screen.width() > 2000) question.moveRight(screen.right());
        const QPoint client = question.topLeft() + QPoint(4, 30);
        const QRect answers(client + QPoint(656, 40) * factor, QSize(89, 193) * factor);
        const QPoint centred = question.center() - QPoint(viewer.width() / 2, viewer.height() / 2);

        const QPoint at = drill::viewerPlace(beside, viewer, question, answers, screen, centred, std::nullopt);
        const QRect placed(at, viewer);
        if (where == QLatin1String("centre")) {
            QCOMPARE(at, centred);
            return;
        }
        QVERIFY(screen.contains(placed));
        QVERIFY(!placed.intersects(answers));
        if (where == QLatin1String("right")) QCOMPARE(placed.left(), question.right() + 1);
        if (where == QLatin1String("left")) QCOMPARE(placed.right(), question.left() - 1);
        if (where == QLatin1String("clear")) QVERIFY(placed.intersects(question)); // no room beside it

        // A place the candidate gave it is kept while the viewer is wholly on the screen there.
        const QPoint given = screen.topLeft() + QPoint(3, 5);
        QCOMPARE(drill::viewerPlace(true, viewer, question, answers, screen, centred, given), given);
        QCOMPARE(drill::viewerPlace(true, viewer, question, answers, screen, centred, screen.bottomRight()), at);
    }

    // A figure larger than the usable screen opens scaled to show it whole; one that fits, at its size.
    void theViewerOpensAFigureWhole_data() {
        QTest::addColumn<QSize>("figure");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<double>("zoom");
        QTest::newRow("fits") << QSize(600, 400) << QSize(1274, 991) << 1.0;
        QTest::newRow("exactly") << QSize(1274, 991) << QSize(1274, 991) << 1.0;
        QTest::newRow("too tall") << QSize(600, 2000) << QSize(1274, 991) << 991 / 2000.0;
        QTest::newRow("too wide at 2×") << QSize(1600, 300) << QSize(634, 479) << 634 / 1600.0;
    }
    void theViewerOpensAFigureWhole() {
        QFETCH(QSize, figure);
        QFETCH(QSize, room);
        QFETCH(double, zoom);
        QCOMPARE(drill::openingZoom(figure, room), zoom);
        const QSize shown(int(figure.width() * zoom), int(figure.height() * zoom));
        QVERIFY(QRect(QPoint(), room).contains(QRect(QPoint(), shown)));
    }

    // The help window goes beside its window where a readable page fits; on a small screen it lies over
    // the window's left side, clear of the button column on the right. Always on the screen.
    void theHelpWindowBesideOrOver_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QString>("where"); // right, left, over
        QTest::newRow("1280 × 1024, 1×") << smallScreenAt(1) << "over";
        QTest::newRow("1280 × 1024, 1.25×") << smallScreenAt(1.25) << "over";
        QTest::newRow("1280 × 1024, 1.5×") << smallScreenAt(1.5) << "over";
        QTest::newRow("1280 × 1024, 2×") << smallScreenAt(2) << "over";
        QTest::newRow("1920 × 1080, 1×") << QRect(0, 0, 1920, 1080) << "right";
        QTest::newRow("2560 × 1440, 1×") << QRect(0, 0, 2560, 1440) << "right";
        QTest::newRow("a second screen to the right") << QRect(1920, 0, 1280, 1024) << "over";
    }
    void theHelpWindowBesideOrOver() {
        QFETCH(QRect, screen);
        QFETCH(QString, where);
        const QRect opener(platform::keptOnScreen(menuByTheRule(screen).translated(screen.topLeft()), screen),
                           kMainOuter);
        const QRect help = help::helpWindowFrame(opener, screen);
        QVERIFY(wholly(help, screen));
        QVERIFY(help.width() >= 480);
        if (where == QLatin1String("right")) {
            QCOMPARE(help.left(), opener.right() + 1);
            QCOMPARE(help.top(), opener.top());
            QCOMPARE(help.height(), opener.height());
        } else {
            QCOMPARE(help.left(), screen.left());
        }
        // The menu's buttons stand in its right quarter.
        const int buttons = opener.left() + opener.width() * 3 / 4;
        QVERIFY(help.right() < buttons || help.left() > opener.right());
        // The other side of a wide screen.
        const QRect leftHand(QPoint(screen.right() - kMainOuter.width(), screen.top()), kMainOuter);
        if (screen.width() >= 1920) QCOMPARE(help::helpWindowFrame(leftHand, screen).right(), leftHand.left() - 1);
    }

    // The real windows on the screen this program has (ctest runs it on 1280 × 1024 at each scale).
    void realWindows() {
        QTemporaryDir dir;
        AppState state = testsupport::stateIn(dir.path());
        core::applyDefaultSettings(state);
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        // Under ctest's scaled runs: really the small screen, really scaled.
        const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        if (scale > 0) QCOMPARE(screen->geometry(), smallScreenAt(scale));
        core::setStartPosition(state, QSizeF(screen->size()) * platform::kTwipsPerPixel);
        const QRect available = screen->availableGeometry();
        const bool fits = available.width() >= kMainOuter.width() && available.height() >= kMainOuter.height();
        const QPoint rule(platform::twipsToPixels(state.WindowLeft), platform::twipsToPixels(state.WindowTop));

        menu::FrmMenu menu(state);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QRect outer = platform::outerRect(menu);
        QVERIFY2(available.contains(outer.topLeft()), qPrintable(QStringLiteral("menu at %1,%2 on %3 × %4")
                                                                     .arg(outer.x())
                                                                     .arg(outer.y())
                                                                     .arg(available.width())
                                                                     .arg(available.height())));
        if (fits) QCOMPARE(menu.frameGeometry().topLeft(), rule);
        // The whole menu, its strip included, is on the screen at every scale; where it fits at 1 it is
        // drawn exactly as designed.
        QVERIFY2(available.contains(outer), qPrintable(QStringLiteral("menu %1 × %2 on %3 × %4")
                                                           .arg(outer.width())
                                                           .arg(outer.height())
                                                           .arg(available.width())
                                                           .arg(available.height())));
        const QSize menuDesign(kMainOuter.width() - 8, kMainOuter.height() - 34 + menu::kAdditionsStripHeight);
        if (fits && available.height() >= kMainOuter.height() + menu::kAdditionsStripHeight) {
            QCOMPARE(platform::fittedFactor(menu), 1.0);
            QCOMPARE(menu.size(), menuDesign);
        } else {
            QVERIFY(platform::fittedFactor(menu) < 1.0);
            // Fonts and controls shrink together: the start button keeps its share of the window.
            auto *start = menu.cmdStart();
            QVERIFY(qAbs(double(start->width()) / menu.width()
                         - double(start->property("_velk_design_geometry").toRect().width()) / menuDesign.width())
                    < 0.01);
        }

        // The next window takes the menu's position, and the options keep it on the screen too.
        menu.storePosition();
        auto *options = options::openOptionsWindow(state, menu);
        QVERIFY(QTest::qWaitForWindowExposed(options));
        QVERIFY(available.contains(platform::outerRect(*options).topLeft()));
        QCOMPARE(options->frameGeometry().topLeft(), menu.frameGeometry().topLeft());
        options->close();
        testsupport::flushDeletes();

        // A question, opened from the menu's place: the whole window on the screen too.
        testsupport::fillBank(state, 3, [](int i) {
            return testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回（1996年）午前"),
                                         QStringLiteral("100"), QStringLiteral("問%1の本文。").arg(i),
                                         QStringLiteral("解説。"), QStringLiteral("1"));
        });
        menu.storePosition();
        QPointer<drill::FrmMondai> question = drill::openQuestionWindow(state, drill::selectionPlan(state), &menu);
        QVERIFY(question);
        QVERIFY(QTest::qWaitForWindowExposed(question));
        QVERIFY(available.contains(platform::outerRect(*question)));
        for (QPushButton *choice : question->cmdSelect) QVERIFY(question->rect().contains(choice->geometry()));
        question->close();
        testsupport::flushDeletes();
        menu.close();
    }
};

QTEST_MAIN(TestScreens)
#include "test_screens.moc"
