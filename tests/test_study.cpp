// The study overview: levels, search folding, the draw of a run from a list, the flag file, and the window
// offscreen (a run started from its list, the flag toggle of the question window).
#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/flag_file.h"
#include "core/genre_table.h"
#include "core/history_file.h"
#include "core/memo_file.h"
#include "core/option_values.h"
#include "drill/frm_hantei.h"
#include "drill/frm_mondai.h"
#include "graphs/frm_graph2.h"
#include "menu/frm_menu.h"
#include "notes/frm_memo.h"
#include "platform/random_source.h"
#include "platform/scripted_message_boxes.h"
#include "study/frm_study.h"
#include "study/study_logic.h"
#include "tests/test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using core::AppState;
using study::Mastery;

// Registers study::Mastery with Qt's meta-type system, which the "level" column in
// masteryLevel_data and the QFETCH in masteryLevel both need.
Q_DECLARE_METATYPE(study::Mastery)

namespace {

// Ten questions, two per genre from genre 1 on: question q is of genre (q + 1) / 2.
void smallBank(AppState &state) {
    // Index i runs from 1 to 10, so (i + 1) / 2 gives genre rows 1,1,2,2,…,5,5 and never row 0.
    // Every question has the answer "1", the text "問題i" and the explanation "解説i"; later tests
    // rely on this, for example a search for "問題1" matching both 問題1 and 問題10.
    testsupport::fillBank(state, 10, [](int i) {
        return testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回（1996年）午前"),
                                     core::GenreTable()[static_cast<size_t>((i + 1) / 2)].code,
                                     QStringLiteral("問題%1").arg(i), QStringLiteral("解説%1").arg(i),
                                     QStringLiteral("1"));
    });
}

// No control of a window lies under `control`.
void coversNothing(QWidget *window, QWidget *control) {
    // Only direct children are checked, and geometry() is in the parent's coordinates, so both
    // rectangles are compared in the same space. The control itself is skipped, and so are child
    // windows such as dialogs, which do not share the layout.
    for (QWidget *other : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (other == control || other->isWindow()) continue;
        if (other->geometry().intersects(control->geometry()))
            QFAIL(qPrintable(QStringLiteral("%1 covers %2").arg(control->objectName(), other->objectName())));
    }
}

} // namespace

// Each test installs the scripted random source and message boxes in init() and removes them in
// cleanup(). The window tests build their menu on state_, so the state outlives any window still
// open when the test function returns.
class TestStudy : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Its values list is read in order by the draws made inside the windows, so a test fills it
    // just before the click that starts a run.
    testsupport::ScriptedRandom random_;
    platform::ScriptedMessageBoxes boxes_;
    // Windows left open are closed in cleanup(); the state they use lives here.
    AppState state_;

    // Every file in the temporary directory is deleted first, so no history, flags or notes
    // written by an earlier window test leak into this one. The state is then rebuilt with the
    // ten-question bank and the default settings, and a reference to the member is returned.
    AppState &windowState() {
        for (const QString &name : QDir(dir_.path()).entryList(QDir::Files)) QFile::remove(dir_.filePath(name));
        state_ = testsupport::stateIn(dir_.path());
        smallBank(state_);
        core::applyDefaultSettings(state_);
        state_.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
        return state_;
    }

private slots:
    // The scripted values and shown boxes are cleared, so a test sees only what it scripts itself.
    void init() {
        random_.values.clear();
        boxes_.shown.clear();
        platform::setRandomSource(&random_);
        platform::setMessageBoxes(&boxes_);
    }
    // Windows are closed and their deferred deletes are run while the scripted sources are still
    // installed; only after that are the sources set back to null.
    void cleanup() {
        for (QWidget *widget : QApplication::topLevelWidgets()) widget->close();
        testsupport::flushDeletes();
        platform::setRandomSource(nullptr);
        platform::setMessageBoxes(nullptr);
    }

    void masteryLevel_data();
    void masteryLevel();
    void lastFiveResults();
    void searchFolding_data();
    void searchFolding();
    void searchFindsQuestionChoicesAndExplanation();
    void examinationFilter_data();
    void examinationFilter();
    void drawNeverTwice();
    void drawFromShortList();
    void listRangeSymbol_data();
    void listRangeSymbol();
    void flagsReadAndSaved();
    void damagedFlagsKept();
    void runFromOverviewIsRecordedAsAnyRun();
    void flagInQuestionWindow();
    void overviewFromGenreGraph();
    void overviewFromKeyboard();
    void notesInTheOverview();
};

// The rows show that the level follows the count of correct answers since the last wrong one: none
// gives ×, one △, two the next level, and three or more the top level. For example "1101" ends
// with one correct answer after a wrong one, so it is Once.
void TestStudy::masteryLevel_data() {
    // Each row: the history of question 1, as blocks written by runs. "1"/"0" an answer to question 1,
    // "p" the place of an early-ended block, "o" an answer to another question, "c" a correct answer whose
    // exclusion flag was cleared.
    QTest::addColumn<QString>("history");
    // This column is why Mastery needs the Q_DECLARE_METATYPE above.
    QTest::addColumn<Mastery>("level");
    // An empty history, or one with only other questions and blank places, leaves the question
    // Unanswered rather than Wrong.
    QTest::newRow("never answered") << "" << Mastery::Unanswered;
    QTest::newRow("only other questions") << "oo" << Mastery::Unanswered;
    QTest::newRow("only placeholders") << "opp" << Mastery::Unanswered;
    QTest::newRow("wrong") << "0" << Mastery::Wrong;
    QTest::newRow("right once") << "1" << Mastery::Once;
    QTest::newRow("right twice") << "11" << Mastery::Twice;
    QTest::newRow("right three times") << "111" << Mastery::Solid;
    QTest::newRow("right many times") << "111111" << Mastery::Solid;
    QTest::newRow("wrong after three right") << "1110" << Mastery::Wrong;
    QTest::newRow("right after wrong") << "1101" << Mastery::Once;
    QTest::newRow("twice after wrong") << "011" << Mastery::Twice;
    QTest::newRow("placeholders between answers do not break a streak") << "1pp1op1" << Mastery::Solid;
    QTest::newRow("cleared exclusions count as the answers they were") << "cc1" << Mastery::Solid;
    QTest::newRow("cleared right after wrong") << "0c" << Mastery::Once;
    QTest::newRow("wrong with cleared before") << "cc0" << Mastery::Wrong;
}

void TestStudy::masteryLevel() {
    QFETCH(QString, history);
    QFETCH(Mastery, level);
    AppState state;
    smallBank(state);
    for (const QChar c : history) {
        // A placeholder is a raw record with a seven-blank id and '*' in its fourth field. No
        // question carries that id, so it should count as no answer.
        if (c == QLatin1Char('p')) {
            testsupport::appendHistory(state, {testsupport::historyRecord(QString(7, QLatin1Char(' ')), u' ',
                                                                          QStringLiteral(" "), u'*', u' ')});
        } else if (c == QLatin1Char('o')) {
            testsupport::addHistory(state, 2, "0", "1");
        } else if (c == QLatin1Char('c')) {
            testsupport::addHistory(state, 1, "1", "0");
        } else {
            // The third argument is the result and the fourth the flag that the row legend calls
            // the exclusion flag; 'c' passes "0" there while still recording "1" as the result.
            testsupport::addHistory(state, 1, c == QLatin1Char('1') ? "1" : "0", "1");
        }
    }
    // buildIndex keeps bank order, so the first entry is question 1, the only question that the
    // '1', '0' and 'c' letters write.
    QCOMPARE(study::buildIndex(state).entries.front().level, level);
    // Each level is shown by its own symbol.
    QCOMPARE(study::masterySymbol(level).size(), 1);
}

void TestStudy::lastFiveResults() {
    const auto results = [](const char16_t *text) {
        std::vector<core::AnswerResult> list;
        for (const char16_t *c = text; *c; ++c) list.push_back(core::AnswerResult{*c});
        return list;
    };
    // Blanks are empty places and are skipped. That leaves ×○○○×○○, of which only the last five,
    // ○○×○○, are kept.
    QCOMPARE(study::lastResults(results(u"0111 0 11")), QStringLiteral("×○○○×○○").right(5));
    // Fewer than five results come back in full, oldest first, and no results give an empty
    // string.
    QCOMPARE(study::lastResults(results(u"10")), QStringLiteral("○×"));
    QCOMPARE(study::lastResults(results(u"")), QString());
}

void TestStudy::searchFolding_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // In each row both strings must fold to the same key. The rows cover width, case, kana type,
    // split voiced and semi-voiced marks, the long vowel mark, the ideographic space and the wave
    // dash.
    QTest::newRow("full-width and half-width letters") << "ＡＬＰ"
                                                       << "alp";
    QTest::newRow("case") << "Alp"
                          << "aLP";
    QTest::newRow("full-width lower case") << "ａｌｐ"
                                           << "ALP";
    QTest::newRow("digits") << "１２３"
                            << "123";
    QTest::newRow("half-width katakana with voiced mark") << "ｱﾙﾌﾞﾐﾝ"
                                                          << "アルブミン";
    QTest::newRow("hiragana and katakana") << "あるぶみん"
                                           << "アルブミン";
    QTest::newRow("half-width katakana and hiragana") << "ｱﾙﾌﾞﾐﾝ"
                                                      << "あるぶみん";
    QTest::newRow("semi-voiced") << "ﾍﾟﾌﾟﾁﾄﾞ"
                                 << "ぺぷちど";
    QTest::newRow("long vowel mark") << "ｸﾞﾛﾌﾞﾘﾝ ｰ"
                                     << "グロブリン ー";
    QTest::newRow("ideographic space") << "γ　ＧＴ"
                                       << "γ GT";
    QTest::newRow("ヴ") << "ｳﾞｨ"
                        << "ヴィ";
    QTest::newRow("the last full-width sign, the wave dash") << "５～１０"
                                                             << "5~10";
}

void TestStudy::searchFolding() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    // Only equality of the folded keys is checked; the keys themselves may be any form.
    QCOMPARE(study::foldForSearch(a), study::foldForSearch(b));
    // Kanji and other text stay as they are.
    QCOMPARE(study::foldForSearch(u"血清蛋白"), QStringLiteral("血清蛋白"));
}

void TestStudy::searchFindsQuestionChoicesAndExplanation() {
    AppState state;
    // Each of the four questions holds the search term in a different place: question 1 in its
    // text, question 2 in its text and explanation, question 3 in its explanation only, and
    // question 4 in a choice.
    testsupport::fillBank(state, 4, [](int i) {
        const QStringList texts{QStringLiteral("ＡＬＰが上昇する疾患はどれか。"),
                                QStringLiteral("尿の検査で正しいのはどれか。"),
                                QStringLiteral("酵素について正しいのはどれか。"), QStringLiteral("血球について。")};
        const QStringList explanations{QStringLiteral("胆道閉塞で上がる。"), QStringLiteral("アルブミン尿を調べる。"),
                                       QStringLiteral("ａｌｐは骨と肝に多い。"), QStringLiteral("赤血球。")};
        auto q = testsupport::question(testsupport::numberedId(i), QStringLiteral("第42回"), QStringLiteral("300"),
                                       texts[i - 1], explanations[i - 1], QStringLiteral("1"));
        // The replace works on the question text built by testsupport::question, which holds a
        // choice "①甲". This puts half-width katakana inside a choice, where "あるかり" must find it
        // through folding.
        if (i == 4) q.MONDAI.replace(QStringLiteral("①甲"), QStringLiteral("①ｱﾙｶﾘﾎｽﾌｧﾀｰｾﾞ"));
        return q;
    });
    const study::StudyIndex entries = study::buildIndex(state);
    // Returns the bank indices of the matching entries rather than their positions in the index.
    auto matching = [&](const QString &search) {
        study::StudyFilter filter;
        filter.search = search;
        QList<std::int64_t> indices;
        for (int i : study::filterEntries(entries, filter))
            indices.append(entries.entries[static_cast<size_t>(i)].index);
        return indices;
    };
    // "alp" finds ＡＬＰ in question 1's text and ａｌｐ in question 3's explanation. Question 2's アルブミン
    // holds no Latin letters, so it does not match.
    QCOMPARE(matching(QStringLiteral("alp")), (QList<std::int64_t>{1, 3}));   // question text, explanation
    QCOMPARE(matching(QStringLiteral("あるかり")), (QList<std::int64_t>{4})); // a choice
    QCOMPARE(matching(QStringLiteral("ｱﾙﾌﾞﾐﾝ")), (QList<std::int64_t>{2}));
    QCOMPARE(matching(QStringLiteral("尿")), (QList<std::int64_t>{2}));          // twice in one question: listed once
    // A search of only blanks filters nothing out.
    QCOMPARE(matching(QStringLiteral("  ")), (QList<std::int64_t>{1, 2, 3, 4})); // blanks are no search
    QCOMPARE(matching(QStringLiteral("ない言葉")), QList<std::int64_t>());

    // Narrowing the search within earlier matches gives what a full search gives.
    study::StudyFilter wide;
    wide.search = QStringLiteral("a");
    study::StudyFilter narrow = wide;
    narrow.search = QStringLiteral("al");
    QVERIFY(study::narrows(narrow, wide));
    const auto within = study::filterEntries(entries, wide);
    // The third argument limits the search to the entries already matched by the wider filter.
    // narrows() is true here because only the search grew, from "a" to "al", with every other
    // field equal. Once the genre differs it is false, so the earlier result could not be reused.
    QCOMPARE(study::filterEntries(entries, narrow, &within), study::filterEntries(entries, narrow));
    narrow.genre = 3;
    QVERIFY(!study::narrows(narrow, wide));
}

void TestStudy::examinationFilter_data() {
    QTest::addColumn<int>("examination");
    QTest::addColumn<QList<std::int64_t>>("listed");
    QTest::newRow("every examination") << 0 << QList<std::int64_t>{1, 2, 3, 4, 5};
    QTest::newRow("the 42nd, the first") << 42 << QList<std::int64_t>{1};
    QTest::newRow("the 49th, the last") << 49 << QList<std::int64_t>{3, 4};
    QTest::newRow("the 50th is none of the list's") << 50 << QList<std::int64_t>{};
}

void TestStudy::examinationFilter() {
    QFETCH(int, examination);
    QFETCH(QList<std::int64_t>, listed);
    AppState state;
    // The examination number comes from the label "第NN回", built from the first two digits of each
    // id.
    const QStringList ids{"4200001", "4800001", "4900001", "4900002", "5000001"};
    // Ids 48 and 50 are both in the bank; the rows check the ends 42 and 49, and 50, which lists
    // nothing even though question 5 is labelled 第50回.
    testsupport::fillBank(state, 5, [&](int i) {
        return testsupport::question(ids[i - 1], QStringLiteral("第%1回").arg(ids[i - 1].left(2)),
                                     QStringLiteral("300"), QStringLiteral("問題"), QStringLiteral("解説"),
                                     QStringLiteral("1"));
    });
    const study::StudyIndex index = study::buildIndex(state);
    study::StudyFilter filter;
    filter.examination = examination;
    QList<std::int64_t> indices;
    for (int i : study::filterEntries(index, filter)) indices.append(index.entries[static_cast<size_t>(i)].index);
    QCOMPARE(indices, listed);
}

// Two cases: a list with repeated indices and a shared id must yield each id once, and every
// listed index must be reachable over many draws.
void TestStudy::drawNeverTwice() {
    AppState state;
    smallBank(state);
    // One id twice in the bank.
    testsupport::editQuestion(state, 2, [&](core::QuestionRecord &q) { q.MONDAI_ID = testsupport::numberedId(1); });
    // A fixed seed makes the fifty rounds repeat the same draws on every test run.
    platform::ClockRandomSource random(7);
    // Ten distinct indices, with 3 and 4 listed twice. Indices 1 and 2 now share one id, so nine
    // distinct ids remain and every run must have exactly nine entries.
    std::vector<std::int64_t> listed{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 3, 4};
    for (int round = 0; round < 50; ++round) {
        const auto run = study::drawFromList(state, listed, random);
        QCOMPARE(run.size(), size_t(9)); // nine distinct ids
        QSet<QString> ids;
        for (std::int64_t index : run) ids.insert(state.QuestionBank.question(index).MONDAI_ID);
        QCOMPARE(ids.size(), 9);
    }
    // Every listed question can be drawn.
    QSet<std::int64_t> seen;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::int64_t> many;
        for (int q = 1; q <= 10; ++q) many.push_back(q);
        // The bank is refilled with 30 questions of one genre in each round, so indices 11 to 30
        // exist before they are pushed onto the list.
        testsupport::fillBank(state, 30, [](int i) {
            return testsupport::question(testsupport::numberedId(i), {}, QStringLiteral("100"), {}, {}, {});
        });
        for (int q = 11; q <= 30; ++q) many.push_back(q);
        for (std::int64_t index : study::drawFromList(state, many, random)) seen.insert(index);
    }
    // Over 200 draws, all 30 listed indices must have come up at least once.
    QCOMPARE(seen.size(), 30);
}

void TestStudy::drawFromShortList() {
    AppState state;
    smallBank(state);
    testsupport::ScriptedRandom random;
    // These three scripted values fix the order 8, 4, 6 for the list {4, 6, 8}.
    random.values = {0.99, 0.0, 0.5};
    QCOMPARE(study::drawFromList(state, {4, 6, 8}, random), (std::vector<std::int64_t>{8, 4, 6}));
    QVERIFY(study::drawFromList(state, {}, random).empty());
    // Indices are 1-based in a ten-question bank, so 0 and 11 both fall outside it and yield an
    // empty run.
    QVERIFY(study::drawFromList(state, {0, 11}, random).empty()); // indices outside the bank
}

void TestStudy::listRangeSymbol_data() {
    QTest::addColumn<QList<std::int64_t>>("listed");
    QTest::addColumn<QString>("symbol");
    // A list within one genre gives that genre's letter: questions 1 and 2 are genre A, and
    // question 10 is genre E. Any mix of genres gives "+".
    QTest::newRow("one genre") << QList<std::int64_t>{1, 2} << "A";
    QTest::newRow("one question") << QList<std::int64_t>{10} << "E";
    QTest::newRow("two genres") << QList<std::int64_t>{1, 3} << "+";
    QTest::newRow("every genre of the bank") << QList<std::int64_t>{1, 3, 5, 7, 9} << "+";
}

void TestStudy::listRangeSymbol() {
    QFETCH(QList<std::int64_t>, listed);
    QFETCH(QString, symbol);
    AppState state;
    smallBank(state);
    QCOMPARE(study::listRangeSymbol(state, std::vector<std::int64_t>(listed.begin(), listed.end())), symbol);
}

void TestStudy::flagsReadAndSaved() {
    QTemporaryDir dir;
    AppState state = testsupport::stateIn(dir.path());
    const QString path = state.filePath(QStringLiteral("fusen"));

    // Reading with no flag file gives no flags and does not mark the flags unreadable.
    core::readCandidateFiles(state); // no file: no flags, nothing to report
    QVERIFY(state.Flags.isEmpty());
    QVERIFY(!state.FlagsUnreadable);
    QVERIFY(core::saveFlags(state) != core::SaveOutcome::Failed);
    // Saving with no flags and no earlier file must not create one.
    QVERIFY(!QFileInfo::exists(path)); // nothing flagged: no file is made

    state.Flags = {QStringLiteral("4300002"), QStringLiteral("4200001"), QStringLiteral("４２番")};
    QVERIFY(core::saveFlags(state) != core::SaveOutcome::Failed);
    // The set has no order of its own, yet the file holds the ids in ascending order, one per line
    // with CRLF endings. The full-width id is written as the exact bytes shown.
    QCOMPARE(testsupport::readAll(path), QByteArray("4200001\r\n4300002\r\n\x82\x53\x82\x51\x94\xd4\r\n"));

    // LF-only lines and empty lines are read too.
    testsupport::writeAll(path, "4200001\n\n4500003");
    core::readCandidateFiles(state);
    QCOMPARE(state.Flags, (QSet<QString>{QStringLiteral("4200001"), QStringLiteral("4500003")}));

    // The last flag taken off leaves an empty file, not the old one.
    state.Flags.clear();
    QVERIFY(core::saveFlags(state) != core::SaveOutcome::Failed);
    QCOMPARE(testsupport::readAll(path), QByteArray());

    // Saved with the history and the settings.
    state.Flags = {QStringLiteral("4200009")};
    core::applyDefaultSettings(state);
    // saveFiles returns an empty result here, and the flag file is written along with the other
    // files.
    QVERIFY(core::saveFiles(state).isEmpty());
    QCOMPARE(testsupport::readAll(path), QByteArray("4200009\r\n"));
}

void TestStudy::damagedFlagsKept() {
    QTemporaryDir dir;
    AppState state = testsupport::stateIn(dir.path());
    const QString path = state.filePath(QStringLiteral("fusen"));
    // Each of the three damaged contents must be rejected as a whole: no flag is taken from it,
    // not even the valid first line of the first one.
    for (const QByteArray &damaged :
         {QByteArray("4200001\r\n\x82\r\n"), QByteArray("a line far too long\r\n"), QByteArray("42\x01\r\n")}) {
        testsupport::writeAll(path, damaged);
        // The backup is removed each round, so the later check sees this round's copy and not the
        // last one.
        QFile::remove(path + QStringLiteral(".bak"));
        core::readCandidateFiles(state);
        QVERIFY(state.Flags.isEmpty());
        QVERIFY(state.FlagsUnreadable);
        // Nothing flagged since: the damaged file stays as it is.
        QVERIFY(core::saveFlags(state) != core::SaveOutcome::Failed);
        QCOMPARE(testsupport::readAll(path), damaged);
        // A flag set: the damaged file is kept aside first.
        state.Flags = {QStringLiteral("4200002")};
        QVERIFY(core::saveFlags(state) != core::SaveOutcome::Failed);
        QCOMPARE(testsupport::readAll(path + QStringLiteral(".bak")), damaged);
        QCOMPARE(testsupport::readAll(path), QByteArray("4200002\r\n"));
    }
    // The start-up reads it through loadFiles and does not stop.
    testsupport::writeAll(path, "\xff\xff");
    // A minimal data file lets loadFiles succeed, showing that an unreadable flag file is reported
    // through FlagsUnreadable and does not make loading fail.
    testsupport::writeAll(state.filePath(QStringLiteral("data")), testsupport::storedLines({"t", "2", "3"}));
    QVERIFY(core::loadFiles(state));
    QVERIFY(state.FlagsUnreadable);
}

void TestStudy::runFromOverviewIsRecordedAsAnyRun() {
    AppState &state = windowState();
    // Question 3 gets one wrong answer, so it is the only × in genre B.
    testsupport::addHistory(state, 3, "0", "1");
    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();
    menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&menu));

    // Ctrl+F on the menu opens the overview and hides the menu.
    QTest::keyClick(&menu, Qt::Key_F, Qt::ControlModifier);
    QPointer<study::FrmStudy> overview = testsupport::openWindows<study::FrmStudy>().value(0);
    QVERIFY(overview);
    QVERIFY(menu.isHidden());
    QCOMPARE(overview->model().rowCount(), 10);
    // Genre B holds questions 3 and 4; question 3 was answered wrongly.
    overview->cboGenre->setCurrentIndex(2);
    QCOMPARE(overview->model().rowCount(), 2);
    QCOMPARE(overview->model().index(0, study::StudyListModel::LevelColumn).data().toString(), QStringLiteral("×"));
    QCOMPARE(overview->model().index(0, study::StudyListModel::RecentColumn).data().toString(), QStringLiteral("×"));
    QCOMPARE(overview->model().index(1, study::StudyListModel::LevelColumn).data().toString(), QStringLiteral("未"));

    overview->lstQuestions->setCurrentIndex(overview->model().index(0, 0));
    QTest::keyClick(overview->lstQuestions, Qt::Key_Return);
    QCOMPARE(overview->shownQuestion(), 3LL);
    QVERIFY(overview->txtDetail->toPlainText().startsWith(QStringLiteral("習熟度 ×")));

    // With the list {3, 4}, these values make question 4 come first, as the check of the first
    // shown id and the history below confirm.
    random_.values = {0.9, 0.0, 0.5};
    testsupport::AnswerDialogs<drill::FrmHantei> closeBanner(
        [](drill::FrmHantei &banner) { QTest::mouseClick(&banner, Qt::LeftButton, {}, QPoint(20, 20)); });
    QTest::mouseClick(overview->cmdDrill, Qt::LeftButton);
    testsupport::flushDeletes();
    // The overview waits for the run, hidden, as it was.
    QVERIFY(overview);
    QVERIFY(overview->isHidden());
    drill::FrmMondai *run = testsupport::openWindows<drill::FrmMondai>().value(0);
    QVERIFY(run);
    QVERIFY(menu.isHidden());
    QCOMPARE(run->hiddenFields().txtMONDAI_ID, testsupport::numberedId(4));
    // Both answered correctly ("1" is the answer of every question); the run ends after the last one.
    for (int p = 1; p <= 2; ++p) {
        QTest::mouseClick(run->cmdSelect[0], Qt::LeftButton);
        QTest::mouseClick(run->button("cmdHantei"), Qt::LeftButton);
        if (p == 1) QTest::mouseClick(run->button("cmdNext"), Qt::LeftButton);
    }
    QCOMPARE(run->answerState(), drill::AnswerState::RunOver);
    // One earlier record, two answers and eight empty places make eleven history records; the
    // empty places count as records.
    QCOMPARE(state.QuestionHistory.count(), 11LL);
    // The earlier record, then a block of ten of the range "B": two answers and eight empty places.
    QByteArray expected = "42000030*1200\r\n"
                          "42000041B1200\r\n"
                          "42000031B1200\r\n";
    for (int k = 0; k < 8; ++k) expected += "        B  \r\n";
    QCOMPARE(testsupport::readAll(dir_.filePath(QStringLiteral("rireki"))), expected);
    // The options' range symbol stays as it was.
    QCOMPARE(state.Settings[core::RangeSymbol], QStringLiteral("*"));

    // Back to the overview, not the menu: the same filter and selection, the new results.
    QTest::mouseClick(run->button("cmdBack"), Qt::LeftButton);
    testsupport::flushDeletes();
    QVERIFY(overview->isVisible());
    QVERIFY(menu.isHidden());
    QCOMPARE(overview->cboGenre->currentIndex(), 2);
    QCOMPARE(overview->model().rowCount(), 2);
    QCOMPARE(overview->lstQuestions->currentIndex().row(), 0);
    // Question 3 now reads ×○, and its level moves from × to △: one correct answer after the last
    // wrong one.
    QCOMPARE(overview->model().index(0, study::StudyListModel::RecentColumn).data().toString(), QStringLiteral("×○"));
    QCOMPARE(overview->model().index(1, study::StudyListModel::LevelColumn).data().toString(), QStringLiteral("△"));
    QCOMPARE(overview->shownQuestion(), 3LL);
    // The detail pane is rebuilt with the new level and results rather than kept from before the
    // run.
    QVERIFY(!overview->txtDetail->toPlainText().startsWith(QStringLiteral("習熟度 ×")));
    QVERIFY(overview->txtDetail->toPlainText().contains(QStringLiteral("×○")));
    overview->close();
    QVERIFY(menu.isVisible());
}

void TestStudy::flagInQuestionWindow() {
    AppState &state = windowState();
    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();
    // Two scripted values for the run started from the menu; the test needs only that the first
    // two questions differ.
    random_.values = {0.15, 0.35};
    QTest::mouseClick(menu.cmdStart(), Qt::LeftButton);
    drill::FrmMondai *run = testsupport::openWindows<drill::FrmMondai>().value(0);
    QVERIFY(run);
    QPushButton *flag = run->button("cmdFusen");
    QVERIFY(flag);
    coversNothing(run, flag);
    // The flag button needs both a tooltip and an accessible name.
    QVERIFY(!flag->toolTip().isEmpty() && !flag->accessibleName().isEmpty());
    const QString first = run->hiddenFields().txtMONDAI_ID;
    QVERIFY(!flag->isChecked());

    // The F key on the question window sets the flag, the same as a click on the button.
    QTest::keyClick(run, Qt::Key_F);
    QVERIFY(flag->isChecked());
    QVERIFY(state.Flags.contains(first));
    QCOMPARE(flag->text(), core::flagCaption(true));

    // The next question is not flagged; going back to the first in review shows its flag again.
    QTest::mouseClick(run->cmdSelect[0], Qt::LeftButton);
    QTest::mouseClick(run->button("cmdHantei"), Qt::LeftButton);
    QTest::mouseClick(run->button("cmdNext"), Qt::LeftButton);
    QVERIFY(run->hiddenFields().txtMONDAI_ID != first);
    QVERIFY(!flag->isChecked());
    QTest::mouseClick(run->cmdSelect[0], Qt::LeftButton);
    QTest::mouseClick(run->button("cmdHantei"), Qt::LeftButton);
    // cmdRireki[0] goes back to the first question in review, and the button must show that
    // question's stored flag.
    QTest::mouseClick(run->cmdRireki[0], Qt::LeftButton);
    QVERIFY(flag->isChecked());
    // Two clicks take the flag off and put it back, so the saved file below must hold the first
    // id.
    QTest::mouseClick(flag, Qt::LeftButton);
    QVERIFY(!state.Flags.contains(first));
    QTest::mouseClick(flag, Qt::LeftButton);

    // Saved with the other files when the menu closes.
    QTest::mouseClick(run->button("cmdMenu"), Qt::LeftButton);
    // The flag file is written only when the menu closes, so the check must come after close().
    menu.close();
    QCOMPARE(testsupport::readAll(dir_.filePath(QStringLiteral("fusen"))), first.toLatin1() + "\r\n");
}

void TestStudy::overviewFromGenreGraph() {
    AppState &state = windowState();
    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();
    QTest::mouseClick(menu.findChild<QPushButton *>(QStringLiteral("cmdGraph2")), Qt::LeftButton);
    auto *graph = testsupport::openWindows<graphs::FrmGraph2>().value(0);
    QVERIFY(graph);
    // The button sits on the genre graph window, must cover no other control and must have a
    // tooltip.
    QPushButton *study = graph->cmdStudy();
    QCOMPARE(study->text(), QStringLiteral("弱点を復習"));
    coversNothing(graph, study);
    QVERIFY(!study->toolTip().isEmpty());

    QTest::mouseClick(study, Qt::LeftButton);
    testsupport::flushDeletes();
    // Opening the overview closes the graph window; the deferred deletes are run first so the
    // window is really gone.
    QVERIFY(testsupport::openWindows<graphs::FrmGraph2>().isEmpty());
    auto *overview = testsupport::openWindows<study::FrmStudy>().value(0);
    QVERIFY(overview);
    QVERIFY(menu.isHidden());
    QCOMPARE(overview->cboGenre->currentIndex(), 0);
    // 弱点を復習: the × and △ questions only.
    for (int level = 0; level < study::kMasteryCount; ++level) {
        const auto mastery = static_cast<study::Mastery>(level);
        QCOMPARE(overview->chkLevel[static_cast<size_t>(level)]->isChecked(),
                 mastery == study::Mastery::Wrong || mastery == study::Mastery::Once);
    }
    for (int row = 0; row < overview->model().rowCount(); ++row) {
        const QString level = overview->model().index(row, study::StudyListModel::LevelColumn).data().toString();
        QVERIFY(level == QStringLiteral("×") || level == QStringLiteral("△"));
    }
    overview->close();
    QVERIFY(menu.isVisible());

    // A click on the column of genre C opens the overview filtered to it.
    QTest::mouseClick(menu.findChild<QPushButton *>(QStringLiteral("cmdGraph2")), Qt::LeftButton);
    graph = testsupport::openWindows<graphs::FrmGraph2>().value(0);
    const QRectF column = graph->graph().columns[2];
    // The graph's coordinates are fifteen times the widget's pixels, so the column centre is
    // divided by 15 for the click. It is multiplied back to check that genreAtPoint gives genre 3
    // at that point.
    const QPoint inColumn((column.center().x()) / 15, 5000 / 15);
    QCOMPARE(graphs::genreAtPoint(graph->graph(), QPointF(inColumn) * 15), 3);
    QTest::mouseClick(graph, Qt::LeftButton, {}, inColumn);
    testsupport::flushDeletes();
    overview = testsupport::openWindows<study::FrmStudy>().value(0);
    QVERIFY(overview);
    QCOMPARE(overview->cboGenre->currentIndex(), 3);
    // Combo index 3 is genre C, which holds questions 5 and 6.
    QCOMPARE(overview->model().rowCount(), 2);
}

void TestStudy::overviewFromKeyboard() {
    AppState &state = windowState();
    // Question 5 is flagged before the window opens, so the flagged filter below finds it
    // alongside the question flagged here.
    state.Flags = {testsupport::numberedId(5)};
    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();
    menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QTest::keyClick(&menu, Qt::Key_F, Qt::ControlModifier);
    auto *overview = testsupport::openWindows<study::FrmStudy>().value(0);
    QVERIFY(overview);
    QCOMPARE(overview->focusWidget(), overview->txtSearch);
    // Every control can be told apart by a screen reader and explains itself.
    for (QWidget *control : overview->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // Controls that take no focus, and labels, are skipped; every other direct child needs
        // both an accessible name and a tooltip.
        if (control->focusPolicy() == Qt::NoFocus || qobject_cast<QLabel *>(control)) continue;
        QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QVERIFY2(!control->toolTip().isEmpty(), qPrintable(control->objectName()));
    }

    // Japanese comes in from the input method as committed text; then a typed digit.
    overview->txtSearch->insert(QStringLiteral("もんだい"));
    overview->txtSearch->setText(QStringLiteral("問題"));
    QTest::keyClicks(overview->txtSearch, QStringLiteral("1"));
    // "問題1" is contained in both 問題1 and 問題10.
    QCOMPARE(overview->model().rowCount(), 2); // 問題1 and 問題10
    // Down in the search box moves focus to the list, so Return and F then act on the list.
    QTest::keyClick(overview->txtSearch, Qt::Key_Down);
    QCOMPARE(overview->focusWidget(), overview->lstQuestions);
    QTest::keyClick(overview->lstQuestions, Qt::Key_Return);
    QCOMPARE(overview->shownQuestion(), 1LL);
    QVERIFY(overview->txtDetail->toPlainText().contains(QStringLiteral("解説1")));
    // F in the list flags the current question, question 1, and its row shows ★.
    QTest::keyClick(overview->lstQuestions, Qt::Key_F);
    QVERIFY(state.Flags.contains(testsupport::numberedId(1)));
    QCOMPARE(overview->model().index(0, study::StudyListModel::FlagColumn).data().toString(), QStringLiteral("★"));

    QTest::keyClick(overview->txtSearch, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(overview->txtSearch, Qt::Key_Backspace);
    // With the search cleared, the flagged filter lists questions 1 and 5.
    overview->chkFlagged->setChecked(true);
    QCOMPARE(overview->model().rowCount(), 2);
    // Unticking the first level box hides both flagged questions, since neither has been answered.
    // With nothing listed, the drill button is disabled.
    overview->chkLevel[0]->setChecked(false);
    QCOMPARE(overview->model().rowCount(), 0);
    QVERIFY(!overview->cmdDrill->isEnabled());

    // Escape closes the overview and shows the menu again.
    QTest::keyClick(overview, Qt::Key_Escape);
    QVERIFY(menu.isVisible());
}

// The search finds a note's words, "メモのある問題だけ" lists the questions with a note, and メモ in the detail
// pane edits the shown question's note; the new buttons cover no control.
void TestStudy::notesInTheOverview() {
    AppState &state = windowState();
    // Only question 3 has a note, and its full-width Latin letters and katakana test the search's
    // folding.
    core::setNote(state, testsupport::numberedId(3), QStringLiteral("ＬＤアイソザイムは５分画"));
    menu::FrmMenu menu(state);
    app::connectMenuRequests(menu, state);
    menu.show();
    menu.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QTest::keyClick(&menu, Qt::Key_F, Qt::ControlModifier);
    auto *overview = testsupport::openWindows<study::FrmStudy>().value(0);
    QVERIFY(overview);
    for (QWidget *added : {static_cast<QWidget *>(overview->chkNoted), static_cast<QWidget *>(overview->cmdMemo),
                           static_cast<QWidget *>(overview->cmdPrint), static_cast<QWidget *>(overview->cmdPdf)}) {
        // Each of the four buttons must lie inside the window and cover no other control.
        QVERIFY(overview->rect().contains(added->geometry()));
        coversNothing(overview, added);
    }
    // The memo button is disabled while no question is shown.
    QVERIFY(!overview->cmdMemo->isEnabled());

    // Folded as the rest of the search is: half-width and hiragana find the full-width katakana.
    overview->txtSearch->setText(QStringLiteral("ldあいそざいむ"));
    QCOMPARE(overview->model().rowCount(), 1);
    // entryAt gives the position in the index, and position 2 is question 3.
    QCOMPARE(overview->model().entryAt(0), 2);
    overview->txtSearch->clear();
    overview->chkNoted->setChecked(true);
    QCOMPARE(overview->model().rowCount(), 1);
    overview->chkNoted->setChecked(false);
    QCOMPARE(overview->model().rowCount(), 10);

    overview->lstQuestions->setFocus();
    // Row 4 of the unfiltered list is question 5, which has no note yet.
    overview->lstQuestions->setCurrentIndex(overview->model().index(4, 0));
    QTest::keyClick(overview->lstQuestions, Qt::Key_Return);
    QVERIFY(overview->cmdMemo->isEnabled());
    testsupport::AnswerDialogs<notes::FrmMemo> write([](notes::FrmMemo &editor) {
        QVERIFY(editor.lblQuestion->text().contains(QStringLiteral("問題5")));
        // The F typed in the note editor must go into the note and not flag the question, as the
        // check on Flags below confirms.
        QTest::keyClicks(editor.txtMemo, QStringLiteral("F"));
        editor.cmdClose->click();
    });
    overview->cmdMemo->click();
    QCOMPARE(core::noteOf(state, testsupport::numberedId(5)), QStringLiteral("F"));
    QVERIFY(!state.Flags.contains(testsupport::numberedId(5)));
    // The detail pane ends with the note under its heading, and the noted filter now lists
    // questions 3 and 5.
    QVERIFY(overview->txtDetail->toPlainText().endsWith(QStringLiteral("◇メモ\nF")));
    overview->chkNoted->setChecked(true);
    QCOMPARE(overview->model().rowCount(), 2);
    QTest::keyClick(overview, Qt::Key_Escape);
}

// QTEST_MAIN creates the application object the window tests need, then runs every private slot in
// order, with init() before each and cleanup() after it.
QTEST_MAIN(TestStudy)
#include "test_study.moc"
