// The options: opening, the enabling rule, closing, the range symbol, the two clear commands, and the
// window itself through the menu.
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/history_file.h"
#include "core/option_values.h"
#include "core/study_settings.h"
#include "menu/frm_menu.h"
#include "options/frm_option.h"
#include "options/frm_study_settings.h"
#include "options/option_logic.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/scripted_message_boxes.h"
#include "platform/window_geometry.h"
#include "tests/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

using core::AppState;
using core::SelectionMode;
using options::OptionForm;

namespace {

// Turns a ten-character pattern into flags indexed 1 to kGenreCount, with index 0 left false. Only
// '1' counts as checked, so "0010000000" sets flag 3 alone. The string must hold at least
// kGenreCount characters.
core::GenreFlags flagsOf(const QString &tenFlags) {
    core::GenreFlags flags{};
    for (int g = 1; g <= core::kGenreCount; ++g) flags[static_cast<size_t>(g)] = tenFlags.at(g - 1) == QLatin1Char('1');
    return flags;
}

// Joins the five setting slots with commas. As the rows below show, the slots are: mode (0 by
// genre, 1 by examination), examination row, exclude correct, no figures, and range symbol, e.g.
// "1,6,1,0,8".
QString settingsLine(const AppState &state) {
    QStringList values;
    for (int s = 1; s <= 5; ++s) values.append(state.Settings[s]);
    return values.join(QLatin1Char(','));
}

// The ten stored genre characters, concatenated, for comparing with a pattern of checked boxes.
QString genreLine(const AppState &state) {
    QString flags;
    for (int g = 1; g <= core::kGenreCount; ++g) flags += state.GenreSelection[g];
    return flags;
}

// Stores the characters as given, damaged ones such as 'x' or ' ' included, so that reading can be
// tested on them.
void setGenreLine(AppState &state, const QString &tenFlags) {
    for (int g = 1; g <= core::kGenreCount; ++g) state.GenreSelection[g] = tenFlags.at(g - 1);
}

// Defaults, then `count` records: answered ones (id 42000k, correct, counted) and one unanswered place last.
AppState stateWithHistory(const QString &folder, int count) {
    AppState state = testsupport::stateIn(folder);
    core::applyDefaultSettings(state);
    std::vector<core::HistoryRecord> records;
    // k runs only to count - 1, so records 1 to count - 1 are answered. Each answered line reads
    // id, result, genre, exclusion and then 100, e.g. 42000011*1100. When count > 0, the last
    // place is a blank record with a seven-space id.
    for (int k = 1; k < count; ++k)
        records.push_back(
            testsupport::historyRecord(testsupport::numberedId(k), u'1', QStringLiteral("100"), u'*', u'1'));
    if (count > 0)
        records.push_back(
            testsupport::historyRecord(QString(7, QLatin1Char(' ')), u' ', QStringLiteral(" "), u'*', u' '));
    state.QuestionHistory.assign(std::move(records));
    return state;
}

// The bytes a saved history should hold: each record's line in Latin-1, ending in CR LF, with
// records counted from 1.
QByteArray historyFile(const AppState &state) {
    QByteArray bytes;
    for (std::int64_t k = 1; k <= state.QuestionHistory.count(); ++k)
        bytes += core::historyLine(state.QuestionHistory.record(k)).toLatin1() + "\r\n";
    return bytes;
}

// Typing, one key press per character, as a user (or an input method) would.
void typeText(QWidget &widget, const QString &text) {
    // Each key event uses Key_unknown with the character as its text, so the widget takes the
    // character from the text alone. Every press is followed by its release.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &release);
    }
}

// QVERIFY and QCOMPARE in a void helper return from the helper only. The calling test therefore
// goes on after a failed write, with the failure recorded.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

// One object runs every slot in turn, so dir_ is made once for all of them.
class TestOptions : public QObject {
    Q_OBJECT

private:
    // Shared by every window test that uses it, so files one test writes there remain for the
    // next.
    QTemporaryDir dir_;

private slots:
    // Runs after each test function and each row. A ScriptedMessageBoxes object lives on a test's
    // stack, so the hook is cleared here and no later test shows boxes through one already
    // destroyed.
    void cleanup() { platform::setMessageBoxes(nullptr); }

    // Logic.
    void openingReadsTheStoredValues_data();
    void openingReadsTheStoredValues();
    void enablingRule();
    void closingSteps_data();
    void closingSteps();
    void noFiguresSurvivesOpenAndClose();
    void clearExclusions_data();
    void clearExclusions();
    void clearHistory_data();
    void clearHistory();
    void clearHistoryKeepsOneGeneration();
    void clearHistoryNeverReplacesADamagedCopy();
    void clearHistoryStopsWhenTheCopyFails();
    void clearHistoryNeverWritesThroughALinkedCopy_data();
    void clearHistoryNeverWritesThroughALinkedCopy();

    // The window.
    void layoutMatchesTheTable_data();
    void layoutMatchesTheTable();
    void opensWithTheStoredValues_data();
    void opensWithTheStoredValues();
    void switchingKeepsEveryValue();
    void typedTextSelectsNoRow();
    void clearCommandsAskFirst_data();
    void clearCommandsAskFirst();
    void closingTheWindowStoresTheNewRange();
    void clearHistoryFailureIsReported();
    void throughTheMenu_data();
    void throughTheMenu();

    // 学習の設定.
    void studySettingsOutliveTheProgram_data();
    void studySettingsOutliveTheProgram();
};

// Rows of stored slots and genre characters, each with the form they must read as. The last row is
// damaged throughout: mode 7 and the huge row fall back to by genre and no row, "x" and "2" read
// as unchecked, and in "1x0 112 01" only the four '1' characters count, giving 1000110001.
void TestOptions::openingReadsTheStoredValues_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("genres");
    QTest::addColumn<bool>("byExamination");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<bool>("noFigures");
    QTest::addColumn<QString>("checked");
    QTest::newRow("defaults") << QStringList{"0", "0", "0", "0", "*"} << "1111111111" << false << 0 << false << false
                              << "1111111111";
    QTest::newRow("by examination") << QStringList{"1", "3", "1", "1", "5"} << "0010000000" << true << 3 << true << true
                                    << "0010000000";
    QTest::newRow("no row") << QStringList{"1", "-1", "0", "0", "1"} << "1111111111" << true << -1 << false << false
                            << "1111111111";
    QTest::newRow("out of range: the defaults, no row, unchecked")
        << QStringList{"7", "99999999999999999999", "x", "2", "AB"} << "1x0 112 01" << false << -1 << false << false
        << "1000110001";
}

// Reads a form from raw slots and checks each field, then stores it back. Slots 1 to 4 must then
// hold one of -1 to 7 and slot 5 a valid range symbol, so whatever was damaged is written out
// valid.
void TestOptions::openingReadsTheStoredValues() {
    QFETCH(QStringList, settings);
    QFETCH(QString, genres);
    QFETCH(bool, byExamination);
    QFETCH(int, row);
    QFETCH(bool, exclude);
    QFETCH(bool, noFigures);
    QFETCH(QString, checked);
    AppState state;
    for (int s = 1; s <= 5; ++s) state.Settings[s] = settings.at(s - 1);
    setGenreLine(state, genres);
    const OptionForm form = options::readOptionForm(state);
    QCOMPARE(form.mode == SelectionMode::ByExamination, byExamination);
    QCOMPARE(form.examRow, row);
    QCOMPARE(form.excludeCorrect, exclude);
    QCOMPARE(form.noFigures, noFigures);
    QVERIFY(form.genres == flagsOf(checked));

    // Closing writes valid values whatever was stored.
    options::storeOptionForm(state, form);
    for (int s = 1; s <= 4; ++s)
        QVERIFY(QStringList({"-1", "0", "1", "2", "3", "4", "5", "6", "7"}).contains(state.Settings[s]));
    QVERIFY(core::isRangeSymbol(state.Settings[core::RangeSymbol]));
    // Damaged genre characters come back as plain 0 or 1.
    QCOMPARE(genreLine(state), checked);
}

// The two modes enable opposite controls: by genre, the genre boxes and the exclusion choice; by
// examination, the chooser alone.
void TestOptions::enablingRule() {
    const auto byGenre = options::enablingFor(SelectionMode::ByGenre);
    QVERIFY(byGenre.genres && byGenre.exclusion && !byGenre.examination);
    const auto byExamination = options::enablingFor(SelectionMode::ByExamination);
    QVERIFY(!byExamination.genres && !byExamination.exclusion && byExamination.examination);
}

// Closing derives the range symbol in slot 5 as follows. One genre gives its letter by position, A
// for the first box to J for the tenth. Two to nine genres give +, and all ten give *. By
// examination, the symbol is the row plus 2, so row 3 gives 5 and row -1 gives 1. With no genre
// chosen, a valid stored symbol stays and a damaged one becomes *.
void TestOptions::closingSteps_data() {
    QTest::addColumn<bool>("byExamination");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("exclude");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("storedSymbol");
    QTest::addColumn<QString>("settings"); // the five slots afterwards
    // Slots 2 and 3 take the form's row and exclusion as they are, in either mode, e.g. row 2
    // while choosing by genre.
    QTest::newRow("no genre keeps the symbol") << false << 2 << true << "0000000000"
                                               << "+"
                                               << "0,2,1,0,+";
    QTest::newRow("no genre, a damaged symbol") << false << 0 << false << "0000000000"
                                                << "AB"
                                                << "0,0,0,0,*";
    QTest::newRow("a damaged symbol, one genre chosen") << false << 0 << false << "0010000000"
                                                        << "AB"
                                                        << "0,0,0,0,C";
    QTest::newRow("a damaged symbol, two genres chosen") << false << 0 << true << "0100000001"
                                                         << "Z"
                                                         << "0,0,1,0,+";
    QTest::newRow("a damaged symbol, an examination chosen") << true << 3 << false << "1111111111"
                                                             << "AB"
                                                             << "1,3,0,0,5";
    QTest::newRow("臨床化学 alone") << false << 0 << false << "0010000000"
                                    << "*"
                                    << "0,0,0,0,C";
    QTest::newRow("臨床生理学 alone") << false << 0 << false << "1000000000"
                                      << "*"
                                      << "0,0,0,0,A";
    QTest::newRow("臨床免疫学 alone") << false << 0 << false << "0000000001"
                                      << "*"
                                      << "0,0,0,0,J";
    QTest::newRow("two genres") << false << 0 << true << "0100000001"
                                << "*"
                                << "0,0,1,0,+";
    QTest::newRow("nine genres") << false << 0 << false << "1111011111"
                                 << "*"
                                 << "0,0,0,0,+";
    QTest::newRow("all ten") << false << -1 << false << "1111111111"
                             << "C"
                             << "0,-1,0,0,*";
    // Rows 0 to 7 stand for examinations 42 to 49, the chooser's eight entries, and give symbols 2
    // to 9.
    for (int row = 0; row < 8; ++row)
        QTest::addRow("examination %d", 42 + row) << true << row << true << "0010000000"
                                                  << "*" << QStringLiteral("1,%1,1,0,%2").arg(row).arg(row + 2);
    QTest::newRow("no examination row") << true << -1 << false << "1111111111"
                                        << "*"
                                        << "1,-1,0,0,1";
}

// Starts from the defaults plus the row's stored symbol, fills a form by hand and stores it. The
// no-figures field is left at the form's default, which every row expects to store as 0.
void TestOptions::closingSteps() {
    QFETCH(bool, byExamination);
    QFETCH(int, row);
    QFETCH(bool, exclude);
    QFETCH(QString, checked);
    QFETCH(QString, storedSymbol);
    QFETCH(QString, settings);
    AppState state;
    core::applyDefaultSettings(state);
    state.Settings[core::RangeSymbol] = storedSymbol;
    OptionForm form;
    form.mode = byExamination ? SelectionMode::ByExamination : SelectionMode::ByGenre;
    form.examRow = row;
    form.excludeCorrect = exclude;
    form.genres = flagsOf(checked);
    options::storeOptionForm(state, form);
    QCOMPARE(settingsLine(state), settings);
    // The genres are stored in both ways of selection.
    QCOMPARE(genreLine(state), checked);
}

// Three rounds of reading and storing must keep no figures on. The window hides that choice, so
// the form has to carry the stored value through.
void TestOptions::noFiguresSurvivesOpenAndClose() {
    AppState state;
    core::applyDefaultSettings(state);
    core::setNoFigures(state, true);
    for (int i = 0; i < 3; ++i) options::storeOptionForm(state, options::readOptionForm(state));
    QCOMPARE(state.Settings[core::NoFigures], QStringLiteral("1"));
}

void TestOptions::clearExclusions_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("empty history") << 0;
    QTest::newRow("two blocks") << 20;
}

// Clearing exclusions keeps every record in its place. Only the exclusion flag turns to Cleared;
// the first nine characters (id, result and genre) and the genre code stay.
void TestOptions::clearExclusions() {
    QFETCH(int, count);
    QTemporaryDir dir;
    AppState state = stateWithHistory(dir.path(), count);
    const auto before = state.QuestionHistory;
    const auto outcome = options::clearExclusions(state);
    QVERIFY(outcome.cleared);
    QVERIFY(outcome.saveFailures.isEmpty());
    QCOMPARE(state.QuestionHistory.count(), std::int64_t(count));
    for (int k = 1; k <= count; ++k) {
        const auto &record = state.QuestionHistory.record(k);
        QCOMPARE(record.Exclusion, core::ExclusionFlag::Cleared);
        QCOMPARE(core::historyLine(record).left(9), core::historyLine(before.record(k)).left(9));
        QCOMPARE(record.GenreCode, before.record(k).GenreCode);
    }
    // Saved at once; nothing to save when nothing changed.
    const QString rireki = dir.filePath(QStringLiteral("rireki"));
    // The history is saved at once, but only when there were records. Every saved line has '0' at
    // index 9, the exclusion flag, as in 42000011*0100.
    QCOMPARE(QFile::exists(rireki), count > 0);
    if (count > 0) {
        QCOMPARE(testsupport::readAll(rireki), historyFile(state));
        for (const QByteArray &line : testsupport::readAll(rireki).split('\n'))
            if (!line.isEmpty()) QCOMPARE(line.at(9), '0');
    }
}

void TestOptions::clearHistory_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("empty history") << 0;
    QTest::newRow("one block") << 10;
}

// Clearing copies the old history to rireki.bak, empties it, then saves an empty rireki; a file
// named set1 is written as well. An empty history is left alone and nothing is written.
void TestOptions::clearHistory() {
    QFETCH(int, count);
    QTemporaryDir dir;
    AppState state = stateWithHistory(dir.path(), count);
    const QByteArray before = historyFile(state);
    const auto outcome = options::clearHistory(state);
    QVERIFY(outcome.cleared);
    QVERIFY(outcome.saveFailures.isEmpty());
    QCOMPARE(state.QuestionHistory.count(), 0);
    const QString rireki = dir.filePath(QStringLiteral("rireki"));
    const QString copy = dir.filePath(QStringLiteral("rireki.bak"));
    if (count == 0) {
        // Nothing to clear: no copy, no save.
        QVERIFY(!QFile::exists(copy));
        QVERIFY(!QFile::exists(rireki));
    } else {
        QCOMPARE(testsupport::readAll(copy), before);
        QVERIFY(QFile::exists(rireki));
        QCOMPARE(testsupport::readAll(rireki), QByteArray());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("set1"))));
    }
}

// Each clear replaces rireki.bak with the history it clears. After the second clear, the copy
// holds only that clear's single record, 49000010J1860, and no numbered copy appears.
void TestOptions::clearHistoryKeepsOneGeneration() {
    QTemporaryDir dir;
    AppState state = stateWithHistory(dir.path(), 10);
    QVERIFY(options::clearHistory(state).cleared);
    state.QuestionHistory.assign(
        {testsupport::historyRecord(QStringLiteral("4900001"), u'0', QStringLiteral("860"), u'J', u'1')});
    QVERIFY(options::clearHistory(state).cleared);
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki.bak"))), QByteArray("49000010J1860\r\n"));
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("rireki.bak*")}), QStringList{"rireki.bak"});
    // Clearing an empty history leaves the last copy alone.
    QVERIFY(options::clearHistory(state).cleared);
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki.bak"))), QByteArray("49000010J1860\r\n"));
}

// A rireki.bak that does not read as a history is never overwritten. It moves to the first free
// numbered name, .bak.2, because .bak.1 is taken; .bak.1 stays as it was, and the new copy takes
// the name rireki.bak.
void TestOptions::clearHistoryNeverReplacesADamagedCopy() {
    QTemporaryDir dir;
    // A history that could not be read was kept aside earlier; it is the only copy of those answers.
    const QByteArray damaged("4200001\x82\r\n");
    writeFile(dir.filePath(QStringLiteral("rireki.bak")), damaged);
    writeFile(dir.filePath(QStringLiteral("rireki.bak.1")), damaged + "older");
    AppState state = stateWithHistory(dir.path(), 10);
    const QByteArray before = historyFile(state);
    QVERIFY(options::clearHistory(state).cleared);
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki.bak"))), before);
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki.bak.1"))), damaged + "older");
    QCOMPARE(testsupport::readAll(dir.filePath(QStringLiteral("rireki.bak.2"))), damaged);
}

// "rireki.bak" is a link to some other file of the user's: the copy replaces the link, as a save of the
// history replaces one, and the file it pointed to stays as it was.
void TestOptions::clearHistoryNeverWritesThroughALinkedCopy_data() {
    QTest::addColumn<QByteArray>("theirs");
    QTest::newRow("a file that reads as a history") << QByteArray("45100011*1300\r\n");
    QTest::newRow("a text of another encoding") << QByteArray("論文の下書き\n");
}

// QFile::link makes rireki.bak a link to thesis.txt. After the clear, thesis.txt must keep its
// bytes, and rireki.bak must be a plain file holding the cleared history.
void TestOptions::clearHistoryNeverWritesThroughALinkedCopy() {
    QFETCH(QByteArray, theirs);
    QTemporaryDir dir;
    const QString thesis = dir.filePath(QStringLiteral("thesis.txt"));
    writeFile(thesis, theirs);
    const QString copy = dir.filePath(QStringLiteral("rireki.bak"));
    QVERIFY(QFile::link(thesis, copy));
    AppState state = stateWithHistory(dir.path(), 10);
    const QByteArray before = historyFile(state);
    QVERIFY(options::clearHistory(state).cleared);
    QCOMPARE(testsupport::readAll(thesis), theirs);
    QVERIFY(!QFileInfo(copy).isSymLink());
    QCOMPARE(testsupport::readAll(copy), before);
}

// The history file's name points into a folder that does not exist, so the copy fails first.
// Nothing is cleared, the failure names the copy's path as given, and the history in memory keeps
// its records.
void TestOptions::clearHistoryStopsWhenTheCopyFails() {
    QTemporaryDir dir;
    AppState state = stateWithHistory(dir.path(), 10);
    state.HistoryFileName = QStringLiteral("no such folder/rireki");
    const QByteArray before = historyFile(state);
    const auto outcome = options::clearHistory(state);
    QVERIFY(!outcome.cleared);
    QCOMPARE(outcome.saveFailures, QStringList{"no such folder/rireki.bak"});
    QCOMPARE(historyFile(state), before);
}

namespace {

// The options window over a stand-in menu; deleted with the test's scope.
struct OpenWindow {
    // A plain widget shown as the menu, because opening the options hides the menu and closing
    // them shows it again.
    QWidget menu;
    // QPointer turns null if the window is deleted when it closes.
    QPointer<options::FrmOption> window;
    explicit OpenWindow(AppState &state) {
        menu.show();
        window = options::openOptionsWindow(state, menu);
    }
    // Closes the window if it is still there, which stores the form, then runs pending deferred
    // deletions so the window is gone before the next step.
    ~OpenWindow() {
        if (window) window->close();
        testsupport::flushDeletes();
    }
    // Finds a child of the window by object name; the window must still exist.
    template <typename T> T *find(const char *name) const { return window->findChild<T *>(QString::fromLatin1(name)); }
};

} // namespace

// Each control's place and size in twips, its font size in points, and its caption. A frame has no
// caption, and its 0 means its font is not checked.
void TestOptions::layoutMatchesTheTable_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips"); // left, top, width, height from the client area's top left
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("points");
    QTest::newRow("Label1") << "Label1" << QRect(3600, 240, 4695, 495) << "出題範囲をチェックしてください" << 18;
    QTest::newRow("optGenre_0") << "optGenre_0" << QRect(600, 960, 2655, 375) << "ジャンル別出題" << 14;
    QTest::newRow("Frame1") << "Frame1" << QRect(360, 1080, 10935, 2415) << "" << 0;
    const QStringList genres{"臨床生理学", "臨床検査総論",   "臨床化学",   "医用工学概論", "臨床病理学総論",
                             "公衆衛生学", "病理組織細胞学", "臨床血液学", "臨床微生物学", "臨床免疫学"};
    // The ten genre boxes stand in two columns of five, 360 twips apart. Box k sits at left 600 or
    // 3840 and top 1440 + 360 × (k mod 5), so box 7 is at 3840, 2160.
    for (int k = 0; k < 10; ++k)
        QTest::addRow("chkGenre_%d", k) << QStringLiteral("chkGenre_%1").arg(k)
                                        << QRect(k < 5 ? 600 : 3840, 1440 + 360 * (k % 5), 2175, 255) << genres[k]
                                        << 12;
    QTest::newRow("Frame3") << "Frame3" << QRect(7200, 1800, 3615, 1335) << "" << 0;
    QTest::newRow("optSeikai_0") << "optSeikai_0" << QRect(7320, 2040, 3255, 375) << "全問題からの出題" << 12;
    QTest::newRow("optSeikai_1") << "optSeikai_1" << QRect(7320, 2520, 3255, 375) << "正解問題を除く" << 12;
    QTest::newRow("optGenre_1") << "optGenre_1" << QRect(600, 4560, 2295, 375) << "年次別出題" << 14;
    QTest::newRow("Frame2") << "Frame2" << QRect(360, 4680, 3495, 2175) << "" << 0;
    QTest::newRow("cmdNenji") << "cmdNenji" << QRect(840, 5160, 2175, 315) << "" << 10;
    QTest::newRow("Frame4") << "Frame4" << QRect(7200, 4560, 3615, 1455) << "" << 0;
    QTest::newRow("optPic_0") << "optPic_0" << QRect(7440, 4920, 2055, 255) << "図ありで出題" << 12;
    QTest::newRow("optPic_1") << "optPic_1" << QRect(7440, 5400, 2055, 255) << "図なしで出題" << 12;
    QTest::newRow("cmdClear1") << "cmdClear1" << QRect(7560, 6240, 3375, 495) << "不出題問題のクリア" << 12;
    QTest::newRow("cmdClear2") << "cmdClear2" << QRect(7560, 6840, 3375, 495) << "解答履歴のクリア" << 12;
    QTest::newRow("cmdStudySettings") << "cmdStudySettings" << QRect(4080, 3840, 2940, 480) << "学習の設定" << 12;
    QTest::newRow("cmdHelp") << "cmdHelp" << QRect(7920, 7560, 1575, 495) << "ヘルプ" << 10;
    QTest::newRow("cmdClose") << "cmdClose" << QRect(9720, 7560, 1575, 495) << "スタート画面へ" << 10;
}

void TestOptions::layoutMatchesTheTable() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(int, points);
    AppState state = testsupport::stateIn(dir_.path());
    core::applyDefaultSettings(state);
    OpenWindow open(state);
    QCOMPARE(open.window->windowTitle(), QStringLiteral("オプション"));
    // Pixels times 15 give twips (1440 twips per inch at 96 pixels per inch), so 11475 by 8190
    // twips requires a window of exactly 765 by 546 pixels.
    QCOMPARE(open.window->size() * 15, QSize(11475, 8190));
    auto *control = open.window->findChild<QWidget *>(name);
    QVERIFY(control);
    // The position is mapped to the window's top left, so controls nested in frames are measured
    // from the same origin.
    QCOMPARE(QRect(control->mapTo(open.window, QPoint(0, 0)) * 15, control->size() * 15), twips);
    QString text;
    // The caption is read according to the kind of control. The chooser matches none of the kinds
    // and so must have an empty caption.
    if (auto *button = qobject_cast<QAbstractButton *>(control)) text = button->text();
    if (auto *label = qobject_cast<QLabel *>(control)) text = label->text();
    if (auto *group = qobject_cast<QGroupBox *>(control)) text = group->title();
    QCOMPARE(text, caption);
    if (points != 0) QCOMPARE(control->font().pointSize(), points);
    // The figure choice is never offered.
    QCOMPARE(control->isVisible(),
             !name.startsWith(QLatin1String("Frame4")) && !name.startsWith(QLatin1String("optPic")));
}

// Rows of stored slots, with the mode and chooser row the window must open with. Mode 9 and row 8
// are out of range, so that row opens by genre with no row selected.
void TestOptions::opensWithTheStoredValues_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("byExamination");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("rowText");
    QTest::newRow("by genre") << QStringList{"0", "0", "1", "1", "+"} << false << 0 << "42回 1996年";
    QTest::newRow("by examination") << QStringList{"1", "3", "1", "1", "5"} << true << 3 << "45回 1999年";
    QTest::newRow("no row") << QStringList{"1", "-1", "1", "1", "1"} << true << -1 << "";
    QTest::newRow("out of range") << QStringList{"9", "8", "1", "1", "+"} << false << -1 << "";
}

// The pattern 0110000001 checks boxes 1, 2 and 9, counted from 0. Slots 3 and 4 are 1 in every
// row, so 正解問題を除く and 図なしで出題 open checked.
void TestOptions::opensWithTheStoredValues() {
    QFETCH(QStringList, settings);
    QFETCH(bool, byExamination);
    QFETCH(int, row);
    QFETCH(QString, rowText);
    AppState state = testsupport::stateIn(dir_.path());
    for (int s = 1; s <= 5; ++s) state.Settings[s] = settings.at(s - 1);
    setGenreLine(state, QStringLiteral("0110000001"));
    OpenWindow open(state);
    auto &w = *open.window;
    QVERIFY(w.isVisible());
    // The window stands in for the menu while it is open.
    QVERIFY(!open.menu.isVisible());
    QCOMPARE(w.optGenre[1]->isChecked(), byExamination);
    QCOMPARE(w.optGenre[0]->isChecked(), !byExamination);
    for (int k = 0; k < 10; ++k) {
        QCOMPARE(w.chkGenre[static_cast<size_t>(k)]->isChecked(), k == 1 || k == 2 || k == 9);
        QCOMPARE(w.chkGenre[static_cast<size_t>(k)]->isEnabled(), !byExamination);
    }
    auto *nenji = open.find<QComboBox>("cmdNenji");
    // The chooser holds eight examinations.
    QCOMPARE(nenji->count(), 8);
    QCOMPARE(nenji->itemText(7), QStringLiteral("49回 2003年"));
    QCOMPARE(nenji->currentIndex(), row);
    QCOMPARE(nenji->currentText(), rowText);
    QCOMPARE(nenji->isEnabled(), byExamination);
    QVERIFY(w.optSeikai[1]->isChecked());
    QCOMPARE(w.optSeikai[0]->isEnabled(), !byExamination);
    QCOMPARE(w.optSeikai[1]->isEnabled(), !byExamination);
    QVERIFY(w.optPic[1]->isChecked());
}

// Switching mode only enables and disables controls. The genre checks and the exclusion choice set
// before switching must still be there after switching back.
void TestOptions::switchingKeepsEveryValue() {
    AppState state = testsupport::stateIn(dir_.path());
    core::applyDefaultSettings(state);
    setGenreLine(state, QStringLiteral("1010000000"));
    core::setExcludeCorrect(state, true);
    OpenWindow open(state);
    auto &w = *open.window;
    w.optGenre[1]->click();
    QVERIFY(open.find<QComboBox>("cmdNenji")->isEnabled());
    QVERIFY(!w.chkGenre[0]->isEnabled() && !w.optSeikai[1]->isEnabled());
    w.optGenre[0]->click();
    QVERIFY(!open.find<QComboBox>("cmdNenji")->isEnabled());
    QVERIFY(w.chkGenre[0]->isEnabled() && w.optSeikai[1]->isEnabled());
    QCOMPARE(w.form().genres, flagsOf(QStringLiteral("1010000000")));
    QVERIFY(w.optSeikai[1]->isChecked());
    // Closing in the by-examination state still stores the disabled check boxes and optSeikai.
    w.optGenre[1]->click();
    open.find<QComboBox>("cmdNenji")->setCurrentIndex(6);
    w.close();
    // Row 6 gives symbol 8, and the genres stay as they were set.
    QCOMPARE(settingsLine(state), QStringLiteral("1,6,1,0,8"));
    QCOMPARE(genreLine(state), QStringLiteral("1010000000"));
}

// Text typed into the chooser's edit never selects a row, even when it matches a row's text
// exactly, on Return, or when editing ends. Closing then stores row -1 and symbol 1 (-1 + 2).
void TestOptions::typedTextSelectsNoRow() {
    AppState state = testsupport::stateIn(dir_.path());
    core::applyDefaultSettings(state);
    core::setSelectMode(state, SelectionMode::ByExamination);
    core::setExamRow(state, 3);
    core::setNoFigures(state, true);
    {
        OpenWindow open(state);
        auto *nenji = open.find<QComboBox>("cmdNenji");
        // Select all, so the typing replaces the text shown.
        nenji->lineEdit()->selectAll();
        typeText(*nenji->lineEdit(), QStringLiteral("45回 1999年"));
        QCOMPARE(nenji->currentIndex(), -1);
        QCOMPARE(nenji->currentText(), QStringLiteral("45回 1999年"));
        // Not even when it is a row's text and the typing is finished.
        QTest::keyClick(nenji->lineEdit(), Qt::Key_Return);
        QCOMPARE(nenji->currentIndex(), -1);
        QCOMPARE(nenji->currentText(), QStringLiteral("45回 1999年"));
        emit nenji->lineEdit()->editingFinished(); // as when the focus leaves it
        QCOMPARE(nenji->currentIndex(), -1);
        open.find<QPushButton>("cmdClose")->click();
        QVERIFY(!open.window || !open.window->isVisible());
        QVERIFY(open.menu.isVisible());
    }
    // Stored as mode 1, no row, exclusion off, no figures on, symbol 1.
    QCOMPARE(settingsLine(state), QStringLiteral("1,-1,0,1,1"));
    OpenWindow again(state);
    QCOMPARE(again.find<QComboBox>("cmdNenji")->currentIndex(), -1);
    // The list selects a row again.
    auto *nenji = again.find<QComboBox>("cmdNenji");
    // After typing, Down moves to the first row and selects it, so closing stores row 0 and symbol
    // 2.
    typeText(*nenji->lineEdit(), QStringLiteral("x"));
    QTest::keyClick(nenji->lineEdit(), Qt::Key_Down);
    QCOMPARE(nenji->currentIndex(), 0);
    QCOMPARE(nenji->currentText(), QStringLiteral("42回 1996年"));
    again.window->close();
    QCOMPARE(settingsLine(state), QStringLiteral("1,0,0,1,2"));
}

// firstLine is the first line of rireki after the click. Clearing exclusions leaves 42000011*0100
// with its flag at 0, clearing the history leaves an empty file, and a No writes nothing.
void TestOptions::clearCommandsAskFirst_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("firstLine"); // of "rireki" afterwards; "-" when not written
    const QString exclusions = QStringLiteral("不出題問題を全てクリアします。\nよろしいですか？");
    const QString history = QStringLiteral("回答履歴を全てクリアします。\nよろしいですか？");
    QTest::newRow("exclusions, yes") << "cmdClear1" << true << exclusions << "42000011*0100";
    QTest::newRow("exclusions, no") << "cmdClear1" << false << exclusions << "-";
    QTest::newRow("history, yes") << "cmdClear2" << true << history << "";
    QTest::newRow("history, no") << "cmdClear2" << false << history << "-";
}

// A scripted Yes or No answers the single question. The window stays open after either answer, and
// rireki.bak exists only after a Yes to the history clear.
void TestOptions::clearCommandsAskFirst() {
    QFETCH(QString, button);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(QString, firstLine);
    QTemporaryDir dir;
    AppState state = stateWithHistory(dir.path(), 10);
    const QByteArray before = historyFile(state);
    platform::ScriptedMessageBoxes boxes;
    boxes.answers = {yes ? platform::MessageAnswer::Yes : platform::MessageAnswer::No};
    platform::setMessageBoxes(&boxes);
    OpenWindow open(state);
    open.find<QPushButton>(button.toLatin1().constData())->click();
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("メッセージ"));
    QCOMPARE(boxes.shown[0].text, question);
    QCOMPARE(boxes.shown[0].buttons, platform::MessageButtons::YesNo);
    const QString rireki = dir.filePath(QStringLiteral("rireki"));
    if (firstLine == QLatin1String("-")) {
        QCOMPARE(historyFile(state), before);
        QVERIFY(!QFile::exists(rireki));
    } else {
        // Only the text before the first CR is compared; for an empty file that text is empty.
        QCOMPARE(QString::fromLatin1(testsupport::readAll(rireki).split('\r').first()), firstLine);
    }
    QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("rireki.bak"))), yes && button == QLatin1String("cmdClear2"));
    QVERIFY(open.window->isVisible());
}

// The window's close stores what the form shows, whatever damaged symbol was stored before.
void TestOptions::closingTheWindowStoresTheNewRange() {
    QTemporaryDir dir;
    AppState state = testsupport::stateIn(dir.path());
    core::applyDefaultSettings(state);
    state.Settings[core::RangeSymbol] = QStringLiteral("AB");
    {
        // Leaving the block destroys the OpenWindow, which closes the window and so stores the
        // form. The third box alone gives C, and clicking optSeikai_1 turns exclusion on.
        OpenWindow open(state);
        for (int k = 0; k < 10; ++k) open.window->chkGenre[static_cast<size_t>(k)]->setChecked(k == 2);
        open.find<QRadioButton>("optSeikai_1")->click();
    }
    QCOMPARE(settingsLine(state), QStringLiteral("0,0,1,0,C"));
    QCOMPARE(genreLine(state), QStringLiteral("0010000000"));
}

// When the copy of the history cannot be written, the user is told which file and that nothing was cleared.
void TestOptions::clearHistoryFailureIsReported() {
    QTemporaryDir dir;
    AppState state = stateWithHistory(dir.path(), 10);
    state.HistoryFileName = QStringLiteral("no such folder/rireki");
    const QByteArray before = historyFile(state);
    platform::ScriptedMessageBoxes boxes;
    boxes.answers = {platform::MessageAnswer::Yes};
    platform::setMessageBoxes(&boxes);
    OpenWindow open(state);
    open.find<QPushButton>("cmdClear2")->click();
    // Two boxes must appear: first the question, answered Yes, then an OK-only report built from
    // saveFailureMessage for the copy's path, plus a line saying nothing was cleared.
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown[1].title, QStringLiteral("メッセージ"));
    QCOMPARE(boxes.shown[1].buttons, platform::MessageButtons::Ok);
    QCOMPARE(boxes.shown[1].text, core::saveFailureMessage({QStringLiteral("no such folder/rireki.bak")})
                                      + QStringLiteral("\n解答履歴はクリアしていません。"));
    QCOMPARE(historyFile(state), before);
    QVERIFY(open.window->isVisible());
}

// Rows by mode, checked genres and way of closing. remaining is the menu's lblMondai text
// afterwards: a count in 問 by genre, empty by examination. startEnabled is whether cmdStart is
// then enabled; with no genre checked it ends disabled in both modes.
void TestOptions::throughTheMenu_data() {
    QTest::addColumn<bool>("byExamination");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<bool>("closeBox");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<bool>("startEnabled");
    QTest::newRow("no genre, by genre, button") << false << "0000000000" << false << "0問" << false;
    QTest::newRow("no genre, by genre, close box") << false << "0000000000" << true << "0問" << false;
    QTest::newRow("no genre, by examination, button") << true << "0000000000" << false << "" << false;
    QTest::newRow("no genre, by examination, close box") << true << "0000000000" << true << "" << false;
    QTest::newRow("one genre, counted at once") << false << "0100000000" << true << "8問" << true;
    QTest::newRow("by examination") << true << "0100000000" << false << "" << true;
}

// Drives the real menu. Its option button opens one options window at the menu's place; the user
// moves it and changes the range. Either way of closing must store the range, show the menu at the
// window's last place and recount the questions.
void TestOptions::throughTheMenu() {
    QFETCH(bool, byExamination);
    QFETCH(QString, checked);
    QFETCH(bool, closeBox);
    QFETCH(QString, remaining);
    QFETCH(bool, startEnabled);
    AppState state = testsupport::stateIn(dir_.path());
    core::applyDefaultSettings(state);
    core::setExcludeCorrect(state, true);
    // Twenty questions, genres 100 and 200 by turns; two of genre 200 answered correctly.
    testsupport::fillBank(state, 20, [](int i) {
        return testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回"),
                                     i % 2 ? QStringLiteral("100") : QStringLiteral("200"), QStringLiteral("問"),
                                     QString(), QStringLiteral("1"));
    });
    // Answers for questions 2, 4 and 6, all even-numbered and so of genre 200.
    testsupport::addHistory(state, 2, "1", "1");
    testsupport::addHistory(state, 4, "1", "1");
    testsupport::addHistory(state, 6, "0", "1");

    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();
    // The menu is moved first, so the window's opening place is known and differs from where the
    // user moves it.
    menu.move(90, 40);
    auto *start = menu.findChild<QPushButton *>(QStringLiteral("cmdStart"));
    QVERIFY(start->isEnabled());
    menu.findChild<QPushButton *>(QStringLiteral("cmdOption"))->click();
    const auto windows = testsupport::openWindows<options::FrmOption>();
    QCOMPARE(windows.size(), 1);
    options::FrmOption &window = *windows.first();
    QVERIFY(!menu.isVisible());
    // The window must open where the menu stands.
    QCOMPARE(platform::topLeftTwips(window), platform::topLeftTwips(menu));

    // The user moves the window and changes the range.
    window.move(150, 70);
    for (int k = 0; k < 10; ++k) window.chkGenre[static_cast<size_t>(k)]->setChecked(checked.at(k) == QLatin1Char('1'));
    if (byExamination) {
        window.optGenre[1]->click();
        window.findChild<QComboBox *>(QStringLiteral("cmdNenji"))->setCurrentIndex(2);
    }
    // The place is read before closing, because the window is deleted afterwards.
    const QPoint place = platform::topLeftTwips(window);
    // The close box is simulated through the window handle, as the title bar's close would do; the
    // other branch clicks スタート画面へ.
    if (closeBox)
        window.windowHandle()->close();
    else
        window.findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
    // Deferred deletions are run so that no options window is left to find.
    testsupport::flushDeletes();

    QVERIFY(testsupport::openWindows<options::FrmOption>().isEmpty());
    QVERIFY(menu.isVisible());
    QCOMPARE(platform::topLeftTwips(menu), place);
    // The window's last place must also be stored in the state.
    QCOMPARE(QPoint(state.WindowLeft, state.WindowTop), place);
    QCOMPARE(genreLine(state), checked);
    QCOMPARE(state.Settings[core::SelectMode], byExamination ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(menu.findChild<QLabel *>(QStringLiteral("lblMondai"))->text(), remaining);
    QCOMPARE(start->isEnabled(), startEnabled);
}

void TestOptions::studySettingsOutliveTheProgram_data() {
    QTest::addColumn<int>("percent");
    QTest::addColumn<QDate>("date"); // null: 「設定する」 unchecked
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("stored"); // velk.ini after the window, read by a new start
    QTest::newRow("retention and date") << 85 << QDate(2027, 2, 21) << true
                                        << "exam.date=2027-02-21\nreview.retention=0.85\n";
    QTest::newRow("the date taken away") << 97 << QDate() << true << "review.retention=0.97\n";
    QTest::newRow("キャンセル keeps the file")
        << 80 << QDate(2027, 3, 1) << false << "exam.date=2027-02-01\nreview.retention=0.90\n";
}

void TestOptions::studySettingsOutliveTheProgram() {
    QFETCH(int, percent);
    QFETCH(QDate, date);
    QFETCH(bool, ok);
    QFETCH(QString, stored);
    QTemporaryDir dir;
    // ManualClock counts nanoseconds, hence milliseconds times 1'000'000. It is installed before
    // the window opens and removed before the file is read back.
    platform::ManualClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)).toMSecsSinceEpoch() * 1'000'000);
    platform::setClock(&clock);
    AppState state = testsupport::stateIn(dir.path());
    core::applyDefaultSettings(state);
    // The preference file starts with a date and retention 0.90, read into the state before the
    // window opens.
    writeFile(state.filePath(state.PreferencesFileName), "exam.date=2027-02-01\nreview.retention=0.90\n");
    core::readCandidateFiles(state);
    QCOMPARE(core::examinationDate(state.Preferences), QDate(2027, 2, 1));

    {
        OpenWindow open(state);
        QPushButton *button = open.window->cmdStudySettings();
        // After the examination chooser in the tab order.
        auto *chooser = open.find<QComboBox>("cmdNenji");
        // Walks the focus chain from the chooser, skipping widgets that take no tab focus and the
        // chooser's own children, such as its line edit. The first widget left must be the study
        // settings button.
        QWidget *next = chooser->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || chooser->isAncestorOf(next)) next = next->nextInFocusChain();
        QCOMPARE(next, button);
        bool answered = false;
        // Answers the study settings dialog when it opens. It must show the stored 90 and date;
        // the callback then enters the row's percent and date, unchecks chkExamDate when the row
        // has no date, and ends with OK or Cancel.
        testsupport::AnswerDialogs<options::FrmStudySettings> answer([&](options::FrmStudySettings &window) {
            answered = true;
            QCOMPARE(window.findChild<QSpinBox *>("spnRetention")->value(), 90);
            QCOMPARE(window.findChild<QDateEdit *>("dtpExamDate")->date(), QDate(2027, 2, 1));
            window.findChild<QSpinBox *>("spnRetention")->setValue(percent);
            window.findChild<QCheckBox *>("chkExamDate")->setChecked(date.isValid());
            if (date.isValid()) window.findChild<QDateEdit *>("dtpExamDate")->setDate(date);
            (ok ? window.cmdOk() : window.cmdCancel())->click();
        });
        button->click();
        // answered shows that the dialog did open.
        QVERIFY(answered);
        // velk is killed here: nothing else is saved.
    }
    platform::setClock(nullptr);
    // Any studysettings.size line is removed before the rest of the file is compared.
    QCOMPARE(QString::fromUtf8(testsupport::readAll(state.filePath(state.PreferencesFileName)))
                 .remove(QRegularExpression(QStringLiteral("studysettings.size=.*\n"))),
             stored);
    // A fresh state from the same folder reads the file as a new start would. After OK it must
    // hold the row's values; after Cancel, the original 0.90 and date.
    AppState next = testsupport::stateIn(dir.path());
    core::readCandidateFiles(next);
    QCOMPARE(core::desiredRetention(next.Preferences), ok ? percent / 100.0 : 0.90);
    QCOMPARE(core::examinationDate(next.Preferences), ok ? (date.isValid() ? std::optional<QDate>(date) : std::nullopt)
                                                         : std::optional<QDate>(QDate(2027, 2, 1)));
}

// QTEST_MAIN makes the application object and runs the class. The moc file is included because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestOptions)
#include "test_options.moc"
