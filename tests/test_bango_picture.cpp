// The start-number dialog (FrmBango, Ctrl+Z on the menu's start button) and the figure viewer (FrmPicture).
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/option_values.h"
#include "drill/frm_bango.h"
#include "drill/frm_mondai.h"
#include "drill/frm_picture.h"
#include "drill/run_plans.h"
#include "drill/start_number.h"
#include "menu/frm_menu.h"
#include "platform/japanese_ui.h"
#include "platform/screen_fit.h"
#include "platform/scripted_message_boxes.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using drill::StartNumberVerdict;
using platform::MessageAnswer;
using platform::MessageButtons;
using testsupport::flushDeletes;
using testsupport::openWindows;

namespace {

const QString kFigureFolder = QStringLiteral("C:\\Program Files\\Harwick\\Tessel\\zuhan\\");

// Notes the start-number dialog when it is shown, then (once the modal loop runs) either types a
// number and presses OK, or closes it by its close box.
class DialogWatcher : public QObject {
public:
    bool seenModal = false;
    QString seenCount;
    QString typeThis; // empty: close the dialog instead
    // The filter sits on the whole application so it catches the start-number dialog even when the
    // menu creates and runs it internally. The destructor removes it so later tests are not
    // watched.
    DialogWatcher() { qApp->installEventFilter(this); }
    ~DialogWatcher() override { qApp->removeEventFilter(this); }

protected:
    // Only the Show event of a FrmBango is acted on. Returning false lets every event, that one
    // included, reach its target unchanged.
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *dialog = qobject_cast<drill::FrmBango *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            // seenModal and seenCount keep their initial false and empty values when no dialog is
            // shown. The Ctrl+Z rows that must not open the dialog rely on this.
            seenModal = dialog->isModal();
            seenCount = dialog->lblBango()->text();
            // Queued so the action runs only when an event loop takes it up after the show has
            // finished. For an exec'd dialog that loop is its modal one.
            QMetaObject::invokeMethod(
                dialog,
                [this, dialog] {
                    // An empty typeThis acts like the close box: close() rejects the dialog, so no
                    // run starts.
                    if (typeThis.isEmpty()) {
                        dialog->close();
                    } else {
                        // Types the text and clicks OK like a user, so the dialog's own number
                        // check and the start of the run both take place.
                        dialog->txtBango()->setText(typeThis);
                        QTest::mouseClick(dialog->cmdOK(), Qt::LeftButton);
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

// Stands for the question window: records the keys it is given.
class KeyRecorder : public QWidget {
public:
    // Key codes in the order they arrived. The large-figure test compares this list with the keys
    // the viewer should pass on.
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override {
        keys << event->key();
        // Accepting stops the key from propagating further to a parent.
        event->accept();
    }
};

// QtTest calls initTestCase once, then init before and cleanup after each test slot. Each test
// therefore starts from a freshly reset state with no leftover windows.
class TestBangoPicture : public QObject {
    Q_OBJECT

private:
    // Installed as the message-box provider in init and removed in cleanup. It records each shown
    // box (title, text, buttons) and hands back the answers queued in answers.
    platform::ScriptedMessageBoxes boxes;
    QTemporaryDir root;
    testsupport::DriveRoot drives;
    // One AppState is shared by the dialog, menu, question window and viewer. The code under test
    // reads its inputs from here and writes its results back, and it is reset in init.
    core::AppState state;

    QString figureFile(const QString &name) const {
        return drives.programFolder(QStringLiteral("c")) + QStringLiteral("/zuhan/") + name;
    }
    // Questions Q1..Qcount of one genre, choice 1 correct.
    void fillBank(int count) {
        // Ids run Q1..Qcount, so shownId tells which question is on screen; for example, start
        // number 123 must show "Q123".
        testsupport::fillBank(state, count, [](int i) {
            return testsupport::question(QStringLiteral("Q%1").arg(i), QStringLiteral("第49回"), QStringLiteral("100"),
                                         QStringLiteral("問題%1").arg(i), QStringLiteral("解説%1").arg(i),
                                         QStringLiteral("1"));
        });
    }
    // The question's id is read from the window's hidden fields rather than from any visible text.
    static QString shownId(const drill::FrmMondai &window) { return window.hiddenFields().txtMONDAI_ID; }
    // Chooses the first (correct) choice, judges with cmdHantei, then presses cmdNext, moving the
    // run one question on.
    static void answerAndGoOn(drill::FrmMondai &window) {
        QTest::mouseClick(window.cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(window.button("cmdHantei"), Qt::LeftButton);
        QTest::mouseClick(window.button("cmdNext"), Qt::LeftButton);
    }
    // Asks for a figure as the question window does; the viewer it leaves open, if any.
    drill::FrmPicture *request(const QString &fileName, const QString &caption) {
        // Only the state carries the file name and caption. showFigureViewer reads them from
        // there, and processEvents lets queued work run before openFigureViewer is asked for the
        // viewer. The result is null when no viewer stayed open.
        state.PictureFileName = fileName;
        state.PictureCaption = caption;
        drill::showFigureViewer(state);
        QCoreApplication::processEvents();
        return drill::openFigureViewer();
    }
    // Counts FrmPicture top-level windows directly instead of trusting openFigureViewer. This
    // proves a second request reuses the one viewer rather than opening another.
    static qsizetype viewerWindows() {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(),
                             [](QWidget *w) { return qobject_cast<drill::FrmPicture *>(w) != nullptr; });
    }
    static void activate(QWidget *window) {
        // The activation event is sent synchronously instead of waiting on the window system. The
        // viewer's activation handling (reload, recentre, or close after a failure) therefore runs
        // at a known point.
        QEvent event(QEvent::WindowActivate);
        QApplication::sendEvent(window, &event);
    }

private slots:
    // Writes every figure once for all tests: a.jpg 400 x 300, b.jpg 250 x 180, broken.jpg with
    // non-image bytes, a..b.jpg 160 x 90, turned.jpg, and huge.png 3000 x 1600.
    void initTestCase() {
        platform::installFontSubstitutions();
        QVERIFY(root.isValid());
        QVERIFY(testsupport::writePicture(figureFile(QStringLiteral("a.jpg")), QSize(400, 300), QColor(200, 220, 255),
                                          "JPG"));
        QVERIFY(testsupport::writePicture(figureFile(QStringLiteral("b.jpg")), QSize(250, 180), QColor(200, 220, 255),
                                          "JPG"));
        QVERIFY(testsupport::writeNotAPicture(figureFile(QStringLiteral("broken.jpg")), "this is no JPEG"));
        QVERIFY(
            testsupport::writePicture(figureFile(QStringLiteral("a..b.jpg")), QSize(160, 90), Qt::darkGreen, "JPG"));
        // Stored 200 x 100 and marked to be shown turned a quarter: 100 x 200 on screen.
        QImageWriter turned(figureFile(QStringLiteral("turned.jpg")), "jpeg");
        // The stored pixels stay 200 x 100; only the orientation mark is written. A reader that
        // ignored it would show a landscape picture instead of the expected 100 x 200.
        turned.setTransformation(QImageIOHandler::TransformationRotate90);
        QImage stored(200, 100, QImage::Format_RGB32);
        stored.fill(Qt::darkBlue);
        QVERIFY(turned.write(stored));
        // 3000 x 1600 is meant to exceed the available screen area, so the viewer must open it
        // scaled down (zoom() < 1.0).
        QVERIFY(testsupport::writePicture(figureFile(QStringLiteral("huge.png")), QSize(3000, 1600), Qt::darkCyan));
    }

    void init() {
        // Clears both the recorded boxes and any unused scripted answers left by the previous test
        // before reinstalling the provider.
        boxes.shown.clear();
        boxes.answers.clear();
        platform::setMessageBoxes(&boxes);
        state = core::AppState();
        state.WorkingFolder = root.path();
        state.PictureFolder = kFigureFolder;
        state.PictureFolderTail = core::kPictureFolderTail;
        state.TitleText = QStringLiteral("臨床検査技師国家試験 2026");
        // Defaults are applied after the folders and title are set. The window position is set
        // afterwards so that it is not left to the defaults.
        core::applyDefaultSettings(state);
        // Twip coordinates of the menu rectangle that the dialog and viewer centre on. The
        // expected positions below are worked from 1882 and 1410.
        state.WindowTop = 1410;
        state.WindowLeft = 1882;
    }

    void cleanup() {
        // The viewer and question windows are closed first; flushDeletes then processes their
        // deferred deletions so none survive into the next test.
        if (drill::FrmPicture *viewer = drill::openFigureViewer()) viewer->close();
        for (drill::FrmMondai *window : openWindows<drill::FrmMondai>()) window->close();
        flushDeletes();
        platform::setMessageBoxes(nullptr);
    }

    // ---- the typed start number ----

    void startNumberTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<StartNumberVerdict>("verdict");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("message");

        const QString notANumber = drill::kNotANumberMessage;
        // Every accepted and refused row uses a bank of 1234 questions, so the above-count message
        // names 1234.
        const QString above = QStringLiteral("1234以内の数字を入力してください！！");
        const QString whole = drill::kWholeFromOneMessage;
        const auto nan = StartNumberVerdict::NotANumber;
        const auto tooBig = StartNumberVerdict::AboveCount;
        const auto notWhole = StartNumberVerdict::NotWholeFromOne;
        // With 1234 questions in the bank: a text taken as the number, or one refused with a message.
        const auto accepted = [](const char *name, const QString &text, qint64 number) {
            QTest::newRow(name) << text << qint64(1234) << StartNumberVerdict::Valid << number << QString();
        };
        const auto refused = [](const char *name, const QString &text, StartNumberVerdict verdict,
                                const QString &message) {
            QTest::newRow(name) << text << qint64(1234) << verdict << qint64(0) << message;
        };

        // Accepted: a plus sign, leading zeros, a trailing point or zero fraction, full-width
        // digits, sign and point, and surrounding half- or full-width blanks, which are trimmed.
        accepted("preset 1", "1", 1);
        accepted("the last", "1234", 1234);
        accepted("plus sign", "+12", 12);
        accepted("leading zeros", "0007", 7);
        accepted("whole with point", "12.", 12);
        accepted("zero fraction", "12.000", 12);
        accepted("full-width digits", "１２３", 123);
        accepted("full-width sign and point", "＋１２．０", 12);
        accepted("half-width blanks", "  15\t", 15);
        accepted("full-width blanks", "　１５　", 15);

        // Not a number: no digits at all, a blank or a second point inside, trailing non-digits,
        // or kanji numerals, which are not read as digits.
        refused("letters", "abc", nan, notANumber);
        refused("empty", "", nan, notANumber);
        refused("blanks only", " 　 ", nan, notANumber);
        refused("sign only", "-", nan, notANumber);
        refused("point only", ".", nan, notANumber);
        refused("blank inside", "1 2", nan, notANumber);
        refused("two points", "1.2.3", nan, notANumber);
        refused("digits then letters", "12問", nan, notANumber);
        refused("kanji numeral", "十二", nan, notANumber);

        // Above the count wins over other faults. 1234.5 is both above and fractional but gets the
        // above message, and forty nines, beyond any qint64, still compare as above rather than
        // failing to parse.
        refused("one above", "1235", tooBig, above);
        refused("full-width above", "２０００", tooBig, above);
        refused("fraction above", "1234.5", tooBig, above);
        refused("longer than any integer", QString(40, QLatin1Char('9')), tooBig, above);

        // Not a whole number from 1: zero (including "-0"), negatives of any length, and fractions
        // at or below the count. ".75" parses as a number but is refused as not whole.
        refused("zero", "0", notWhole, whole);
        refused("minus zero", "-0", notWhole, whole);
        refused("negative", "-5", notWhole, whole);
        refused("full-width negative", "－５", notWhole, whole);
        refused("very negative", "-" + QString(40, QLatin1Char('9')), notWhole, whole);
        refused("below 1", "0.5", notWhole, whole);
        refused("fraction", "2.5", notWhole, whole);
        refused("point then digits", ".75", notWhole, whole);

        // With an empty bank even the valid text "1" gets the empty-bank verdict and number 0.
        QTest::newRow("empty bank") << "1" << qint64(0) << StartNumberVerdict::EmptyBank << qint64(0)
                                    << drill::kEmptyBankMessage;
    }

    void startNumberTexts() {
        QFETCH(QString, text);
        QFETCH(qint64, count);
        // The check is called directly, without a dialog, so only its verdict, number and message
        // are compared.
        const drill::StartNumberCheck check = drill::checkStartNumber(text, count);
        QTEST(check.verdict, "verdict");
        QTEST(qint64(check.number), "number");
        QTEST(check.message, "message");
    }

    // ---- the dialog ----

    void dialogOpensWithOneAndTheCount() {
        // Empty records suffice here because only the question count reaches the label.
        testsupport::fillBank(state, 1234, [](int) { return core::QuestionRecord(); });
        drill::FrmBango dialog(state);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("問題開始番号入力"));
        QCOMPARE(dialog.txtBango()->text(), QStringLiteral("1"));
        QCOMPARE(dialog.lblBango()->text(), QStringLiteral("／1234"));
        QCOMPARE(dialog.size(), QSize(293, 127));
        // Centred on the menu rectangle: outer 4515 x 2415 twips inside 11595 x 8700 at (1882, 1410); the half
        // twip of the top is kept until the whole pixel.
        QCOMPARE(dialog.pos(), QPoint(platform::twipsToPixels(1882 + 3540), platform::twipsToPixels(1410 + 3142.5)));
        // With OK neither default nor autoDefault, QDialog's Enter handling has no default button
        // to press.
        QVERIFY(!dialog.cmdOK()->isDefault());
        QVERIFY(!dialog.cmdOK()->autoDefault());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.txtBango());
    }

    void refusedNumberKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<QString>("message");
        // The message offers OK and Cancel, but either answer leaves the dialog open with its
        // text, as the Cancel and OK pairs show.
        QTest::newRow("letters, OK") << "abc" << MessageAnswer::Ok << "数字を入力してください！！";
        QTest::newRow("empty, Cancel") << "" << MessageAnswer::Cancel << "数字を入力してください！！";
        QTest::newRow("above, OK") << "1235" << MessageAnswer::Ok << "1234以内の数字を入力してください！！";
        QTest::newRow("above, Cancel") << "1235" << MessageAnswer::Cancel << "1234以内の数字を入力してください！！";
        QTest::newRow("zero") << "0" << MessageAnswer::Ok << drill::kWholeFromOneMessage;
        QTest::newRow("fraction") << "12.5" << MessageAnswer::Cancel << drill::kWholeFromOneMessage;
    }

    void refusedNumberKeepsTheDialogOpen() {
        QFETCH(QString, text);
        QFETCH(MessageAnswer, answer);
        fillBank(1234);
        // 77 is a marker: a refused number must leave the stored start number alone.
        state.StartNumber = 77;
        drill::FrmBango dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.txtBango()->setText(text);
        // Focus is moved to OK first, so the focus check after the click proves the dialog returns
        // focus to the text box after refusing.
        dialog.cmdOK()->setFocus();
        boxes.answers = {answer};

        QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);

        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("メッセージ"));
        QTEST(boxes.shown[0].text, "message");
        QCOMPARE(boxes.shown[0].buttons, MessageButtons::OkCancel);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.txtBango()->text(), text);
        QCOMPARE(QApplication::focusWidget(), dialog.txtBango());
        QVERIFY(openWindows<drill::FrmMondai>().isEmpty());
        QCOMPARE(state.StartNumber, 77);
    }

    void emptyBankStartsNothing() {
        // An empty bank shows a count of 0, and OK brings the empty-bank message instead of a run.
        fillBank(0);
        drill::FrmBango dialog(state);
        dialog.show();
        QCOMPARE(dialog.lblBango()->text(), QStringLiteral("／0"));
        QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, drill::kEmptyBankMessage);
        QVERIFY(dialog.isVisible());
        QVERIFY(openWindows<drill::FrmMondai>().isEmpty());
    }

    void validNumberStartsTheRunInPlaceOfTheMenu() {
        fillBank(1234);
        menu::FrmMenu menu(state);
        // Connecting the menu's requests lets an accepted dialog open the question window and hide
        // the menu, as the application does.
        app::connectMenuRequests(menu, state);
        menu.show();
        // (100, 60) pixels become 1500 and 900 twips in the state at 15 twips per pixel, and the
        // question window opens at the same pixel position.
        menu.move(100, 60);
        drill::FrmBango dialog(state, &menu);
        dialog.show();
        // A full-width blank, full-width digits and a trailing half-width blank, trimmed and read
        // as 123.
        dialog.txtBango()->setText(QStringLiteral("　１２３ "));
        QTest::mouseClick(dialog.cmdOK(), Qt::LeftButton);

        QCOMPARE(boxes.shown.size(), 0);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(state.StartNumber, 123);
        QCOMPARE(state.WindowTop, 60 * 15);
        QCOMPARE(state.WindowLeft, 100 * 15);
        const QList<drill::FrmMondai *> windows = openWindows<drill::FrmMondai>();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->runState().Plan.RunLength, 10);
        QCOMPARE(windows[0]->runState().Plan.StartMode, drill::StartMode::FromStartNumber);
        QCOMPARE(shownId(*windows[0]), QStringLiteral("Q123"));
        QCOMPARE(windows[0]->pos(), QPoint(100, 60));
        QVERIFY(!menu.isVisible());
    }

    void closeBoxStartsNothing() {
        fillBank(1234);
        state.StartNumber = 5;
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        drill::FrmBango dialog(state, &menu);
        dialog.show();
        dialog.txtBango()->setText(QStringLiteral("20"));
        // close() returns true and the dialog ends Rejected. The menu stays visible and the typed
        // 20 never replaces StartNumber 5.
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(openWindows<drill::FrmMondai>().isEmpty());
        QVERIFY(menu.isVisible());
        QCOMPARE(state.StartNumber, 5);
    }

    // ---- Ctrl+Z on the menu's start button ----

    void ctrlZOpensTheDialogOnlyFromTheStartButton_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("opens");
        // Only plain Ctrl+Z on cmdStart opens the dialog. Other buttons, no modifier, or an extra
        // Alt do nothing.
        QTest::newRow("Ctrl+Z on cmdStart") << "cmdStart" << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+Z on cmdGraph1") << "cmdGraph1" << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Ctrl+Z on cmdEnd") << "cmdEnd" << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("plain z on cmdStart") << "cmdStart" << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+Alt+Z on cmdStart")
            << "cmdStart" << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier) << false;
    }

    void ctrlZOpensTheDialogOnlyFromTheStartButton() {
        QFETCH(QString, focused);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, opens);
        fillBank(1234);
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        menu.move(150, 90);
        menu.findChild<QPushButton *>(focused)->setFocus();
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);

        DialogWatcher watcher;
        QTest::keyClick(static_cast<QWidget *>(nullptr), Qt::Key_Z, modifiers); // to the focused control
        // Lets the queued close run, so the modal exec returns before the checks.
        QCoreApplication::processEvents();

        QCOMPARE(watcher.seenModal, opens);
        QCOMPARE(watcher.seenCount, opens ? QStringLiteral("／1234") : QString());
        // Only the start button stores the menu's position, before the dialog opens.
        QCOMPARE(state.WindowTop, opens ? 90 * 15 : 1410);
        QCOMPARE(state.WindowLeft, opens ? 150 * 15 : 1882);
        // The menu stays visible even when the dialog opened, because the watcher closed it by its
        // close box.
        QVERIFY(menu.isVisible());
        QVERIFY(openWindows<drill::FrmMondai>().isEmpty());
    }

    void startNumberRunWrapsToTheFirstQuestion() {
        fillBank(1234);
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        QCOMPARE(QApplication::focusWidget(), menu.cmdStart());

        DialogWatcher watcher;
        // 1234 is the last question, so the run must wrap from it to Q1.
        watcher.typeThis = QStringLiteral("1234");
        QTest::keyClick(menu.cmdStart(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();

        QVERIFY(watcher.seenModal);
        QCOMPARE(boxes.shown.size(), 0);
        const QList<drill::FrmMondai *> windows = openWindows<drill::FrmMondai>();
        QCOMPARE(windows.size(), 1);
        drill::FrmMondai &window = *windows[0];
        QVERIFY(!menu.isVisible());
        QCOMPARE(shownId(window), QStringLiteral("Q1234"));
        answerAndGoOn(window);
        QCOMPARE(shownId(window), QStringLiteral("Q1"));
        answerAndGoOn(window);
        QCOMPARE(shownId(window), QStringLiteral("Q2"));
        // StartNumber follows the question now shown: 2 after moving on to Q2.
        QCOMPARE(state.StartNumber, 2);
    }

    // ---- the figure viewer ----

    void viewerSizeArithmetic() {
        // 400 x 300 pixels at 15 twips each is 6000 x 4500, plus 100 twips of width and 500 of
        // height for the frame: 6100 x 5000.
        QCOMPARE(drill::figureViewerOuterSizeTwips(QSize(400, 300)), QSize(6100, 5000));

        drill::FrmPicture *viewer = request(QStringLiteral("a.jpg"), QStringLiteral("図"));
        QVERIFY(viewer);
        QVERIFY(viewer->isVisible());
        QCOMPARE(viewer->windowTitle(), QStringLiteral("図"));
        QCOMPARE(viewer->outerSizeTwips(), QSize(6100, 5000));
        // Natural size: the figure is neither scaled nor cut.
        QCOMPARE(viewer->imgGazo()->geometry(), QRect(0, 0, 400, 300));
        QCOMPARE(viewer->imgGazo()->pixmap().size(), QSize(400, 300));
        QCOMPARE(viewer->size(), QSize(400, 300));
        // Centred on 11595 x 8700 at (1882, 1410): left 1882 + 5797.5 - 3050 = 4629.5 -> 4630 twips,
        // top 1410 + 4350 - 2500 = 3260 twips.
        QCOMPARE(viewer->pos(), QPoint(309, 217));
    }

    void oneViewerTakesTheNewFigureAndCaption() {
        drill::FrmPicture *first = request(QStringLiteral("a.jpg"), QStringLiteral("図"));
        QVERIFY(first);
        first->move(5, 5); // the user moves it; the next request centres it again

        // A new centring rectangle in state; the second request must centre on it rather than keep
        // the moved position.
        state.WindowTop = 3000;
        state.WindowLeft = 600;
        request(QStringLiteral("b.jpg"), QStringLiteral("画像解説"));

        QCOMPARE(drill::openFigureViewer(), first);
        QCOMPARE(viewerWindows(), 1);
        QCOMPARE(first->windowTitle(), QStringLiteral("画像解説"));
        QCOMPARE(first->size(), QSize(250, 180));
        // 250 × 15 + 100 = 3850 and 180 × 15 + 500 = 3200.
        QCOMPARE(first->outerSizeTwips(), QSize(3850, 3200));
        // left 600 + 5797.5 - 1925 = 4472.5 -> 4472 twips, top 3000 + 4350 - 1600 = 5750 twips.
        QCOMPARE(first->pos(), QPoint(platform::twipsToPixels(4472), platform::twipsToPixels(5750)));
        QCOMPARE(boxes.shown.size(), 0);
    }

    void activationReloadsAndCentresAgain() {
        drill::FrmPicture *viewer = request(QStringLiteral("a.jpg"), QStringLiteral("図"));
        QVERIFY(viewer);
        viewer->move(0, 0);
        // Only the state changes here. The activation alone must make the open viewer reload the
        // figure and caption from it.
        state.PictureFileName = QStringLiteral("b.jpg");
        state.PictureCaption = QStringLiteral("画像解説");
        activate(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("画像解説"));
        QCOMPARE(viewer->size(), QSize(250, 180));
        // 5797.5 is half of 11595; 1925 and 1600 are half of the 3850 x 3200 outer size of b.jpg.
        QCOMPARE(viewer->pos(),
                 QPoint(platform::twipsToPixels(1882 + 5797.5 - 1925), platform::twipsToPixels(1410 + 4350 - 1600)));
    }

    void questionWindowOpensTheViewer() {
        fillBank(2);
        // Question 1 gets a.jpg as its question figure and b.jpg as its explanation figure.
        testsupport::editQuestion(state, 1, [](core::QuestionRecord &q) {
            q.M_GAZO_FILE_NAME = QStringLiteral("a.jpg");
            q.K_GAZO_FILE_NAME = QStringLiteral("b.jpg");
        });
        state.PictureFolder.clear(); // the question window finds it on drive C
        state.StartNumber = 1;
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        // startNumberPlan starts at StartNumber 1, and the menu is given as the window's parent.
        drill::FrmMondai *window = drill::openQuestionWindow(state, drill::startNumberPlan(state), &menu);
        QVERIFY(window);
        QCOMPARE(state.PictureFolder, kFigureFolder);
        // (30, 20) pixels is 450 x 300 twips, which the thumbnail click stores in state before
        // centring the viewer.
        window->move(30, 20);

        QLabel *thumbnail = window->label("imgMgazo");
        QVERIFY(thumbnail->isEnabled());
        QTest::mouseClick(thumbnail, Qt::LeftButton);
        QCoreApplication::processEvents();
        drill::FrmPicture *viewer = drill::openFigureViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("図"));
        QCOMPARE(viewer->size(), QSize(400, 300));
        // Centred over the question window at (450, 300) twips: left 450 + 5797.5 - 3050, top 300 + 4350 - 2500.
        QCOMPARE(state.WindowLeft, 450);
        QCOMPARE(state.WindowTop, 300);
        // 450 + 5797.5 − 3050 = 3197.5, compared as 3198, and 300 + 4350 − 2500 = 2150.
        QCOMPARE(viewer->pos(), QPoint(platform::twipsToPixels(3198), platform::twipsToPixels(2150)));
        QVERIFY(window->isVisible());

        // After choosing and judging, cmdKgazo is enabled and puts b.jpg into the same viewer,
        // never a second one.
        QTest::mouseClick(window->cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(window->button("cmdHantei"), Qt::LeftButton);
        QPushButton *cmdKgazo = window->button("cmdKgazo");
        QVERIFY(cmdKgazo->isEnabled());
        QTest::mouseClick(cmdKgazo, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(drill::openFigureViewer(), viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("画像解説"));
        QCOMPARE(viewer->size(), QSize(250, 180));
        QCOMPARE(viewerWindows(), 1);
        QCOMPARE(boxes.shown.size(), 0);
    }

    // The viewer reads a figure as the thumbnail does, and takes the same names.
    void viewerReadsAsTheThumbnail_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("shown");
        // turned.jpg must appear portrait from its orientation mark. a..b.jpg has two dots in an
        // otherwise plain name and still loads.
        QTest::newRow("EXIF orientation applied") << "turned.jpg" << QSize(100, 200);
        QTest::newRow("two dots inside a plain name") << "a..b.jpg" << QSize(160, 90);
    }
    void viewerReadsAsTheThumbnail() {
        QFETCH(QString, fileName);
        QFETCH(QSize, shown);
        fillBank(1);
        testsupport::editQuestion(state, 1, [&](core::QuestionRecord &q) { q.M_GAZO_FILE_NAME = fileName; });
        state.StartNumber = 1;
        drill::FrmMondai *window = drill::openQuestionWindow(state, drill::startNumberPlan(state), nullptr);
        QVERIFY(window);
        QLabel *thumbnail = window->label("imgMgazo");
        QVERIFY(thumbnail->isEnabled());
        // The thumbnail's scale is not fixed here, so only its orientation is compared with the
        // expected shown size.
        const QSize scaled = thumbnail->pixmap().deviceIndependentSize().toSize();
        QCOMPARE(scaled.width() < scaled.height(), shown.width() < shown.height());
        QTest::mouseClick(thumbnail, Qt::LeftButton);
        QCoreApplication::processEvents();
        drill::FrmPicture *viewer = drill::openFigureViewer();
        QVERIFY(viewer);
        QCOMPARE(viewer->imgGazo()->pixmap().size(), shown);
        QCOMPARE(boxes.shown.size(), 0);
    }

    void figureThatCannotBeLoaded_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("fileName");
        // Every row leaves no viewer and shows the same message with an OK button. A name holding
        // a separator or ".." is refused even where ..\zuhan\a.jpg would reach an existing file.
        QTest::newRow("missing file") << kFigureFolder << "none.jpg";
        QTest::newRow("disc removed") << QStringLiteral("E:\\Program Files\\Harwick\\Tessel\\zuhan\\") << "a.jpg";
        QTest::newRow("no folder located") << QString() << "a.jpg";
        QTest::newRow("no file name") << kFigureFolder << "";
        QTest::newRow("not a picture") << kFigureFolder << "broken.jpg";
        QTest::newRow("climbs out") << kFigureFolder << "..\\zuhan\\a.jpg";
        QTest::newRow("a path") << kFigureFolder << "sub/a.jpg";
        QTest::newRow("the folder above") << kFigureFolder << "..";
    }

    void figureThatCannotBeLoaded() {
        QFETCH(QString, folder);
        QFETCH(QString, fileName);
        state.PictureFolder = folder;
        request(fileName, QStringLiteral("図"));
        // Deferred deletions are processed so that a viewer created and then discarded does not
        // count as open.
        flushDeletes();
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].title, QStringLiteral("メッセージ"));
        QCOMPARE(boxes.shown[0].text, QStringLiteral("ＣＤ－ＲＯＭを入れてください！"));
        QCOMPARE(boxes.shown[0].buttons, MessageButtons::Ok);
        QVERIFY(!drill::openFigureViewer());
        QCOMPARE(viewerWindows(), 0);
    }

    void failureInAnOpenViewerClosesItOnTheNextActivation() {
        QPointer<drill::FrmPicture> viewer = request(QStringLiteral("a.jpg"), QStringLiteral("図"));
        QVERIFY(viewer);

        // The same folder on drive E is not reachable, so the second request fails to load b.jpg.
        state.PictureFolder = QStringLiteral("E:\\Program Files\\Harwick\\Tessel\\zuhan\\"); // disc removed
        request(QStringLiteral("b.jpg"), QStringLiteral("画像解説"));
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(boxes.shown[0].text, drill::kInsertDiscMessage);

        // It was already the active window, so it waits for its next activation.
        QCOMPARE(drill::openFigureViewer(), viewer.data());
        // The failure is only flagged on the open viewer. It stays open until its next activation
        // closes it, without a second message.
        QVERIFY(viewer->loadFailed());
        activate(viewer);
        flushDeletes();
        QVERIFY(!drill::openFigureViewer());
        // The QPointer becomes null once the closed viewer is deleted.
        QVERIFY(!viewer);
        QCOMPARE(boxes.shown.size(), 1);

        // The next request opens a fresh viewer.
        state.PictureFolder = kFigureFolder;
        request(QStringLiteral("b.jpg"), QStringLiteral("画像解説"));
        QVERIFY(drill::openFigureViewer());
        QCOMPARE(boxes.shown.size(), 1);
    }

    void clickOnTheFigureCloses() {
        drill::FrmPicture *viewer = request(QStringLiteral("a.jpg"), QStringLiteral("図"));
        QVERIFY(viewer);

        // A click on the window itself, not on the figure, leaves it open.
        QTest::mouseClick(viewer, Qt::LeftButton, {}, QPoint(399, 299));
        QVERIFY(drill::openFigureViewer());
        // A press that starts on the figure but ends outside it is no click.
        QTest::mousePress(viewer->imgGazo(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(viewer->imgGazo(), Qt::LeftButton, {}, QPoint(450, 10));
        QVERIFY(drill::openFigureViewer());
        // A right click does nothing either.
        QTest::mouseClick(viewer->imgGazo(), Qt::RightButton);
        QVERIFY(drill::openFigureViewer());

        // Without a position the click lands at the figure's centre and closes the viewer.
        QTest::mouseClick(viewer->imgGazo(), Qt::LeftButton);
        QVERIFY(!drill::openFigureViewer());
    }

    // A figure larger than the screen opens whole, scaled to fit; the wheel, + and − zoom, a drag pans and
    // never closes, a click closes. The answer keys go on to the question window; Esc closes the viewer.
    void aLargeFigureIsScaledZoomedAndPanned() {
        KeyRecorder question;
        question.resize(300, 200);
        question.show();
        state.PictureFileName = QStringLiteral("huge.png");
        state.PictureCaption = QStringLiteral("図");
        // The KeyRecorder stands in as the question window and receives the keys the viewer passes
        // on.
        drill::showFigureViewer(state, &question);
        QPointer<drill::FrmPicture> viewer = drill::openFigureViewer();
        QVERIFY(viewer);
        const QRect available = viewer->screen()->availableGeometry();
        QVERIFY(available.contains(platform::outerRect(*viewer)));
        QVERIFY(viewer->zoom() < 1.0);
        // At the fitted zoom the figure label fills the viewer exactly.
        QCOMPARE(viewer->imgGazo()->size(), viewer->size());

        QLabel *figure = viewer->imgGazo();
        // Zooming in makes the figure wider than the viewer, which gives room to pan.
        QTest::keyClick(viewer, Qt::Key_Plus);
        QVERIFY(figure->width() > viewer->width());
        const QPoint before = figure->pos();
        // The drag from (200, 200) to (140, 170) moves the figure by (−60, −30). The move event is
        // built by hand so that it carries the held left button in its buttons.
        QTest::mousePress(figure, Qt::LeftButton, {}, QPoint(200, 200));
        QMouseEvent move(QEvent::MouseMove, QPointF(140, 170), figure->mapToGlobal(QPointF(140, 170)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(figure, &move);
        QTest::mouseRelease(figure, Qt::LeftButton, {}, QPoint(140, 170));
        QVERIFY(viewer);
        QCOMPARE(figure->pos(), before + QPoint(-60, -30));
        // The figure never leaves a gap at its edge.
        QTest::keyClick(viewer, Qt::Key_Minus);
        QTest::keyClick(viewer, Qt::Key_Minus);
        // After zooming out twice, the figure either starts at or left of the viewer's left edge
        // or reaches its right edge.
        QVERIFY(figure->x() >= 0 || figure->x() + figure->width() >= viewer->width());

        for (Qt::Key key : {Qt::Key_3, Qt::Key_0, Qt::Key_Return, Qt::Key_F}) QTest::keyClick(viewer, key);
        // The digits and Return go on to the question window; F is kept by the viewer.
        QCOMPARE(question.keys, (QList<int>{Qt::Key_3, Qt::Key_0, Qt::Key_Return}));
        QVERIFY(viewer);

        // A plain click closes the viewer, and its deletion is processed before the QPointer is
        // checked.
        QTest::mouseClick(figure, Qt::LeftButton, {}, QPoint(10, 10));
        testsupport::flushDeletes();
        QVERIFY(!viewer);

        // A figure that fits opens at its natural size, and Esc closes it.
        state.PictureFileName = QStringLiteral("a.jpg");
        drill::showFigureViewer(state, &question);
        viewer = drill::openFigureViewer();
        QVERIFY(viewer);
        // a.jpg fits the screen, so the zoom stays exactly 1.0 and the viewer takes the natural
        // 400 x 300 size.
        QCOMPARE(viewer->zoom(), 1.0);
        QCOMPARE(viewer->size(), QSize(400, 300));
        QTest::keyClick(viewer, Qt::Key_Escape);
        testsupport::flushDeletes();
        QVERIFY(!viewer);
    }
};

// Creates the QApplication the widgets need and runs every private slot of TestBangoPicture.
QTEST_MAIN(TestBangoPicture)
#include "test_bango_picture.moc"
