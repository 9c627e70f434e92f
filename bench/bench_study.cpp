// The study overview with 20,000 questions and a full history of 9,999 records: the levels and the folded
// texts alone, opening the window from the menu's request to its first paint, and one key typed in the
// search field until the list has been painted again.
#include "app/menu_requests.h"
#include "bench/bench_fixture.h"
#include "bench/open_window.h"
#include "core/app_state.h"
#include "menu/frm_menu.h"
#include "study/frm_study.h"
#include "study/study_logic.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int kQuestions = 20000;
constexpr int kHistory = 9999;

// Answers of every kind, so the questions spread over the five levels; some flags.
void fillStudied(core::AppState &app) {
    benchfixture::fillState(app, kQuestions, kHistory);
    app.TitleText = QStringLiteral("臨床検査技師国家試験問題集 2004");
    std::vector<core::HistoryRecord> history;
    history.reserve(kHistory);
    for (std::int64_t h = 1; h <= kHistory; ++h) {
        // Question ids come back every 2,000 records: the later answers of a question decide its level.
        const std::int64_t question = (h - 1) % 2000 + 1;
        const std::int64_t round = (h - 1) / 2000;
        core::HistoryRecord record = app.QuestionHistory.record(h);
        record.QuestionId = app.QuestionBank.question(question).MONDAI_ID;
        record.GenreCode = app.QuestionBank.question(question).GENRE;
        record.Result = (question * 7 + round) % 5 < 3 ? core::AnswerResult::Correct : core::AnswerResult::Wrong;
        history.push_back(std::move(record));
    }
    app.QuestionHistory.assign(std::move(history));
    for (int q = 1; q <= kQuestions; q += 37) app.Flags.insert(app.QuestionBank.question(q).MONDAI_ID);
}

void BM_BuildIndex(benchmark::State &state) {
    core::AppState app;
    fillStudied(app);
    for (auto _ : state) benchmark::DoNotOptimize(study::buildIndex(app));
}
BENCHMARK(BM_BuildIndex)->Unit(benchmark::kMillisecond);

// From the menu's request (Ctrl+F) to the overview's first paint.
void BM_OpenStudy(benchmark::State &state) {
    core::AppState app;
    fillStudied(app);
    menu::FrmMenu menu(app);
    app::connectMenuRequests(menu, app);
    menu.show();
    QCoreApplication::processEvents();
    benchwindows::timeOpenings<study::FrmStudy>(state, [&menu] {
        menu.storePosition();
        emit menu.studyRequested();
    });
}
BENCHMARK(BM_OpenStudy)->UseManualTime()->Unit(benchmark::kMillisecond);

// One key in the search field: from the search `before` to `after`, timed from the key to the end of the
// repaint. Each iteration first puts `before` back (not timed).
void searchKey(benchmark::State &state, const QString &before, const QString &after) {
    core::AppState app;
    fillStudied(app);
    study::FrmStudy window(app, nullptr);
    window.show();
    QCoreApplication::processEvents();
    QLineEdit *field = window.txtSearch;
    field->setFocus();
    const bool erase = after.size() < before.size();
    const QString typed = erase ? QString() : after.mid(before.size());
    int rows = 0;
    for (auto _ : state) {
        field->setText(before);
        field->setCursorPosition(static_cast<int>(before.size()));
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        QKeyEvent press(QEvent::KeyPress, erase ? Qt::Key_Backspace : Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::processEvents();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        rows = window.model().rowCount();
    }
    if (field->text() != after) state.SkipWithError("the key did not give the expected search");
    state.counters["rows"] = rows;
}

// The first key: every question is looked at, and almost all of them are listed.
void BM_SearchFirstKey(benchmark::State &state) {
    searchKey(state, QString(), QStringLiteral("a"));
}
BENCHMARK(BM_SearchFirstKey)->UseManualTime()->Unit(benchmark::kMillisecond);

// A key that narrows the search: only the earlier matches are looked at.
void BM_SearchNarrowingKey(benchmark::State &state) {
    searchKey(state, QStringLiteral("アルブミ"), QStringLiteral("アルブミン"));
}
BENCHMARK(BM_SearchNarrowingKey)->UseManualTime()->Unit(benchmark::kMillisecond);

// Backspace widens the search: every question is looked at again through its whole text, none matches.
void BM_SearchBackspaceNoMatch(benchmark::State &state) {
    searchKey(state, QStringLiteral("ぞうきんx"), QStringLiteral("ぞうきん"));
}
BENCHMARK(BM_SearchBackspaceNoMatch)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return benchwindows::runWindowBenchmarks(argc, argv);
}
