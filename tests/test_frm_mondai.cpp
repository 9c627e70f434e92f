// The question window offscreen: runs clicked through from the menu, review, the hidden key, figures.
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/flag_file.h"
#include "core/history_file.h"
#include "core/memo_file.h"
#include "core/study_settings.h"
#include "drill/frm_hantei.h"
#include "drill/frm_mondai.h"
#include "drill/frm_picture.h"
#include "drill/question_keys.h"
#include "drill/run_plans.h"
#include "menu/frm_menu.h"
#include "notes/frm_memo.h"
#include "platform/browser.h"
#include "platform/desktop_browser.h"
#include "platform/japanese_ui.h"
#include "platform/random_source.h"
#include "platform/scripted_message_boxes.h"
#include "tests/test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

using core::AppState;
using testsupport::fileLines;
using testsupport::flushDeletes;

namespace {

// Closes every judgment banner as soon as it is up, by a click, and remembers what it showed.
class BannerWatcher {
public:
    // One entry is appended per banner, in the order the banners appear, so comparing the whole
    // list catches a banner that came early, twice or not at all.
    QStringList shown; // objectName of the one visible banner, or "several"
    // Kept in step with shown: the same index holds the shownElement() reading of the same banner.
    QList<int> elements;

private:
    // The handler captures this, so a watcher must stay where it was built and not be copied or
    // moved. Tests declare it before the run starts, so it is already answering when the last
    // verdict raises the banner.
    testsupport::AnswerDialogs<drill::FrmHantei> answer_{
        [this](drill::FrmHantei &banner) {
            // Each label is checked with isVisibleTo(&banner), which looks only at its place under
            // the banner, so the count does not depend on whether the banner window has been
            // painted yet.
            QStringList visible;
            for (QLabel *label : banner.imgHantei)
                if (label->isVisibleTo(&banner)) visible.append(label->objectName());
            // No visible image and more than one visible image are both folded into "several", so
            // a comparison against one objectName fails in either case.
            shown.append(visible.size() == 1 ? visible.first() : QStringLiteral("several"));
            elements.append(banner.shownElement());
            // The banner closes on a click inside it. The placement test clicks near its far
            // corner, and this handler clicks near the near one.
            QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(20, 20));
        },
        testsupport::AnswerDialogs<drill::FrmHantei>::EveryOne};
};

// Calls back when a judgment banner is shown, before it is painted.
class BannerOnShow : public QObject {
public:
    // The filter is installed on the whole application, so it sees the Show event of a banner
    // whatever widget created it.
    explicit BannerOnShow(std::function<void(drill::FrmHantei *)> onShow) : onShow_(std::move(onShow)) {
        qApp->installEventFilter(this);
    }
    // Removing the filter in the destructor ties the hook to the object's scope, so a later test
    // is never called back through a lambda whose captures are gone.
    ~BannerOnShow() override { qApp->removeEventFilter(this); }

protected:
    // Returns false in every case, so the Show event is still delivered and the banner appears as
    // usual; the callback only observes it. A Show event comes before the first paint, which lets
    // the save-timing test look at the history file before anything is drawn.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show)
            if (auto *banner = qobject_cast<drill::FrmHantei *>(watched)) onShow_(banner);
        return false;
    }

private:
    std::function<void(drill::FrmHantei *)> onShow_;
};

// Genres 100 and 840 by turns; one correct choice, two on every third question.
AppState makeState(const QString &folder, int questions, const QString &selectMode, const QString &excludeCorrect) {
    // stateIn binds the state to the given folder; the fields below are then set so every test
    // starts from the same bank and settings.
    AppState state = testsupport::stateIn(folder);
    state.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    // The second and fourth entries come from the arguments (selection mode and exclude-correct);
    // the other four stay the same in every test.
    state.Settings = {QString(),      selectMode,          QStringLiteral("0"),
                      excludeCorrect, QStringLiteral("0"), QStringLiteral("*")};
    // These two values are the rectangle the judgment banner centres on;
    // judgmentBannerPlacementAndClick works out its expected pixel position from them.
    state.WindowTop = 1500;
    state.WindowLeft = 1800;
    testsupport::fillBank(state, questions, [](int i) {
        // The key is i % 5 + 1, so question 1 has 2, question 2 has 3 and question 5 has 1.
        QString seikai = QString::number(i % 5 + 1);
        // Every multiple of three gets a second correct choice: question 3 gets 4 and (3 + 2) % 5
        // + 1 = 1, written "4|1"; question 6 gets 2 and 4.
        if (i % 3 == 0) seikai += QLatin1Char('|') + QString::number((i + 2) % 5 + 1);
        // Odd-numbered questions fall in genre 100 and even-numbered ones in 840. The explanation
        // holds a † that the window shows as a paragraph break, as the review test checks.
        return testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回（1996年）午前"),
                                     i % 2 ? QStringLiteral("100") : QStringLiteral("840"),
                                     QStringLiteral("問%1の本文。").arg(i),
                                     QStringLiteral("問%1の解説。†第二段落。").arg(i), seikai);
    });
    return state;
}

// A start-number run opened straight on question `number`.
drill::FrmMondai *openOn(AppState &state, std::int64_t number) {
    // startNumberPlan reads StartNumber from the state, so the number has to be stored before the
    // plan is built.
    state.StartNumber = number;
    return drill::openQuestionWindow(state, drill::startNumberPlan(state), nullptr);
}

// QList::value(0) returns a null pointer when no question window is open, which lets
// noQuestionKeepsTheMenu assert that none was opened.
drill::FrmMondai *questionWindow() {
    return testsupport::openWindows<drill::FrmMondai>().value(0);
}

QPushButton *button(drill::FrmMondai *window, const char *name) {
    return window->button(name);
}

// The named widget has to exist under the window. isVisibleTo(window) answers from the widget's
// own flags relative to the window, so the result is the same whether or not the window itself is
// on screen.
bool shown(drill::FrmMondai *window, const char *name) {
    return window->findChild<QWidget *>(QLatin1String(name))->isVisibleTo(window);
}

QString questionText(drill::FrmMondai *window) {
    return window->textField("txtMONDAI")->toPlainText();
}

// Marks the correct choices (or the first wrong one) by clicking and presses "判定".
void answerOnScreen(drill::FrmMondai *window, bool correctly) {
    // The hidden key holds "1" at each correct choice. A correct answer clicks every such choice;
    // a wrong one clicks only the first choice whose entry is not "1" and stops there. For
    // question 1, whose key is 2, a correct answer clicks choice 2 and a wrong one clicks choice
    // 1.
    const auto seikai = window->hiddenFields().txtSeikai;
    for (int i = 0; i < drill::kChoiceCount; ++i) {
        if ((seikai[i] == QLatin1String("1")) == correctly) {
            QTest::mouseClick(window->cmdSelect[i], Qt::LeftButton);
            if (!correctly) break;
        }
    }
    // 判定 is pressed whatever was clicked, so the verdict always comes from the marks made just
    // above.
    QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
}

// Captions come in button order, so index 2 is the third question of the block. An empty caption
// means that question has no verdict yet, ○ a right answer and × a wrong one.
QStringList runButtons(drill::FrmMondai *window) {
    QStringList captions;
    for (auto *b : window->cmdRireki) captions.append(b->text());
    return captions;
}

} // namespace

// Each private slot is a test case. init and cleanup run around every one, so each test starts
// with an empty folder, empty scripts and the recording fakes installed.
class TestFrmMondai : public QObject {
    Q_OBJECT

private:
    // One temporary folder is shared by all the tests; init deletes its files between tests
    // instead of making a new folder.
    QTemporaryDir dir_;
    // Tests queue the values that the run's random draws return. In the by-genre test, ten values
    // of 0.0 make each draw take the first candidate.
    testsupport::ScriptedRandom random_;
    // Receives the message boxes the window raises; tests read each box's text and title from
    // shown.
    platform::ScriptedMessageBoxes boxes_;
    // Collects the URLs that the help button asks to open.
    testsupport::RecordingBrowser browser_;
    // The windows a test leaves open are closed in cleanup(), after the test has returned: the state they
    // refer to lives here, not on the test's stack.
    AppState state_;
    // Assigning over state_ drops the previous test's state. That works only because cleanup has
    // already closed and deleted every window that referred to it.
    AppState &kept(AppState state) { return state_ = std::move(state); }

private slots:
    void init() {
        // Only files are removed, not subfolders; the scripted values and records are also
        // emptied, so nothing carries over from the test before.
        for (const QString &name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(dir_.filePath(name));
        random_.values.clear();
        boxes_.shown.clear();
        browser_.opened.clear();
        // Once these are installed, the run's draws, message boxes and browser requests all go
        // through the recording objects above.
        platform::setRandomSource(&random_);
        platform::setMessageBoxes(&boxes_);
        platform::setBrowserLauncher(&browser_);
    }
    void cleanup() {
        // Windows a test left open are closed here, after the test has returned and its local
        // objects are gone.
        for (QWidget *widget : QApplication::topLevelWidgets()) widget->close();
        // Deferred deletes are flushed before the fakes are unset, so no window is still being
        // torn down once they are gone.
        flushDeletes();
        platform::setRandomSource(nullptr);
        platform::setMessageBoxes(nullptr);
        platform::setBrowserLauncher(nullptr);
    }

    void byGenreRunFromMenuToBannerAndBack() {
        // Exclude-correct is on in this run, which is why the menu's question count falls once the
        // run is over.
        AppState &state = kept(makeState(dir_.path(), 12, QStringLiteral("0"), QStringLiteral("1")));
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        // Before any run, all twelve questions are counted.
        QCOMPARE(menu.findChild<QLabel *>(QStringLiteral("lblMondai"))->text(), QStringLiteral("12問"));
        // Ten draws of the first candidate, then the fourth banner of the band.
        for (int i = 0; i < 10; ++i) random_.values.append(0.0);
        random_.values.append(0.8);
        BannerWatcher banners;

        // The start button both hides the menu and opens the question window; both are checked
        // before any answer is given.
        QTest::mouseClick(menu.cmdStart(), Qt::LeftButton);
        QPointer<drill::FrmMondai> window = questionWindow();
        QVERIFY(window);
        QVERIFY(menu.isHidden());
        QCOMPARE(window->windowTitle(), state.TitleText);
        QCOMPARE(window->focusWidget(), window->cmdSelect[0]);
        // Before 判定 only imgHantei is visible, and neither verdict image is.
        QVERIFY(shown(window, "imgHantei") && !shown(window, "imgHantei0") && !shown(window, "imgHantei1"));
        QCOMPARE(window->label("lblScore")->text(), QString());
        QCOMPARE(runButtons(window), QStringList(10, QString()));
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.1] 第42回（1996年）午前\n問1の本文。\n①甲")));

        // Questions 3 and 7 are answered wrongly. That gives 8 right and 2 wrong, the score "8 /
        // 2" and a × on the third run button.
        for (int p = 1; p <= 10; ++p) {
            answerOnScreen(window, p != 3 && p != 7);
            QCOMPARE(shown(window, "imgHantei1"), p != 3 && p != 7);
            // Up to the ninth verdict the window offers only cmdNext and no banner has appeared,
            // so the banner checked afterwards belongs to the end of the run.
            if (p < 10) {
                QVERIFY(shown(window, "cmdNext") && !shown(window, "cmdHantei") && !shown(window, "cmdBack"));
                QVERIFY(banners.shown.isEmpty());
                QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
                // With every draw at 0.0 the run takes the questions in bank order, so position p
                // + 1 holds question p + 1.
                QCOMPARE(window->runState().QuestionIndex[static_cast<size_t>(p + 1)], p + 1);
            }
        }
        QCOMPARE(banners.shown, QStringList{QStringLiteral("imgHantei_19")}); // 8 of 10: band 5, pick 4
        QVERIFY(shown(window, "cmdBack") && !shown(window, "cmdNext") && !shown(window, "cmdHantei"));
        QCOMPARE(window->label("lblScore")->text(), QStringLiteral("8 / 2"));
        QCOMPARE(runButtons(window)[2], QStringLiteral("×"));
        // The history and the rireki file each hold ten records after the run ends;
        // leavingEarlyWritesNothing checks that a run left early writes neither.
        QCOMPARE(state.QuestionHistory.count(), 10LL);
        QCOMPARE(fileLines(dir_.filePath(QStringLiteral("rireki"))), 10);

        QTest::mouseClick(button(window, "cmdBack"), Qt::LeftButton);
        flushDeletes();
        QVERIFY(!window);
        QVERIFY(menu.isVisible());
        // Twelve less the eight answered correctly leaves four, since exclude-correct is on.
        QCOMPARE(menu.findChild<QLabel *>(QStringLiteral("lblMondai"))->text(), QStringLiteral("4問"));
    }

    void byExaminationAcrossBlockBoundary() {
        // Selection mode "1" with exclude-correct off; no random values are queued for this run.
        AppState &state = kept(makeState(dir_.path(), 15, QStringLiteral("1"), QStringLiteral("0")));
        BannerWatcher banners;
        QPointer<drill::FrmMondai> window = drill::openQuestionWindow(state, drill::selectionPlan(state), nullptr);
        QVERIFY(window);
        for (int p = 1; p <= 10; ++p) {
            if (p > 1) QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
            answerOnScreen(window, true);
        }
        // In this mode the tenth verdict closes a block, not the run: there is no banner, and
        // cmdNext is still offered.
        QVERIFY(banners.shown.isEmpty());
        QVERIFY(shown(window, "cmdNext"));
        QCOMPARE(runButtons(window), QStringList(10, QStringLiteral("○")));
        QCOMPARE(state.QuestionHistory.count(), 10LL);

        // The finished block can still be reviewed.
        QTest::mouseClick(window->cmdRireki[0], Qt::LeftButton);
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.1] ")));

        // Moving on from a finished block clears the ten run buttons and goes on with question 11.
        // The score keeps counting from the first block.
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        QCOMPARE(runButtons(window), QStringList(10, QString()));
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.11] ")));
        QCOMPARE(window->label("lblScore")->text(), QStringLiteral("10 / 0"));
        // Question 15 is answered wrongly, so the run ends at 14 right and 1 wrong.
        for (int p = 11; p <= 15; ++p) {
            if (p > 11) QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
            answerOnScreen(window, p != 15);
        }
        // The end of the bank ends the run: one banner for the whole run, the block padded.
        QCOMPARE(banners.elements, QList<int>{20}); // 14 of 15
        QVERIFY(shown(window, "cmdBack"));
        // Fifteen questions were answered, and the history is padded to twenty, a whole second
        // block. Record 16 is checked to be padding, marked NotReached.
        QCOMPARE(state.QuestionHistory.count(), 20LL);
        QCOMPARE(state.QuestionHistory.record(15).QuestionId, QStringLiteral("4200015"));
        QCOMPARE(state.QuestionHistory.record(16).Result, core::AnswerResult::NotReached);
    }

    void reviewShowsMarksAndVerdictAndChangesNothing() {
        AppState &state = kept(makeState(dir_.path(), 12, QStringLiteral("0"), QStringLiteral("0")));
        QPointer<drill::FrmMondai> window = drill::openQuestionWindow(state, drill::selectionPlan(state), nullptr);
        QVERIFY(window);
        QTest::mouseClick(window->cmdRireki[0], Qt::LeftButton); // nothing to review yet
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.1] ")));

        // Question 3 has the answer 4 and 1; marking only 1 is wrong under the exact rule.
        answerOnScreen(window, true);
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        answerOnScreen(window, true);
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        QTest::mouseClick(window->cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
        // Question 3's verdict is wrong, and the run stays on it with cmdNext offered; this is the
        // state that review must not disturb.
        QVERIFY(shown(window, "imgHantei0"));

        // The run state, button captions and score are copied before the review; they are what
        // "changes nothing" is measured against.
        const drill::RunState before = window->runState();
        const QStringList buttonsBefore = runButtons(window);
        const QString scoreBefore = window->label("lblScore")->text();

        QTest::mouseClick(window->cmdRireki[0], Qt::LeftButton);
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.1] ")));
        // The explanation starts with the question number and its key, and the † of the bank text
        // becomes a line break.
        QCOMPARE(window->textField("txtKAISETSU")->toPlainText(), QStringLiteral("[NO.1] 2\n問1の解説。\n第二段落。"));
        // In review, brackets show what was marked: question 1 was answered with 2, so 【２】 is
        // bracketed and １ is plain.
        QCOMPARE(window->cmdSelect[1]->text(), QStringLiteral("【２】"));
        QCOMPARE(window->cmdSelect[0]->text(), QStringLiteral("１"));
        QVERIFY(shown(window, "imgHantei1") && !shown(window, "imgHantei0"));
        QVERIFY(!button(window, "cmdKgazo")->isEnabled());

        QTest::mouseClick(window->cmdRireki[2], Qt::LeftButton);
        // For question 3 the marked choice 1 is bracketed, while choice 4, which is part of the
        // key, stays plain: brackets show the user's marks, not the key.
        QCOMPARE(window->cmdSelect[0]->text(), QStringLiteral("【１】"));
        QCOMPARE(window->cmdSelect[3]->text(), QStringLiteral("４"));
        QVERIFY(shown(window, "imgHantei0"));

        // Choices do not react in a review, and nothing of the run has changed.
        QTest::mouseClick(window->cmdSelect[4], Qt::LeftButton);
        QCOMPARE(window->cmdSelect[4]->text(), QStringLiteral("５"));
        QCOMPARE(window->runState().Position, before.Position);
        QCOMPARE(window->runState().Results, before.Results);
        QCOMPARE(window->runState().Marks, before.Marks);
        QCOMPARE(runButtons(window), buttonsBefore);
        QCOMPARE(window->label("lblScore")->text(), scoreBefore);
        QVERIFY(shown(window, "cmdNext"));

        // cmdNext after a review leads to the next unanswered question, number 4, not to the one
        // after the question reviewed.
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.4] ")));
        QCOMPARE(window->runState().Position, 4LL);
        // While a question waits for its verdict the run buttons do nothing.
        QTest::mouseClick(window->cmdRireki[0], Qt::LeftButton);
        QVERIFY(questionText(window).startsWith(QStringLiteral("[NO.4] ")));
    }

    // Ctrl+A is tried with two different buttons focused; only the judge button should raise a
    // message.
    void ctrlAOnTheJudgeButton_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("messages");
        QTest::newRow("judge button") << "cmdHantei" << 1;
        QTest::newRow("menu button") << "cmdMenu" << 0;
    }
    void ctrlAOnTheJudgeButton() {
        QFETCH(QString, focused);
        QFETCH(int, messages);
        AppState &state = kept(makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0")));
        // Two edits give question 3 the key 1 and 3, which the message then lists as "1, 3".
        testsupport::editQuestion(state, 3, [&](core::QuestionRecord &q) { q.SEIKAI[1] = QStringLiteral("1"); });
        testsupport::editQuestion(state, 3, [&](core::QuestionRecord &q) { q.SEIKAI[2] = QStringLiteral("3"); });
        QPointer<drill::FrmMondai> window = openOn(state, 3);
        QVERIFY(window);
        // The key goes to the button named by the row, not to the window, so the row decides which
        // control has the key press.
        QTest::keyClick(button(window, focused.toLatin1().constData()), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(boxes_.shown.size(), messages);
        if (messages) {
            QCOMPARE(boxes_.shown[0].text, QStringLiteral("1, 3"));
            QCOMPARE(boxes_.shown[0].title, QStringLiteral("メッセージ"));
        }
        // The message leaves the question unjudged, with 判定 still offered.
        QVERIFY(shown(window, "cmdHantei"));
    }

    // Room is kept for the buttons that velk's additions show after 判定, and keys for them: no control of
    // the form stands in that room, no two actions share a key, and a kept key does nothing yet.
    void roomAndKeysKeptForAdditions() {
        // A start-number run opened on question 1, whose key is 2.
        AppState &state = kept(makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0")));
        QPointer<drill::FrmMondai> window = openOn(state, 1);
        QVERIFY(window);
        // velk's own buttons shown after 判定 stand in the room, in the parts given to them; the form's never.
        QPushButton *unsure = button(window, "cmdUnsure");
        QVERIFY(unsure);
        QCOMPARE(unsure->geometry(), drill::kUnsureButtonGeometry);
        QVERIFY(drill::kRoomAlongTop.contains(unsure->geometry()));
        QVERIFY(unsure->geometry().right() < drill::kNoteButton.left());
        QVERIFY(unsure->text().contains(QLatin1Char('U')));
        QVERIFY(!shown(window, "cmdUnsure"));
        const std::map<QString, QRect> additions{{QStringLiteral("cmdUnsure"), drill::kUnsureButtonGeometry},
                                                 {QStringLiteral("cmdNote"), drill::kNoteButton}};
        // Every direct child except the two listed additions is checked against both rooms, and a
        // failure names the control that overlaps.
        for (const QRect &room : {drill::kRoomUnderThumbnail, drill::kRoomAlongTop}) {
            QVERIFY(window->rect().contains(room));
            for (const QWidget *control : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (!additions.contains(control->objectName()))
                    QVERIFY2(!control->geometry().intersects(room), qPrintable(control->objectName()));
        }
        // Each addition must sit exactly where its constant says, inside one of the rooms, and
        // stay hidden until 判定.
        for (const auto &[name, place] : additions) {
            const QWidget *addition = button(window, name.toLatin1().constData());
            QVERIFY2(addition && addition->geometry() == place, qPrintable(name));
            QVERIFY(drill::kRoomAlongTop.contains(place) || drill::kRoomUnderThumbnail.contains(place));
            QVERIFY2(!addition->isVisible(), qPrintable(name)); // only after 判定
        }
        // メモ keeps to the right part of the room along the top: the left part is another addition's.
        QVERIFY(drill::kNoteButton.left() >= 250 && drill::kNoteButton.right() < 371);
        // Before 判定 the key of a button not shown does nothing.
        QTest::keyClick(window, Qt::Key_M);
        QVERIFY(testsupport::openWindows<notes::FrmMemo>().isEmpty());

        const auto keys = drill::questionKeys();
        // Every pair of entries is compared once; two entries may use the same key only with
        // different modifiers.
        for (size_t i = 0; i < keys.size(); ++i)
            for (size_t j = i + 1; j < keys.size(); ++j)
                QVERIFY(keys[i].key != keys[j].key || keys[i].modifiers != keys[j].modifiers);

        QTest::mouseClick(window->cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
        QVERIFY(shown(window, "cmdNext"));
        const QString explanation = window->textField("txtKAISETSU")->toPlainText();
        // Each key marked kept is pressed after the verdict. The window must stay on cmdNext with
        // the same explanation, raise no message and write no history.
        for (const auto &entry : keys) {
            if (!entry.kept) continue;
            QTest::keyClick(window, entry.key, entry.modifiers);
            QVERIFY(shown(window, "cmdNext"));
            QCOMPARE(window->textField("txtKAISETSU")->toPlainText(), explanation);
        }
        QCOMPARE(boxes_.shown.size(), 0);
        QCOMPARE(state.QuestionHistory.count(), 0);

        // U marks the verdict just given 迷った, and a second U takes it back; the next question hides it.
        QVERIFY(shown(window, "cmdUnsure"));
        // The single verdict so far added one answer-log entry; U changes that entry instead of
        // adding another.
        QCOMPARE(state.AnswerLog.entries().size(), size_t(1));
        QTest::keyClick(window, Qt::Key_U);
        QVERIFY(unsure->isChecked());
        QVERIFY(state.AnswerLog.entries().back().unsure);
        QTest::mouseClick(unsure, Qt::LeftButton);
        QVERIFY(!unsure->isChecked());
        QVERIFY(!state.AnswerLog.entries().back().unsure);
        // U is pressed again before moving on, so the verdict stays marked unsure; the key press
        // after cmdNext must leave it that way.
        QTest::keyClick(window, Qt::Key_U);
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        QVERIFY(!shown(window, "cmdUnsure"));
        QTest::keyClick(window, Qt::Key_U); // before 判定: nothing to amend
        QCOMPARE(state.AnswerLog.entries().size(), size_t(1));
        QVERIFY(state.AnswerLog.entries().back().unsure);
    }

    // 文字の大きさ: Ctrl++ and Ctrl+− in steps of 10 % within 80–200 %, kept across a restart; at 100 % the
    // window is exactly as it always was.
    void textSizeIsKeptAcrossARestart() {
        // Every control's font and place, to compare a window with the one that never changed its text.
        const auto looks = [](QWidget *window) {
            QStringList seen;
            // Only the name, font, x position and width of each control are recorded, so the final
            // comparison covers fonts and horizontal layout.
            for (const QWidget *control : window->findChildren<QWidget *>())
                seen << QStringLiteral("%1 %2 %3 %4")
                            .arg(control->objectName(), control->font().toString())
                            .arg(control->geometry().x())
                            .arg(control->geometry().width());
            return seen;
        };
        // Holds the window's looks at 100 %, taken before any size key is pressed.
        QStringList untouched;
        {
            AppState &state = kept(makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0")));
            QPointer<drill::FrmMondai> window = openOn(state, 1);
            untouched = looks(window);
            QCOMPARE(window->textField("txtMONDAI")->font(), platform::formFont(platform::kGothicFont, 12));
            // Three steps up and one step down leave 100 + 30 − 10 = 120 %, so both text fields
            // grow to 12 × 1.2 = 14.4 pt.
            for (int i = 0; i < 3; ++i) QTest::keyClick(window, Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(core::textPercent(state.Preferences), 120);
            QCOMPARE(window->textField("txtMONDAI")->font().pointSizeF(), 12 * 1.2);
            QCOMPARE(window->textField("txtKAISETSU")->font().pointSizeF(), 12 * 1.2);
            // Nothing else grows: the buttons and captions keep the form's fonts.
            QCOMPARE(window->cmdSelect[0]->font(), platform::formFont(platform::kGothicFont, 11.25, true));
            // Ctrl+= is also a step up. Twenty steps go well past the ceiling and stop at
            // kMaximumTextPercent.
            for (int i = 0; i < 20; ++i) QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
            QCOMPARE(core::textPercent(state.Preferences), core::kMaximumTextPercent);
            // Long text scrolls in its field rather than being cut off.
            window->textField("txtMONDAI")->setPlainText(QString(QStringLiteral("長い問題文。")).repeated(200));
            QVERIFY(window->textField("txtMONDAI")->verticalScrollBar()->maximum() > 0);
            // One step down from the ceiling leaves 190 %, the value the restart must read back.
            QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
            // An empty result from saveFiles is taken as success, so the percentage is on disk
            // before the window closes.
            QVERIFY(core::saveFiles(state).isEmpty());
            // The window is closed and deleted inside this scope, so that state_ can be replaced
            // below while no window still refers to it.
            window->close();
            flushDeletes();
        }
        // A fresh state reads only what was saved in the folder, as the next start of the program
        // would.
        AppState next = testsupport::stateIn(dir_.path());
        core::readCandidateFiles(next);
        QCOMPARE(core::textPercent(next.Preferences), 190);
        state_ = makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0"));
        state_.Preferences = next.Preferences;
        QPointer<drill::FrmMondai> window = openOn(state_, 1);
        // 12 × 1.9 = 22.8 pt.
        QCOMPARE(window->textField("txtMONDAI")->font().pointSizeF(), 12 * 1.9);
        // Ctrl+0 goes straight back to 100 %. The layout then matches the untouched window, and
        // the preference entry is removed instead of being stored as 100.
        QTest::keyClick(window, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(core::textPercent(state_.Preferences), 100);
        QCOMPARE(looks(window), untouched);
        QVERIFY(!state_.Preferences.values().contains(QStringLiteral("text.percent")));
    }

    // 正解に印をつける: after 判定 the key shows ○ and a wrong choice ×, in colours apart in lightness; off, the
    // buttons are as they always were. The next question starts plain.
    void answerMarksAfterJudging_data() {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void answerMarksAfterJudging() {
        QFETCH(bool, on);
        AppState &state = kept(makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0")));
        core::setMarkAnswersAfterJudging(state.Preferences, on);
        QPointer<drill::FrmMondai> window = openOn(state, 1); // the key is ２
        // Choices 1 and 3 are marked against the key 2, so the verdict is wrong and both marked
        // choices count as wrong choices.
        QTest::mouseClick(window->cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(window->cmdSelect[2], Qt::LeftButton);
        QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
        const QStringList captions{window->cmdSelect[0]->text(), window->cmdSelect[1]->text(),
                                   window->cmdSelect[2]->text(), window->cmdSelect[3]->text()};
        if (on) {
            QCOMPARE(captions, (QStringList{QStringLiteral("×【１】"), QStringLiteral("○２"), QStringLiteral("×【３】"),
                                            QStringLiteral("４")}));
            // qGray gives a lightness from 0 to 255, so the thresholds below require the key and a
            // wrong choice to differ in lightness, not only in hue.
            const auto grey = [&](int i) {
                return qGray(window->cmdSelect[i]->palette().color(QPalette::Button).rgb());
            };
            const auto text = [&](int i) {
                return qGray(window->cmdSelect[i]->palette().color(QPalette::ButtonText).rgb());
            };
            // In grey the key is dark with light text, a wrong choice light with dark text.
            QVERIFY(grey(1) < 100 && text(1) > 200);
            QVERIFY(grey(0) > 150 && text(0) < 60);
        } else {
            QCOMPARE(captions, (QStringList{QStringLiteral("【１】"), QStringLiteral("２"), QStringLiteral("【３】"),
                                            QStringLiteral("４")}));
        }
        // Question 2 starts plain whatever the setting: its choice 2 has no sign, no bracket and
        // the window's own button colour.
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        QCOMPARE(window->cmdSelect[1]->text(), QStringLiteral("２"));
        QCOMPARE(window->cmdSelect[1]->palette().color(QPalette::Button), window->palette().color(QPalette::Button));
    }

    // After 判定, M opens the note editor on the question shown: the run's keys type into the note, Esc
    // closes the editor and not the run, and the note is in the file at once.
    void noteWrittenAfterTheVerdict() {
        AppState &state = kept(makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0")));
        // Question 2 has the key 3, so marking choice 1 gives a wrong verdict; any verdict is
        // enough to offer the note button.
        QPointer<drill::FrmMondai> window = openOn(state, 2);
        QVERIFY(window);
        QTest::mouseClick(window->cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
        QVERIFY(shown(window, "cmdNote"));
        const QString id = window->hiddenFields().txtMONDAI_ID;
        QString heading;
        // The hook drives the editor while it is open. Return and the letter M must land in the
        // text, and Esc must end only the editor.
        testsupport::AnswerDialogs<notes::FrmMemo> typing([&](notes::FrmMemo &editor) {
            heading = editor.lblQuestion->text();
            QTest::keyClicks(editor.txtMemo, QStringLiteral("1F0Z"));
            QTest::keyClick(editor.txtMemo, Qt::Key_Return);
            QTest::keyClicks(editor.txtMemo, QStringLiteral("M"));
            QTest::keyClick(editor.txtMemo, Qt::Key_Escape);
        });
        QTest::keyClick(window, Qt::Key_M);
        // The editor's heading names the question the window is showing.
        QVERIFY(heading.startsWith(QStringLiteral("問題 ") + id));
        QVERIFY(window->isVisible());
        QVERIFY(shown(window, "cmdNext"));
        // Writing a note leaves the question's flag off.
        QVERIFY(!core::isFlagged(state, id));
        // The note keeps its line break in memory. The file stores the id, a tab, then the text
        // with the break written as backslash-n, and ends the line with a newline.
        QCOMPARE(core::noteOf(state, id), QStringLiteral("1F0Z\nM"));
        QCOMPARE(testsupport::readAll(state.filePath(state.NoteFileName)), id.toUtf8() + "\t1F0Z\\nM\n");
        QCOMPARE(boxes_.shown.size(), 0);
    }

    void judgingWithoutAMarkAsksForOne() {
        AppState &state = kept(makeState(dir_.path(), 3, QStringLiteral("0"), QStringLiteral("0")));
        QPointer<drill::FrmMondai> window = drill::openQuestionWindow(state, drill::selectionPlan(state), nullptr);
        // Clicking the same choice twice takes its mark back off, so 判定 finds nothing marked.
        QTest::mouseClick(window->cmdSelect[2], Qt::LeftButton);
        QTest::mouseClick(window->cmdSelect[2], Qt::LeftButton);
        QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
        QCOMPARE(boxes_.shown.size(), 1);
        QCOMPARE(boxes_.shown[0].text, QStringLiteral("答えを選択してください。"));
        QVERIFY(shown(window, "cmdHantei"));
        // No verdict was counted, neither right nor wrong.
        QCOMPARE(window->runState().RunCorrectCount + window->runState().RunWrongCount, 0LL);
    }

    void leavingEarlyWritesNothing() {
        AppState &state = kept(makeState(dir_.path(), 12, QStringLiteral("0"), QStringLiteral("0")));
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        QTest::mouseClick(menu.cmdStart(), Qt::LeftButton);
        QPointer<drill::FrmMondai> window = questionWindow();
        QVERIFY(window);
        // Seven of the ten verdicts are given before the window is left.
        for (int p = 1; p <= 7; ++p) {
            if (p > 1) QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
            answerOnScreen(window, true);
        }
        // The window is moved first, so the test can see that the menu comes back where the window
        // was left.
        window->move(window->pos() + QPoint(30, 20));
        const QPoint moved = window->frameGeometry().topLeft();
        window->close(); // the title bar's close box
        flushDeletes();
        // Closing in the middle of a run drops the partial run: the history is empty and no rireki
        // file is created.
        QVERIFY(!window);
        QVERIFY(menu.isVisible());
        QCOMPARE(menu.frameGeometry().topLeft(), moved);
        QCOMPARE(state.QuestionHistory.count(), 0LL);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("rireki"))));
    }

    // The banner is painted first; the run is saved right after, while the banner is still open, and a
    // save that fails is reported once the banner has closed.
    void tenthVerdictSavesOnceTheBannerIsOnScreen_data() {
        QTest::addColumn<QString>("folder");
        QTest::newRow("saved") << QString();
        QTest::newRow("folder missing") << QStringLiteral("missing/folder");
    }
    void tenthVerdictSavesOnceTheBannerIsOnScreen() {
        QFETCH(QString, folder);
        // The row with an empty folder uses the temporary folder itself; the other row points at a
        // folder that does not exist, so saving there cannot succeed.
        const bool writable = folder.isEmpty();
        AppState &state = kept(makeState(dir_.filePath(folder), 12, QStringLiteral("0"), QStringLiteral("0")));
        const QString rireki = state.filePath(QStringLiteral("rireki"));
        for (int i = 0; i < 10; ++i) random_.values.append(0.0);

        // fileLines gives -1 for a file that does not exist, as both rows expect at Show time. The
        // -1 in boxesWhileOpen stays only if the timer never ran.
        int linesWhenShown = 0;
        int linesWhileOpen = 0;
        qsizetype boxesWhileOpen = -1;
        BannerOnShow onShow([&](drill::FrmHantei *banner) {
            // Read at the Show event, before the first paint, so nothing may have been written
            // yet.
            linesWhenShown = fileLines(rireki);
            // A zero-delay timer owned by the banner runs once events are processed again with the
            // banner up. It waits for the save, records the file and the message count, and only
            // then clicks the banner shut.
            QTimer::singleShot(0, banner, [&, banner] {
                // The writable row waits up to five seconds for all ten lines; the failing row
                // only needs a short pause, since no lines will appear.
                if (writable)
                    (void)QTest::qWaitFor([&] { return fileLines(rireki) == 10; }, 5000);
                else
                    QTest::qWait(50);
                linesWhileOpen = fileLines(rireki);
                boxesWhileOpen = boxes_.shown.size();
                QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(20, 20));
            });
        });
        QPointer<drill::FrmMondai> window = drill::openQuestionWindow(state, drill::selectionPlan(state), nullptr);
        QVERIFY(window);
        for (int p = 1; p <= 10; ++p) {
            if (p > 1) QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
            answerOnScreen(window, true);
        }
        // -1 in both rows: nothing had been written when the banner was shown.
        QCOMPARE(linesWhenShown, -1);
        QCOMPARE(linesWhileOpen, writable ? 10 : -1);
        // No message appears while the banner is open; in the failing row the message comes
        // afterwards and lists the three files that could not be saved.
        QCOMPARE(boxesWhileOpen, 0);
        if (writable) {
            QVERIFY(boxes_.shown.isEmpty());
        } else {
            QCOMPARE(boxes_.shown.size(), 1);
            QCOMPARE(boxes_.shown[0].text, core::saveFailureMessage({"rireki", "set1", "set2"}));
        }
        QVERIFY(shown(window, "cmdBack"));
    }

    void noQuestionKeepsTheMenu() {
        AppState &state = kept(makeState(dir_.path(), 4, QStringLiteral("0"), QStringLiteral("0")));
        // Only genre 3 is selected, and the expected message shows this bank has nothing to ask
        // there, so the menu stays up.
        for (int g = 1; g <= core::kGenreCount; ++g)
            state.GenreSelection[g] = g == 3 ? QStringLiteral("1") : QStringLiteral("0");
        menu::FrmMenu menu(state);
        app::connectMenuRequests(menu, state);
        menu.show();
        QTest::mouseClick(menu.cmdStart(), Qt::LeftButton);
        QVERIFY(!questionWindow());
        QVERIFY(menu.isVisible());
        QCOMPARE(boxes_.shown.size(), 1);
        QVERIFY(boxes_.shown[0].text.startsWith(QStringLiteral("選択したジャンルには出題できる問題がありません。")));
    }

    void figureThumbnail_data() {
        QTest::addColumn<QString>("noFigures");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("folder");
        // When the figure is found, the folder reported is drive E followed by the picture folder
        // tail; the other rows leave it empty.
        const QString onE = QStringLiteral("E") + core::kPictureFolderTail;
        QTest::newRow("found on drive E") << "0"
                                          << "fig.png" << true << onE;
        QTest::newRow("without figures") << "1"
                                         << "fig.png" << false << "";
        QTest::newRow("no such figure") << "0"
                                        << "other.png" << false << "";
        // A copy of fig.png also sits beside zuhan, one level up. This row stays disabled only if
        // a name reaching outside the folder is refused, not merely because it is not found.
        QTest::newRow("a name that leaves the folder") << "0"
                                                       << "../fig.png" << false << "";
    }
    void figureThumbnail() {
        QFETCH(QString, noFigures);
        QFETCH(QString, fileName);
        QFETCH(bool, enabled);
        QFETCH(QString, folder);
        QTemporaryDir root;
        testsupport::DriveRoot drives;
        const QString program = drives.programFolder(QStringLiteral("e"));
        QVERIFY(testsupport::writePicture(program + QStringLiteral("/zuhan/fig.png"), QSize(400, 300), Qt::darkCyan));
        // This second copy, outside zuhan, is what "../fig.png" would reach if such names were
        // followed.
        QVERIFY(testsupport::writePicture(program + QStringLiteral("/fig.png"), QSize(400, 300), Qt::darkCyan));
        AppState &state = kept(makeState(root.path(), 2, QStringLiteral("0"), QStringLiteral("0")));
        // With "1" the figure stays off even though the file exists, as the "without figures" row
        // expects.
        state.Settings[core::NoFigures] = noFigures;
        // Question 1 names the same file as both its question figure and its explanation figure,
        // so one row decides both the thumbnail and cmdKgazo.
        testsupport::editQuestion(state, 1, [&](core::QuestionRecord &q) { q.M_GAZO_FILE_NAME = fileName; });
        testsupport::editQuestion(state, 1, [&](core::QuestionRecord &q) { q.K_GAZO_FILE_NAME = fileName; });
        QPointer<drill::FrmMondai> window = openOn(state, 1);
        QVERIFY(window);
        QLabel *thumbnail = window->label("imgMgazo");
        // The thumbnail is enabled exactly when a picture was loaded into it.
        QCOMPARE(thumbnail->isEnabled(), enabled);
        QCOMPARE(!thumbnail->pixmap().isNull(), enabled);
        QCOMPARE(state.PictureFolder, folder);

        // Choice 2 is question 1's key, so this is a right answer, and after it the explanation
        // figure button is checked.
        QTest::mouseClick(window->cmdSelect[1], Qt::LeftButton);
        QTest::mouseClick(button(window, "cmdHantei"), Qt::LeftButton);
        QCOMPARE(button(window, "cmdKgazo")->isEnabled(), enabled);
        // Rows without a figure stop here, since there is nothing more to click.
        if (!enabled) return;
        // Clicking the thumbnail records the question figure's file name and caption in the state.
        QTest::mouseClick(thumbnail, Qt::LeftButton);
        QCOMPARE(state.PictureFileName, QStringLiteral("fig.png"));
        QCOMPARE(state.PictureCaption, QStringLiteral("図"));
        // A figure viewer is open after the click.
        QVERIFY(drill::openFigureViewer());
        // The explanation button switches the caption to 画像解説.
        QTest::mouseClick(button(window, "cmdKgazo"), Qt::LeftButton);
        QCOMPARE(state.PictureCaption, QStringLiteral("画像解説"));
        QVERIFY(boxes_.shown.isEmpty());
    }

    void unloadableFigureLeavesNoStalePicture() {
        QTemporaryDir root;
        testsupport::DriveRoot drives;
        const QString zuhan = drives.programFolder(QStringLiteral("c")) + QStringLiteral("/zuhan");
        // One readable picture and one file that has only a picture's extension.
        QVERIFY(testsupport::writePicture(zuhan + QStringLiteral("/good.png"), QSize(200, 100), Qt::darkRed));
        QVERIFY(testsupport::writeNotAPicture(zuhan + QStringLiteral("/broken.jpg"), "no picture here"));
        AppState &state = kept(makeState(root.path(), 2, QStringLiteral("0"), QStringLiteral("0")));
        testsupport::editQuestion(state, 1,
                                  [&](core::QuestionRecord &q) { q.M_GAZO_FILE_NAME = QStringLiteral("good.png"); });
        testsupport::editQuestion(state, 2,
                                  [&](core::QuestionRecord &q) { q.M_GAZO_FILE_NAME = QStringLiteral("broken.jpg"); });
        QPointer<drill::FrmMondai> window = openOn(state, 1);
        // Question 1's figure loads.
        QVERIFY(!window->label("imgMgazo")->pixmap().isNull());
        answerOnScreen(window, true);
        // Moving to question 2 must clear the thumbnail instead of keeping question 1's picture.
        QTest::mouseClick(button(window, "cmdNext"), Qt::LeftButton);
        // Empty rather than the previous question's figure; still clickable, so the viewer can say what is missing.
        QVERIFY(window->label("imgMgazo")->pixmap().isNull());
        QVERIFY(window->label("imgMgazo")->isEnabled());
    }

    void judgmentBannerPlacementAndClick() {
        AppState &state = kept(makeState(dir_.path(), 2, QStringLiteral("0"), QStringLiteral("0")));
        // A single queued draw of 0.3 decides which banner of the band is shown.
        random_.values = {0.3};
        QWidget owner;
        // Built straight from counts of six right and four wrong, with no run behind it; owner is
        // its parent.
        drill::FrmHantei banner(state, 6, 4, &owner);
        QCOMPARE(banner.windowTitle(), QStringLiteral("判定メッセージ"));
        QCOMPARE(banner.size(), QSize(610, 110));
        QCOMPARE(banner.shownElement(), 9); // 6 of 10: band 3, second banner
        // Centred on the menu-sized rectangle at 1500, 1800 twips: left 2962.5 twips = 197.5 px -> 198 (half
        // to even, not rounded to whole twips first), top 4770.
        QCOMPARE(banner.pos(), QPoint(198, 318));
        // Among the banner's images only element 9 is visible, and it has a picture loaded.
        banner.show();
        QVERIFY(banner.imgHantei[9]->isVisible() && !banner.imgHantei[8]->isVisible());
        QVERIFY(!banner.imgHantei[9]->pixmap().isNull());
        // A click near the far corner closes the banner and leaves it accepted.
        QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(600, 100));
        QVERIFY(banner.isHidden());
        QCOMPARE(banner.result(), int(QDialog::Accepted));
    }

    void helpOpensThePage() {
        AppState &state = kept(makeState(dir_.path(), 2, QStringLiteral("0"), QStringLiteral("0")));
        QPointer<drill::FrmMondai> window = drill::openQuestionWindow(state, drill::selectionPlan(state), nullptr);
        // Help asks the recording browser to open a local help.html and leaves the question window
        // open.
        QTest::mouseClick(button(window, "cmdHelp"), Qt::LeftButton);
        QCOMPARE(browser_.opened.size(), 1);
        QVERIFY(browser_.opened[0].toLocalFile().endsWith(QStringLiteral("/help.html")));
        QVERIFY(window->isVisible());
    }
};

// QTEST_MAIN builds the QApplication and runs every private slot as a test. init and cleanup run
// around each test, and the _data slots supply the rows of the matching tests.
QTEST_MAIN(TestFrmMondai)
#include "test_frm_mondai.moc"
