// The main menu: the remaining count, the window offscreen, saving on close, the version dialog and help.
#include "assets/art.h"
#include "core/app_state.h"
#include "core/genre_table.h"
#include "core/history_file.h"
#include "core/option_values.h"
#include "menu/frm_menu.h"
#include "menu/frm_version.h"
#include "menu/menu_refresh.h"
#include "platform/desktop_browser.h"
#include "platform/japanese_ui.h"
#include "platform/scripted_message_boxes.h"
#include "tests/test_support.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using testsupport::addHistory;
using testsupport::readAll;

// 100 questions, ten of each genre (question q has genre index 1 + (q - 1) % 10).
void fillBank(core::AppState &state, int questions = 100) {
    // testsupport::fillBank calls this factory once per 1-based question number q and keeps the
    // record it returns.
    testsupport::fillBank(state, questions, [](int q) {
        core::QuestionRecord question;
        // The id is "45" followed by q padded to five digits, so q = 3 gives "4500003" and q = 100
        // gives "4500100".
        question.MONDAI_ID = QStringLiteral("45%1").arg(q, 5, 10, QLatin1Char('0'));
        // With the index rule above, q = 23 takes GenreTable()[3] and q = 91 takes
        // GenreTable()[1], so each genre ends up with every tenth question.
        question.GENRE = core::GenreTable()[1 + (q - 1) % 10].code;
        return question;
    });
}

} // namespace

// Qt Test fixture for the menu: init and cleanup run around every test function and every data
// row. They route message boxes and browser launches into the two members below, so tests can
// check what was shown or opened.
class TestMenu : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editionText_data();
    void editionText();
    void remainingCount_data();
    void remainingCount();

    void windowShowsStateAndCaptions();
    void closingSavesLikeTheEndButton_data();
    void closingSavesLikeTheEndButton();
    void failedSaveNamesTheFile();
    void versionDialogCentredWithHeaderLines();
    void helpOpensThePageBesideTheProgram();
    void standardButtonsSpeakJapanese();

private:
    // Scripted message boxes. Tests check messages_.shown to see each box's title and text; it is
    // emptied in init.
    platform::ScriptedMessageBoxes messages_;
    // Records every URL the menu asks to open. Its answer field is what the launch reports back:
    // false makes the help button fall back to a message box.
    testsupport::RecordingBrowser browser_;
};

// Resetting the recorders first keeps one row's boxes and URLs from leaking into the next row's
// counts.
void TestMenu::init() {
    messages_ = {};
    browser_.opened.clear();
    browser_.answer = true;
    platform::setMessageBoxes(&messages_);
    platform::setBrowserLauncher(&browser_);
}

// Unhooks both recorders so that nothing outside this fixture reaches members the next init will
// reset.
void TestMenu::cleanup() {
    platform::setMessageBoxes(nullptr);
    platform::setBrowserLauncher(nullptr);
}

// Each row pairs a title with the edition caption built from it. A year at the end gives "2004年版",
// a title shorter than a year is kept whole, and an empty title leaves only "年版".
void TestMenu::editionText_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("edition");
    QTest::newRow("year at the end") << QStringLiteral("臨床検査技師国家試験 2004") << QStringLiteral("2004年版");
    QTest::newRow("short title") << QStringLiteral("ab") << QStringLiteral("ab年版");
    QTest::newRow("empty") << QString() << QStringLiteral("年版");
}

void TestMenu::editionText() {
    QFETCH(QString, title);
    QFETCH(QString, edition);
    QCOMPARE(menu::editionText(title), edition);
}

// Covers the remaining-question label, whether 問題スタート is enabled, and the count refreshMenu stores
// back into the state.
void TestMenu::remainingCount_data() {
    QTest::addColumn<QString>("selectMode");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QString>("genres"); // ten flags
    QTest::addColumn<int>("history");    // which history to build
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("startEnabled");
    QTest::addColumn<qint64>("remaining");
    // History 1: 40 questions answered correctly, five of them in two runs, plus wrong answers and
    // cleared exclusions that must not count.
    QTest::newRow("40 of 100 answered") << "0"
                                        << "1"
                                        << "1111111111" << 1 << "60問" << true << qint64(60);
    // With no history all 100 questions remain.
    QTest::newRow("no history") << "0"
                                << "1"
                                << "1111111111" << 0 << "100問" << true << qint64(100);
    // Genre 1 holds questions 1, 11, …, 91. History 1 answers 1, 11, 21 and 31 right, 41 wrong and
    // 51 cleared, so 10 − 4 = 6 remain.
    QTest::newRow("one genre") << "0"
                               << "1"
                               << "1000000000" << 1 << "6問" << true << qint64(6);
    // History 2 answers all 100 right, so the count is 0 and starting is disabled.
    QTest::newRow("every question answered") << "0"
                                             << "1"
                                             << "1111111111" << 2 << "0問" << false << qint64(0);
    // With every genre off nothing can be drawn: the count is 0 and starting is disabled.
    QTest::newRow("no genre, counting") << "0"
                                        << "1"
                                        << "0000000000" << 0 << "0問" << false << qint64(0);
    // With exclusion off, the label is empty and the stored count is 0 even though the history has
    // 40 correct answers. Starting still depends only on the genres.
    QTest::newRow("exclusion off") << "0"
                                   << "0"
                                   << "1111111111" << 1 << "" << true << qint64(0);
    // In examination mode (SelectMode "1") no count is shown, but one ticked flag still enables
    // starting. The next row shows that clearing it disables starting.
    QTest::newRow("by examination") << "1"
                                    << "1"
                                    << "0000000001" << 1 << "" << true << qint64(0);
    QTest::newRow("by examination, no genre") << "1"
                                              << "1"
                                              << "0000000000" << 1 << "" << false << qint64(0);
    QTest::newRow("no genre, exclusion off") << "0"
                                             << "0"
                                             << "0000000000" << 0 << "" << false << qint64(0);
}

// Builds a 100-question bank, applies the row's settings and history, then checks what refreshMenu
// returns and writes.
void TestMenu::remainingCount() {
    QFETCH(QString, selectMode);
    QFETCH(QString, exclude);
    QFETCH(QString, genres);
    QFETCH(int, history);
    QFETCH(QString, label);
    QFETCH(bool, startEnabled);
    QFETCH(qint64, remaining);

    core::AppState state;
    fillBank(state);
    core::applyDefaultSettings(state);
    state.Settings[core::SelectMode] = selectMode;
    state.Settings[core::ExcludeCorrect] = exclude;
    // Each character of the ten-flag string becomes GenreSelection[1..10], so "1000000000" selects
    // only genre 1.
    for (int g = 1; g <= 10; ++g) state.GenreSelection[g] = genres.at(g - 1);
    if (history == 1) {
        // 40 correct answers, then five repeats. If repeats were counted twice the "40 of 100" row
        // would give 55, not 60.
        for (int q = 1; q <= 40; ++q) addHistory(state, q, "1", "1");
        for (int q = 1; q <= 5; ++q) addHistory(state, q, "1", "1");
        // Wrong answers to 41–50 leave those questions among the remaining ones.
        for (int q = 41; q <= 50; ++q) addHistory(state, q, "0", "1");
        // Correct answers with the second flag "0" must not reduce the count: 51–60 stay
        // remaining.
        for (int q = 51; q <= 60; ++q) addHistory(state, q, "1", "0");
        // Ten records with blank fields, which must match no question and change no count.
        for (int k = 0; k < 10; ++k)
            testsupport::appendHistory(
                state, {testsupport::historyRecord(QStringLiteral("       "), u' ', QStringLiteral(" "), u'*', u' ')});
    } else if (history == 2) {
        // Every question answered right in descending order, so the result cannot depend on
        // history order.
        for (int q = 100; q >= 1; --q) addHistory(state, q, "1", "1");
    }
    // Seeded with −5 so each row proves refreshMenu overwrites the count, 0 included.
    state.RemainingCount = -5;
    const menu::MenuView view = menu::refreshMenu(state);
    QCOMPARE(view.remaining, label);
    QCOMPARE(view.startEnabled, startEnabled);
    QCOMPARE(state.RemainingCount, remaining);
}

// Checks caption, size, position, labels, tab order and pictures of the main menu, then its
// recompute on reactivation.
void TestMenu::windowShowsStateAndCaptions() {
    core::AppState state;
    fillBank(state);
    core::applyDefaultSettings(state);
    state.Settings[core::ExcludeCorrect] = QStringLiteral("1");
    state.TitleText = QStringLiteral("臨床検査技師国家試験 過去問ドリル 2004");
    // Positions are stored in twips. 1410 / 15 = 94 and 1875 / 15 = 125 give the pos() checked
    // below.
    state.WindowTop = 1410;
    state.WindowLeft = 1875;
    addHistory(state, 7, "1", "1");

    menu::FrmMenu window(state);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), state.TitleText);
    // The form keeps its size and every control stands in it; the strip of velk's own buttons lies below.
    QCOMPARE(window.size(), QSize(765, 546 + menu::kAdditionsStripHeight));
    // Only direct children are checked; the strip itself is the one allowed outside the original
    // rectangle.
    for (const QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (control->objectName() != QLatin1String("additionsStrip"))
            QVERIFY2(QRect(0, 0, 765, 546).contains(control->geometry()), qPrintable(control->objectName()));
    QCOMPARE(window.pos(), QPoint(125, 94));
    QCOMPARE(window.findChild<QLabel *>("lblNendo")->text(), QStringLiteral("2004年版"));
    // One of the 100 questions (7) is answered right and exclusion is on, so 99 remain.
    QCOMPARE(window.findChild<QLabel *>("lblMondai")->text(), QStringLiteral("99問"));
    // The names are listed in tab order, and captions match by index.
    const QStringList names{"cmdStart", "cmdGraph1", "cmdGraph2", "cmdOption", "cmdVer", "cmdHelp",
                            "cmdEnd",   "cmdStudy",  "cmdReview", "cmdRecord", "cmdMock"};
    const QStringList captions{
        "問題スタート", "時系列成績グラフ", "ジャンル別成績グラフ", "オプション", "バージョン情報", "ヘルプ",
        "終了",         "学習状況",         "今日の復習 (0)",       "学習記録",   "模擬試験"};
    for (int i = 0; i < names.size(); ++i) {
        auto *button = window.findChild<QPushButton *>(names[i]);
        QVERIFY2(button, qPrintable(names[i]));
        QCOMPARE(button->text(), captions[i]);
        // Walks the focus chain from the previous button, skipping widgets that take no tab focus.
        // The next focusable widget must be this button.
        if (i > 0) {
            QWidget *next = window.findChild<QPushButton *>(names[i - 1])->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
            QCOMPARE(next, button);
        }
    }
    // The strip's buttons stand side by side, 9 pixels apart, in one size and font.
    for (const auto &[left, right] :
         {std::pair{"cmdStudy", "cmdReview"}, std::pair{"cmdReview", "cmdRecord"}, std::pair{"cmdRecord", "cmdMock"}}) {
        const auto *previous = window.findChild<QPushButton *>(left);
        const auto *button = window.findChild<QPushButton *>(right);
        QCOMPARE(button->geometry(),
                 QRect(previous->geometry().right() + 9, previous->y(), previous->width(), previous->height()));
        QCOMPARE(button->font(), window.cmdStudy()->font());
    }
    // The strip's last button still stands inside the window.
    QVERIFY(window.rect().contains(window.cmdMock()->mapTo(&window, window.cmdMock()->rect().bottomRight())));
    QVERIFY(window.findChild<QPushButton *>("cmdStart")->isEnabled());
    // 学習状況 asks for the study overview, as Ctrl+F does, with the menu's position stored first.
    QSignalSpy study(&window, &menu::FrmMenu::studyRequested);
    // Zeroing the position first shows the click writes the current position rather than leaving
    // an old value.
    state.WindowTop = state.WindowLeft = 0;
    QTest::mouseClick(window.cmdStudy(), Qt::LeftButton);
    QCOMPARE(study.count(), 1);
    // pos().x() of 125 pixels is stored as 125 × 15 = 1875 twips.
    QCOMPARE(state.WindowLeft, 125 * 15);
    // The count stands on the small picture's blank sign; without a count the sign has its own words.
    const auto smallPicture = [&] { return window.findChild<QLabel *>("Image1")->pixmap().toImage(); };
    // Both pictures are compared at the window's device pixel ratio, so the test holds on scaled
    // screens too.
    QCOMPARE(smallPicture(), art::menuSmall(window.devicePixelRatioF()).toImage());
    state.Settings[core::ExcludeCorrect] = QStringLiteral("0");
    window.refresh();
    QCOMPARE(smallPicture(), art::menuSmallStudy(window.devicePixelRatioF()).toImage());
    // Exclusion goes back on so the count label is shown again for the check below.
    state.Settings[core::ExcludeCorrect] = QStringLiteral("1");

    // Every activation recomputes: a genre deselected elsewhere shows at once.
    for (int g = 1; g <= 10; ++g) state.GenreSelection[g] = QStringLiteral("0");
    // Hiding and showing again is the activation that triggers the recompute; no explicit refresh
    // is called.
    window.hide();
    window.show();
    QCOMPARE(window.findChild<QLabel *>("lblMondai")->text(), QStringLiteral("0問"));
    QVERIFY(!window.findChild<QPushButton *>("cmdStart")->isEnabled());
}

// The same expectations hold for the 終了 button and for closing the window directly.
void TestMenu::closingSavesLikeTheEndButton_data() {
    QTest::addColumn<bool>("byEndButton");
    QTest::newRow("終了") << true;
    QTest::newRow("close box") << false;
}

// Saves into a temporary working folder and checks the files written on close.
void TestMenu::closingSavesLikeTheEndButton() {
    QFETCH(bool, byEndButton);
    QTemporaryDir dir;
    core::AppState state;
    state.WorkingFolder = dir.path();
    fillBank(state);
    core::applyDefaultSettings(state);
    // A single wrong answer to question 3, so the history file holds exactly one line.
    addHistory(state, 3, "0", "1");

    menu::FrmMenu window(state);
    QSignalSpy closed(&window, &menu::FrmMenu::closed);
    window.show();
    if (byEndButton)
        QTest::mouseClick(window.findChild<QPushButton *>("cmdEnd"), Qt::LeftButton);
    else
        window.close();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!window.isVisible());
    // One CRLF-terminated line, beginning with question 3's id "4500003".
    QCOMPARE(readAll(dir.filePath("rireki")), QByteArray("45000030*1300\r\n"));
    QCOMPARE(readAll(dir.filePath("set1")), QByteArray("0\r\n0\r\n0\r\n0\r\n*\r\n"));
    QCOMPARE(readAll(dir.filePath("set2")), QByteArray("1\r\n").repeated(10));
    // A successful save shows no message box.
    QVERIFY(messages_.shown.isEmpty());
}

// A folder named set2 makes that one file unwritable while the rest of the folder stays writable.
void TestMenu::failedSaveNamesTheFile() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("set2")); // a folder cannot be replaced by the file
    core::AppState state;
    state.WorkingFolder = dir.path();
    core::applyDefaultSettings(state);
    menu::FrmMenu window(state);
    window.show();
    window.close();
    // Exactly one box appears, titled メッセージ and naming the failed file in 「」.
    QCOMPARE(messages_.shown.size(), 1);
    QCOMPARE(messages_.shown[0].title, QStringLiteral("メッセージ"));
    QVERIFY(messages_.shown[0].text.contains(QStringLiteral("「set2」")));
    // set1 is still written although set2 failed.
    QVERIFY(QFile::exists(dir.filePath("set1")));
}

// The version dialog shows the title and header lines, is centred on the menu's stored twip
// position, and is modal.
void TestMenu::versionDialogCentredWithHeaderLines() {
    core::AppState state;
    state.TitleText = QStringLiteral("臨床検査技師国家試験 過去問ドリル 2004");
    state.HeaderLine2 = QStringLiteral("サンプル問題集 Ver.1.0");
    state.HeaderLine3 = QStringLiteral("Copyright (C) 2026");
    state.WindowTop = 1500;
    state.WindowLeft = 3000;
    menu::FrmVersion dialog(state);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Version"));
    QCOMPARE(dialog.findChild<QLabel *>("Label1")->text(), state.TitleText);
    QCOMPARE(dialog.findChild<QLabel *>("Label2")->text(), state.HeaderLine2);
    QCOMPARE(dialog.findChild<QLabel *>("Label3")->text(), state.HeaderLine3);
    QCOMPARE(dialog.size(), QSize(312, 192));
    // 3000 + 11595/2 - (4680 + 120)/2 = 6397.5 twips; 1500 + 8700/2 - (2880 + 510)/2 = 4155 twips.
    QCOMPARE(dialog.pos(), QPoint(426, 277));

    // Modal over the menu; OK closes it.
    testsupport::AnswerDialogs<menu::FrmVersion> clickOk(
        [](menu::FrmVersion &shown) { QTest::mouseClick(shown.findChild<QPushButton *>("cmdOK"), Qt::LeftButton); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
}

// The help button opens help.html from the executable's folder through the browser launcher.
void TestMenu::helpOpensThePageBesideTheProgram() {
    core::AppState state;
    core::applyDefaultSettings(state);
    menu::FrmMenu window(state);
    window.show();
    auto *help = window.findChild<QPushButton *>("cmdHelp");
    // A second click opens the page again; opened is expected to list it twice.
    QTest::mouseClick(help, Qt::LeftButton);
    QTest::mouseClick(help, Qt::LeftButton);
    const QUrl page = QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath("help.html"));
    QCOMPARE(browser_.opened, (QList<QUrl>{page, page}));
    QVERIFY(messages_.shown.isEmpty());

    // The launcher now reports failure, and the menu answers with one message naming help.html.
    browser_.answer = false;
    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(messages_.shown.size(), 1);
    QVERIFY(messages_.shown[0].text.contains(QStringLiteral("help.html")));
}

// After the Japanese translation is installed, Qt's standard buttons carry Japanese words.
// startsWith allows text after the word.
void TestMenu::standardButtonsSpeakJapanese() {
    QVERIFY(platform::installJapaneseTranslation(*qApp));
    QDialogButtonBox buttons(QDialogButtonBox::Yes | QDialogButtonBox::No | QDialogButtonBox::Cancel);
    QVERIFY(buttons.button(QDialogButtonBox::Yes)->text().startsWith(QStringLiteral("はい")));
    QVERIFY(buttons.button(QDialogButtonBox::No)->text().startsWith(QStringLiteral("いいえ")));
    QVERIFY(buttons.button(QDialogButtonBox::Cancel)->text().startsWith(QStringLiteral("キャンセル")));
}

// QTEST_MAIN creates the application object the widget tests need and runs every private slot in
// order.
QTEST_MAIN(TestMenu)
#include "test_menu.moc"
