// Drilling from the keyboard, offscreen: the question window's keys in every state, the focus that stays
// on the button that goes on, and the keys of the banner, the viewer, the start-number dialog and the
// answer box.
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/option_values.h"
#include "drill/frm_bango.h"
#include "drill/frm_hantei.h"
#include "drill/frm_mondai.h"
#include "drill/frm_picture.h"
#include "drill/run_plans.h"
#include "drill/run_steps.h"
#include "graphs/frm_graph1.h"
#include "graphs/frm_graph2.h"
#include "graphs/frm_kigo.h"
#include "menu/frm_menu.h"
#include "mock/frm_mock.h"
#include "options/frm_option.h"
#include "platform/desktop_browser.h"
#include "platform/message_box.h"
#include "platform/random_source.h"
#include "platform/scripted_message_boxes.h"
#include "record/frm_record.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using core::AppState;
using testsupport::flushDeletes;
using testsupport::openWindows;

namespace {

// Five questions, each with choice (i % 5) + 1 correct.
AppState makeState(const QString &folder) {
    AppState state = testsupport::stateIn(folder);
    state.TitleText = QStringLiteral("臨床検査技師国家試験問題集");
    state.Settings = {QString(),           QStringLiteral("0"), QStringLiteral("0"),
                      QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("*")};
    state.WindowTop = 1500;
    state.WindowLeft = 1800;
    testsupport::fillBank(state, 5, [](int i) {
        return testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回（1996年）午前"),
                                     QStringLiteral("100"), QStringLiteral("問%1の本文。").arg(i),
                                     QStringLiteral("問%1の解説。").arg(i), QString::number(i % 5 + 1));
    });
    return state;
}

// A key as the table names it: "1", "Keypad 3", "Enter", "Return", "Esc", "Space", "Ctrl+1", "held Enter".
void press(QWidget *window, const QString &name) {
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    if (name == QLatin1String("held Enter")) {
        // What a key that is held down sends after its first press.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(target, &repeat);
        return;
    }
    Qt::KeyboardModifiers modifiers;
    QString key = name;
    if (key.startsWith(QLatin1String("Keypad "))) {
        modifiers |= Qt::KeypadModifier;
        key = key.mid(7);
    } else if (key.startsWith(QLatin1String("Ctrl+"))) {
        modifiers |= Qt::ControlModifier;
        key = key.mid(5);
    }
    const QHash<QString, Qt::Key> named{{QStringLiteral("Enter"), Qt::Key_Enter},
                                        {QStringLiteral("Return"), Qt::Key_Return},
                                        {QStringLiteral("Esc"), Qt::Key_Escape},
                                        {QStringLiteral("Space"), Qt::Key_Space}};
    const Qt::Key code = named.value(key, Qt::Key(Qt::Key_0 + key.toInt()));
    QTest::keyClick(target, code, modifiers);
}

// Which choices look marked (pressed), "100000" for choice 1.
QString pressedChoices(drill::FrmMondai *window) {
    QString marks;
    for (QPushButton *choice : window->cmdSelect) marks += choice->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    return marks;
}

QString showingButton(drill::FrmMondai *window) {
    for (const char *name : {"cmdHantei", "cmdNext", "cmdBack"})
        if (window->button(name)->isVisibleTo(window)) return QLatin1String(name);
    return QStringLiteral("none");
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    testsupport::ScriptedRandom random_;
    platform::ScriptedMessageBoxes boxes_;
    testsupport::RecordingBrowser browser_;
    // The windows a test leaves open are closed in cleanup(), after the test has returned: the state they
    // refer to lives here, not on the test's stack.
    AppState state_;
    AppState &kept(AppState state) { return state_ = std::move(state); }

    // The question window in the named state; the run is in bank order from question 1 unless it is over.
    drill::FrmMondai *windowIn(AppState &state, const QString &setup) {
        if (setup == QLatin1String("run over")) {
            // By genre with exclusion and one question left: the first verdict ends the run.
            state.Settings[core::ExcludeCorrect] = QStringLiteral("1");
            state.RemainingCount = 1;
        } else {
            state.StartNumber = 1;
        }
        const bool runOver = setup == QLatin1String("run over");
        drill::FrmMondai *window = drill::openQuestionWindow(
            state, runOver ? drill::selectionPlan(state) : drill::startNumberPlan(state), nullptr);
        if (!window) return nullptr;
        if (setup == QLatin1String("answering, focus on the question text")) window->textField("txtMONDAI")->setFocus();
        if (setup == QLatin1String("judged") || setup == QLatin1String("review")
            || setup == QLatin1String("run over")) {
            // By mouse, as the trap was found: the click leaves the focus where Qt puts it.
            testsupport::AnswerDialogs<drill::FrmHantei> closeBanner([](drill::FrmHantei &banner) { banner.accept(); });
            QTest::mouseClick(window->cmdSelect[1], Qt::LeftButton);
            QTest::mouseClick(window->button("cmdHantei"), Qt::LeftButton);
        }
        if (setup == QLatin1String("review")) QTest::mouseClick(window->cmdRireki[0], Qt::LeftButton);
        // Offscreen, nothing gives the window back its activation when the banner closes.
        window->activateWindow();
        return window;
    }

private slots:
    void init() {
        random_.values.clear();
        boxes_.shown.clear();
        boxes_.answers.clear();
        browser_.opened.clear();
        platform::setRandomSource(&random_);
        platform::setMessageBoxes(&boxes_);
        platform::setBrowserLauncher(&browser_);
    }
    void cleanup() {
        if (drill::FrmPicture *viewer = drill::openFigureViewer()) viewer->close();
        for (QWidget *widget : QApplication::topLevelWidgets()) widget->close();
        flushDeletes();
        platform::setRandomSource(nullptr);
        platform::setMessageBoxes(nullptr);
        platform::setBrowserLauncher(nullptr);
    }

    void questionWindowKeys_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("pressed"); // choices that look marked afterwards
        QTest::addColumn<QString>("showing"); // the one of 判定 / 次問へ / 戻る that shows, or "closed"
        QTest::addColumn<QString>("focus");   // the control with the focus ("" when closed)
        QTest::addColumn<int>("position");    // RunState Position
        QTest::addColumn<int>("messages");

        // Question 1 has choice 2 correct; "judged" marked 2 by mouse and pressed 判定.
        QTest::newRow("1 marks choice 1") << "answering" << QStringList{"1"} << "100000"
                                          << "cmdHantei"
                                          << "cmdSelect_0" << 1 << 0;
        QTest::newRow("5 marks choice 5") << "answering" << QStringList{"5"} << "000010"
                                          << "cmdHantei"
                                          << "cmdSelect_0" << 1 << 0;
        QTest::newRow("0 marks 解なし") << "answering" << QStringList{"0"} << "000001"
                                        << "cmdHantei"
                                        << "cmdSelect_0" << 1 << 0;
        QTest::newRow("keypad digits") << "answering" << QStringList{"Keypad 3", "Keypad 0"} << "001001"
                                       << "cmdHantei"
                                       << "cmdSelect_0" << 1 << 0;
        QTest::newRow("a second press unmarks") << "answering" << QStringList{"2", "4", "2"} << "000100"
                                                << "cmdHantei"
                                                << "cmdSelect_0" << 1 << 0;
        QTest::newRow("digits reach past the question text")
            << "answering, focus on the question text" << QStringList{"2"} << "010000"
            << "cmdHantei"
            << "txtMONDAI" << 1 << 0;
        QTest::newRow("6 and Ctrl+1 are no choice keys") << "answering" << QStringList{"6", "Ctrl+1"} << "000000"
                                                         << "cmdHantei"
                                                         << "cmdSelect_0" << 1 << 0;
        QTest::newRow("Enter without a mark asks for one") << "answering" << QStringList{"Enter"} << "000000"
                                                           << "cmdHantei"
                                                           << "cmdSelect_0" << 1 << 1;
        QTest::newRow("Enter judges; the focus goes to 次問へ") << "answering" << QStringList{"2", "Return"} << "010000"
                                                                << "cmdNext"
                                                                << "cmdNext" << 1 << 0;
        QTest::newRow("a held Enter judges once") << "answering" << QStringList{"2", "Enter", "held Enter"} << "010000"
                                                  << "cmdNext"
                                                  << "cmdNext" << 1 << 0;
        QTest::newRow("after a click on 判定 the focus is on 次問へ") << "judged" << QStringList{} << "010000"
                                                                      << "cmdNext"
                                                                      << "cmdNext" << 1 << 0;
        QTest::newRow("Space after the verdict goes on, no help") << "judged" << QStringList{"Space"} << "000000"
                                                                  << "cmdHantei"
                                                                  << "cmdHantei" << 2 << 0;
        QTest::newRow("Enter after the verdict goes on") << "judged" << QStringList{"Enter"} << "000000"
                                                         << "cmdHantei"
                                                         << "cmdHantei" << 2 << 0;
        QTest::newRow("digits after the verdict do nothing") << "judged" << QStringList{"1", "2", "0"} << "010000"
                                                             << "cmdNext"
                                                             << "cmdNext" << 1 << 0;
        QTest::newRow("digits in a review do nothing") << "review" << QStringList{"3", "2"} << "010000"
                                                       << "cmdNext"
                                                       << "cmdRireki_0" << 1 << 0;
        QTest::newRow("Enter in a review goes on") << "review" << QStringList{"Enter"} << "000000"
                                                   << "cmdHantei"
                                                   << "cmdHantei" << 2 << 0;
        QTest::newRow("at the run's end the focus is on 戻る") << "run over" << QStringList{"1"} << "010000"
                                                               << "cmdBack"
                                                               << "cmdBack" << 1 << 0;
        QTest::newRow("Enter at the run's end goes back") << "run over" << QStringList{"Enter"} << ""
                                                          << "closed"
                                                          << "" << 0 << 0;
        QTest::newRow("Esc before any verdict goes back at once") << "answering" << QStringList{"Esc"} << ""
                                                                  << "closed"
                                                                  << "" << 0 << 0;
        QTest::newRow("Esc at the run's end leaves at once") << "run over" << QStringList{"Esc"} << ""
                                                             << "closed"
                                                             << "" << 0 << 0;
    }
    void questionWindowKeys() {
        QFETCH(QString, setup);
        QFETCH(QStringList, keys);
        QFETCH(QString, pressed);
        QFETCH(QString, showing);
        QFETCH(QString, focus);
        QFETCH(int, position);
        QFETCH(int, messages);

        AppState &state = kept(makeState(dir_.path()));
        QPointer<drill::FrmMondai> window = windowIn(state, setup);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        boxes_.shown.clear();

        for (const QString &key : keys) press(window, key);
        flushDeletes();

        QCOMPARE(boxes_.shown.size(), messages);
        if (messages) QCOMPARE(boxes_.shown[0].text, QStringLiteral("答えを選択してください。"));
        QVERIFY(browser_.opened.isEmpty());
        if (showing == QLatin1String("closed")) {
            QVERIFY(!window);
            return;
        }
        QCOMPARE(pressedChoices(window), pressed);
        // The captions say what the pressed look says.
        for (int i = 0; i < drill::kChoiceCount; ++i)
            QCOMPARE(window->cmdSelect[i]->text().startsWith(QStringLiteral("【")), pressed[i] == QLatin1Char('1'));
        QCOMPARE(showingButton(window), showing);
        QCOMPARE(window->runState().Position, std::int64_t(position));

        QWidget *focused = window->focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), focus);
        // The focus shows: the frame lies around the focused control, above it.
        auto *frame = window->findChild<QWidget *>(QStringLiteral("focusFrame"));
        QVERIFY(frame && frame->isVisible());
        QVERIFY(frame->geometry().contains(focused->geometry()));
    }

    // A run of ten from the menu with nothing but keys: choice digits, Enter to judge, Enter to go on;
    // Enter closes the banner and Enter goes back.
    void aWholeRunByKeys() {
        AppState &state = kept(makeState(dir_.path()));
        testsupport::fillBank(state, 12, [](int i) {
            return testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回（1996年）午前"),
                                         QStringLiteral("100"), QStringLiteral("問%1").arg(i),
                                         QStringLiteral("解説%1").arg(i), QString::number(i % 5 + 1));
        });
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        QTest::mouseClick(menu.cmdStart(), Qt::LeftButton);
        QPointer<drill::FrmMondai> window = openWindows<drill::FrmMondai>().value(0);
        QVERIFY(window);
        int bannerKeys = 0;
        testsupport::AnswerDialogs<drill::FrmHantei> banner(
            [&](drill::FrmHantei &shown) {
                QTest::keyClick(&shown, Qt::Key_Return);
                ++bannerKeys;
            },
            testsupport::AnswerDialogs<drill::FrmHantei>::EveryOne);

        int presses = 0;
        for (int q = 1; q <= 10; ++q) {
            QVERIFY(window);
            const auto &seikai = window->hiddenFields().txtSeikai;
            for (int i = 0; i < 5; ++i)
                if (seikai[i] == QLatin1String("1")) {
                    press(window, QString::number(i + 1));
                    ++presses;
                }
            press(window, QStringLiteral("Enter"));
            press(window, QStringLiteral("Enter")); // the next question, or back after the banner
            presses += 2;
        }
        flushDeletes();
        QVERIFY(!window);
        QVERIFY(menu.isVisible());
        QCOMPARE(bannerKeys, 1);
        const auto records = state.QuestionHistory.records();
        QCOMPARE(std::count_if(records.begin(), records.end(), [](const auto &r) { return r.isCorrect(); }), 10);
        QCOMPARE(state.QuestionHistory.count(), 10LL);
        QCOMPARE(presses + bannerKeys, 31);
        QVERIFY(boxes_.shown.isEmpty());
    }

    void bannerKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Enter") << "Enter" << true;
        QTest::newRow("Return") << "Return" << true;
        QTest::newRow("Space") << "Space" << true;
        QTest::newRow("Esc") << "Esc" << true;
        QTest::newRow("a digit") << "1" << false;
        QTest::newRow("a held Enter") << "held Enter" << false;
    }
    void bannerKeys() {
        QFETCH(QString, key);
        QFETCH(bool, closes);
        AppState &state = kept(makeState(dir_.path()));
        drill::FrmHantei banner(state, 7, 3);
        banner.show();
        QVERIFY(QTest::qWaitForWindowActive(&banner));
        press(&banner, key);
        QCOMPARE(banner.isVisible(), !closes);
        if (closes) QCOMPARE(banner.result(), int(QDialog::Accepted)); // as a click closes it
    }

    void escClosesTheFigureViewer_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << "Esc" << true;
        QTest::newRow("Enter") << "Enter" << false;
    }
    void escClosesTheFigureViewer() {
        QFETCH(QString, key);
        QFETCH(bool, closes);
        AppState &state = kept(makeState(dir_.path()));
        state.PictureFolder = QStringLiteral("C") + core::kPictureFolderTail;
        state.PictureFileName = QStringLiteral("fig.png");
        state.PictureCaption = QStringLiteral("図");
        testsupport::DriveRoot drives;
        QVERIFY(testsupport::writePicture(drives.programFolder(QStringLiteral("c")) + QStringLiteral("/zuhan/fig.png"),
                                          QSize(120, 80), Qt::darkCyan));
        drill::showFigureViewer(state);
        QPointer<drill::FrmPicture> viewer = drill::openFigureViewer();
        QVERIFY(viewer);
        QVERIFY(QTest::qWaitForWindowActive(viewer));
        press(viewer, key);
        flushDeletes();
        QCOMPARE(viewer.isNull(), closes);
        QVERIFY(boxes_.shown.isEmpty());
    }

    void enterInTheStartNumberField_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: the run starts
        QTest::newRow("a number starts the run") << "3"
                                                 << "";
        QTest::newRow("no number keeps the dialog") << "abc"
                                                    << "数字を入力してください！！";
        QTest::newRow("too large keeps the dialog") << "6"
                                                    << "5以内の数字を入力してください！！";
    }
    void enterInTheStartNumberField() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        AppState &state = kept(makeState(dir_.path()));
        drill::FrmBango dialog(state);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.txtBango()->setText(typed);
        QTest::keyClick(dialog.txtBango(), Qt::Key_Return);
        const QList<drill::FrmMondai *> runs = openWindows<drill::FrmMondai>();
        if (message.isEmpty()) {
            QVERIFY(boxes_.shown.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(runs.size(), 1);
            QCOMPARE(runs[0]->runState().QuestionIndex[1], 3LL);
        } else {
            QCOMPARE(boxes_.shown.size(), 1); // once, not once for the field and again for OK
            QCOMPARE(boxes_.shown[0].text, message);
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.txtBango()->hasFocus());
            QVERIFY(runs.isEmpty());
        }
    }

    // Esc in the middle of a run of ten asks before the block's answers are thrown away; nothing answered,
    // or everything recorded, and it leaves at once.
    void escMidRun_data() {
        QTest::addColumn<int>("verdicts");   // questions judged by keys before Esc
        QTest::addColumn<bool>("goneOn");    // Enter pressed once more after the last verdict
        QTest::addColumn<QString>("answer"); // to the question: "Yes", "No", or "" when none is asked
        QTest::addColumn<int>("unrecorded");
        QTest::addColumn<bool>("closes");
        QTest::newRow("first question, nothing answered") << 0 << false << "" << 0 << true;
        QTest::newRow("one verdict on screen, いいえ stays") << 1 << false << "No" << 1 << false;
        QTest::newRow("one verdict on screen, はい leaves") << 1 << false << "Yes" << 1 << true;
        QTest::newRow("three answered, the fourth waiting") << 3 << true << "No" << 3 << false;
        QTest::newRow("the block of ten recorded") << 10 << false << "" << 0 << true;
        QTest::newRow("a new block begun after it") << 10 << true << "" << 0 << true;
        QTest::newRow("one answer in the new block") << 11 << false << "No" << 1 << false;
    }
    void escMidRun() {
        QFETCH(int, verdicts);
        QFETCH(bool, goneOn);
        QFETCH(QString, answer);
        QFETCH(int, unrecorded);
        QFETCH(bool, closes);
        AppState &state = kept(makeState(dir_.path()));
        QPointer<drill::FrmMondai> window = windowIn(state, QStringLiteral("answering"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        for (int i = 0; i < verdicts; ++i) {
            if (i > 0) press(window, QStringLiteral("Enter"));
            press(window, QStringLiteral("1"));
            press(window, QStringLiteral("Enter"));
        }
        if (goneOn) press(window, QStringLiteral("Enter"));
        QVERIFY(boxes_.shown.isEmpty());
        const std::int64_t historyBefore = state.QuestionHistory.count();
        if (!answer.isEmpty())
            boxes_.answers = {answer == QLatin1String("Yes") ? platform::MessageAnswer::Yes
                                                             : platform::MessageAnswer::No};

        press(window, QStringLiteral("Esc"));
        flushDeletes();
        QCOMPARE(boxes_.shown.size(), answer.isEmpty() ? 0 : 1);
        if (!answer.isEmpty()) {
            QCOMPARE(boxes_.shown[0].text,
                     QStringLiteral("このセットの解答%1問は記録されません。\nメニューに戻りますか？").arg(unrecorded));
            QCOMPARE(boxes_.shown[0].buttons, platform::MessageButtons::YesNo);
        }
        QCOMPARE(window.isNull(), closes);
        QCOMPARE(state.QuestionHistory.count(), historyBefore); // leaving records nothing, asked or not
        if (!closes) QVERIFY(window->isVisible());
    }

    // The real message box: Enter takes いいえ, so a hasty Enter after a stray Esc or on a clear keeps all.
    void enterOnAConfirmationKeepsEverything_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("Esc mid-run") << "question";
        QTest::newRow("解答履歴のクリア") << "cmdClear2";
        QTest::newRow("不出題問題のクリア") << "cmdClear1";
    }
    void enterOnAConfirmationKeepsEverything() {
        QFETCH(QString, where);
        platform::setMessageBoxes(nullptr);
        AppState &state = kept(makeState(dir_.path()));
        testsupport::addHistory(state, 1, "1", "1");
        QString asked;
        QString defaultButton;
        testsupport::AnswerDialogs<QMessageBox> enter([&](QMessageBox &box) {
            asked = box.text();
            defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        if (where == QLatin1String("question")) {
            QPointer<drill::FrmMondai> window = windowIn(state, QStringLiteral("judged"));
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            asked.clear();
            press(window, QStringLiteral("Esc"));
            QTRY_VERIFY(!asked.isEmpty());
            flushDeletes();
            QVERIFY(window && window->isVisible());
            QCOMPARE(asked, drill::leaveRunQuestion(1));
        } else {
            menu::FrmMenu menu(state);
            QPointer<options::FrmOption> window = options::openOptionsWindow(state, menu);
            QVERIFY(QTest::qWaitForWindowActive(window));
            auto *clear = window->findChild<QPushButton *>(where);
            clear->setFocus();
            press(window, QStringLiteral("Enter"));
            QTRY_VERIFY(!asked.isEmpty());
            QCOMPARE(state.QuestionHistory.count(), 1LL);
            QCOMPARE(state.QuestionHistory.record(1).Exclusion, core::ExclusionFlag::Excluded);
            window->close();
        }
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(defaultButton.contains(QStringLiteral("いいえ")) || defaultButton.contains(QStringLiteral("No")));
    }

    // Every other window: (window, focused control, key) → what happens.
    void keysOfTheOtherWindows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus"); // "" leaves it where the window puts it
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("after"); // what is open afterwards
        QTest::newRow("menu: Enter on 時系列成績グラフ") << "menu"
                                                         << "cmdGraph1"
                                                         << "Enter"
                                                         << "FrmGraph1";
        QTest::newRow("menu: Enter on オプション") << "menu"
                                                   << "cmdOption"
                                                   << "Return"
                                                   << "FrmOption";
        QTest::newRow("menu: Esc does not end velk") << "menu"
                                                     << ""
                                                     << "Esc"
                                                     << "FrmMenu";
        QTest::newRow("graph 1: Esc goes back") << "graph1"
                                                << ""
                                                << "Esc"
                                                << "FrmMenu";
        QTest::newRow("graph 1: Enter on 閉じる") << "graph1"
                                                  << "cmdClose"
                                                  << "Enter"
                                                  << "FrmMenu";
        QTest::newRow("graph 1: Enter on 記号の意味") << "graph1"
                                                      << "cmdKigo"
                                                      << "Enter"
                                                      << "FrmGraph1 FrmKigo";
        QTest::newRow("graph 1: a held Enter opens nothing") << "graph1"
                                                             << "cmdKigo"
                                                             << "held Enter"
                                                             << "FrmGraph1";
        QTest::newRow("graph 2: Esc goes back") << "graph2"
                                                << ""
                                                << "Esc"
                                                << "FrmMenu";
        QTest::newRow("graph 2: Enter on 記号の意味") << "graph2"
                                                      << "cmdKigo"
                                                      << "Return"
                                                      << "FrmGraph2 FrmKigo";
        QTest::newRow("legend: Esc closes it") << "legend"
                                               << ""
                                               << "Esc"
                                               << "FrmGraph1";
        QTest::newRow("legend: a digit does not") << "legend"
                                                  << ""
                                                  << "1"
                                                  << "FrmGraph1 FrmKigo";
        QTest::newRow("options: Esc goes back") << "options"
                                                << ""
                                                << "Esc"
                                                << "FrmMenu";
        QTest::newRow("options: Enter on スタート画面へ") << "options"
                                                          << "cmdClose"
                                                          << "Enter"
                                                          << "FrmMenu";
        QTest::newRow("options: Enter on a genre does not leave") << "options"
                                                                  << "chkGenre_3"
                                                                  << "Enter"
                                                                  << "FrmOption";
        QTest::newRow("menu: Enter on 学習記録") << "menu"
                                                 << "cmdRecord"
                                                 << "Enter"
                                                 << "FrmRecord";
        QTest::newRow("record: Esc goes back") << "record"
                                               << ""
                                               << "Esc"
                                               << "FrmMenu";
        QTest::newRow("record: Enter on 戻る") << "record"
                                               << "cmdBack"
                                               << "Return"
                                               << "FrmMenu";
        QTest::newRow("menu: Enter on 模擬試験") << "menu"
                                                 << "cmdMock"
                                                 << "Enter"
                                                 << "FrmMock";
        QTest::newRow("mock: Esc goes back") << "mock"
                                             << ""
                                             << "Esc"
                                             << "FrmMenu";
        QTest::newRow("mock: Enter on 戻る") << "mock"
                                             << "cmdBack"
                                             << "Return"
                                             << "FrmMenu";
    }
    void keysOfTheOtherWindows() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        QFETCH(QString, key);
        QFETCH(QString, after);
        AppState &state = kept(makeState(dir_.path()));
        auto *menu = new menu::FrmMenu(state);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        app::connectMenuRequests(*menu, state);
        menu->show();
        QWidget *shown = menu;
        if (window == QLatin1String("graph1") || window == QLatin1String("legend"))
            shown = graphs::openGraph1(state, *menu);
        else if (window == QLatin1String("graph2"))
            shown = graphs::openGraph2(state, *menu);
        else if (window == QLatin1String("options"))
            shown = options::openOptionsWindow(state, *menu);
        else if (window == QLatin1String("record"))
            shown = record::openRecordWindow(state, *menu);
        else if (window == QLatin1String("mock"))
            shown = mock::openMockWindow(state, *menu, app::mockLinks(state));
        if (window == QLatin1String("legend")) {
            static_cast<graphs::GraphWindow *>(shown)->cmdKigo()->click();
            shown = graphs::showLegend(state);
        }
        QVERIFY(QTest::qWaitForWindowActive(shown));
        if (!focus.isEmpty()) {
            auto *control = shown->findChild<QWidget *>(focus);
            QVERIFY(control);
            control->setFocus();
        }
        press(shown, key);
        flushDeletes();

        QStringList open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                open << QString::fromLatin1(w->metaObject()->className()).section(QLatin1String("::"), -1);
        open.sort();
        QStringList expected = after.split(QLatin1Char(' '));
        expected.sort();
        QCOMPARE(open, expected);
        QVERIFY(boxes_.shown.isEmpty());
    }

    // Whenever the menu comes back, the focus is on 問題スタート: Space starts a run and Ctrl+Z works; when
    // no run can start, the focus is on オプション and the start button's tooltip says why.
    void theMenuFocusesTheStartButton_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("genres");
        QTest::newRow("back from a graph") << "cmdGraph2" << true;
        QTest::newRow("back from the options") << "cmdOption" << true;
        QTest::newRow("back from a start-number run") << "Ctrl+Z" << true;
        QTest::newRow("no genre selected") << "cmdGraph1" << false;
    }
    void theMenuFocusesTheStartButton() {
        QFETCH(QString, from);
        QFETCH(bool, genres);
        AppState &state = kept(makeState(dir_.path()));
        if (!genres)
            for (int g = 1; g <= core::kGenreCount; ++g)
                state.GenreSelection[static_cast<size_t>(g)] = QStringLiteral("0");
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        if (from == QLatin1String("Ctrl+Z")) {
            testsupport::AnswerDialogs<drill::FrmBango> startAt3([](drill::FrmBango &dialog) {
                dialog.txtBango()->setText(QStringLiteral("3"));
                QTest::keyClick(dialog.txtBango(), Qt::Key_Return);
            });
            QTest::keyClick(menu.cmdStart(), Qt::Key_Z, Qt::ControlModifier);
        } else {
            auto *button = menu.findChild<QPushButton *>(from);
            button->setFocus();
            press(&menu, QStringLiteral("Space"));
        }
        QTRY_VERIFY(!menu.isVisible());
        QWidget *opened = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != &menu && w->isVisible()) opened = w;
        QVERIFY(opened && opened != &menu);
        opened->close();
        flushDeletes();
        QVERIFY(menu.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&menu));

        const QString expected = genres ? QStringLiteral("cmdStart") : QStringLiteral("cmdOption");
        QCOMPARE(menu.focusWidget()->objectName(), expected);
        QCOMPARE(menu.cmdStart()->isEnabled(), genres);
        QCOMPARE(menu.cmdStart()->toolTip().isEmpty(), genres);
        if (!genres) QVERIFY(menu.cmdStart()->toolTip().contains(QStringLiteral("オプション")));
    }

    // The figure opens from the keyboard: Z does what a click on the thumbnail does.
    void zOpensTheFigure_data() {
        QTest::addColumn<bool>("figure");
        QTest::newRow("a question with a figure") << true;
        QTest::newRow("a question without one") << false;
    }
    void zOpensTheFigure() {
        QFETCH(bool, figure);
        testsupport::DriveRoot drives;
        QVERIFY(testsupport::writePicture(drives.programFolder(QStringLiteral("c")) + QStringLiteral("/zuhan/fig.png"),
                                          QSize(120, 80), Qt::darkCyan));
        AppState state0 = makeState(dir_.path());
        if (figure)
            testsupport::editQuestion(state0, 1,
                                      [](core::QuestionRecord &q) { q.M_GAZO_FILE_NAME = QStringLiteral("fig.png"); });
        AppState &state = kept(std::move(state0));
        QPointer<drill::FrmMondai> window = windowIn(state, QStringLiteral("answering"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(window->label("imgMgazo")->toolTip().contains(QLatin1String("Z")));
        QTest::keyClick(window->focusWidget(), Qt::Key_Z);
        QCOMPARE(drill::openFigureViewer() != nullptr, figure);
        if (figure) QCOMPARE(drill::openFigureViewer()->windowTitle(), QStringLiteral("図"));
        QVERIFY(boxes_.shown.isEmpty());
        QCOMPARE(pressedChoices(window), QStringLiteral("000000"));
    }

    // In the options the frame goes round the focused control, not its group box, and Tab goes down the
    // window: from 年次別出題 to its own list.
    void theOptionsFocus() {
        AppState &state = kept(makeState(dir_.path()));
        menu::FrmMenu menu(state);
        QPointer<options::FrmOption> window = options::openOptionsWindow(state, menu);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *frame = window->findChild<QWidget *>(QStringLiteral("focusFrame"));
        QVERIFY(frame);
        for (const char *name : {"optGenre_0", "chkGenre_2", "chkGenre_7", "optSeikai_1", "cmdClear1"}) {
            auto *control = window->findChild<QWidget *>(QLatin1String(name));
            control->setFocus();
            QTRY_VERIFY(frame->isVisible());
            const QRect box(control->mapTo(window, QPoint(0, 0)), control->size());
            QVERIFY2(frame->geometry().contains(box), name);
            QVERIFY2(frame->geometry().width() < box.width() + 20, name); // round the control, no more
        }
        window->optGenre[1]->click();
        window->optGenre[1]->setFocus();
        QTest::keyClick(window->optGenre[1], Qt::Key_Tab);
        QVERIFY(window->findChild<QComboBox *>(QStringLiteral("cmdNenji"))->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget()->objectName() == QLatin1String("cmdNenji"));
        window->close();
    }

    // The answer box of Ctrl+A is the real message box here: Esc closes it, and the question stays open.
    void escClosesTheAnswerBox() {
        platform::setMessageBoxes(nullptr);
        AppState &state = kept(makeState(dir_.path()));
        QPointer<drill::FrmMondai> window = windowIn(state, QStringLiteral("answering"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QString shownText;
        testsupport::AnswerDialogs<QMessageBox> esc([&](QMessageBox &box) {
            shownText = box.text();
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        window->button("cmdHantei")->setFocus();
        QTest::keyClick(window->button("cmdHantei"), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(shownText, QStringLiteral("2"));
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(window->isVisible());
        QCOMPARE(showingButton(window), QStringLiteral("cmdHantei"));
    }
};

QTEST_MAIN(TestKeys)
#include "test_keys.moc"
