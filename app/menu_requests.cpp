#include "app/menu_requests.h"

#include "core/app_state.h"
#include "drill/frm_bango.h"
#include "drill/frm_mondai.h"
#include "drill/frm_picture.h"
#include "drill/run_plans.h"
#include "graphs/frm_graph1.h"
#include "graphs/frm_graph2.h"
#include "menu/frm_menu.h"
#include "mock/frm_mock.h"
#include "mock/frm_mock_paper.h"
#include "options/frm_option.h"
#include "record/frm_record.h"
#include "study/frm_study.h"

namespace app {
namespace {

// The study overview in the place of the window that asked for it; a run from its list takes its place
// in turn, and the question window returns to the overview, which shows the new results.
void openStudy(core::AppState &state, menu::FrmMenu *menu, int genre, bool weakOnly = false) {
    study::FrmStudy *overview = study::openStudyWindow(state, *menu, genre, weakOnly);
    QObject::connect(
        overview, &study::FrmStudy::runRequested, overview,
        [&state, overview](const drill::RunPlan &plan) { drill::openQuestionWindow(state, plan, overview); });
    QObject::connect(overview, &study::FrmStudy::figureRequested, overview,
                     [&state] { drill::showFigureViewer(state); });
}

} // namespace

mock::MockLinks mockLinks(core::AppState &state) {
    mock::MockLinks links;
    // The paper window takes the answer keys the viewer passes on; the results window has none to take.
    links.showFigure = [&state](QWidget *asker) {
        drill::showFigureViewer(state, qobject_cast<mock::FrmMockPaper *>(asker) ? asker : nullptr);
    };
    links.startRun = [&state](const drill::RunPlan &plan, QWidget *returnTo) {
        return drill::openQuestionWindow(state, plan, returnTo) != nullptr;
    };
    return links;
}

void connectMenuRequests(menu::FrmMenu &menuWindow, core::AppState &state) {
    menu::FrmMenu *menu = &menuWindow;
    QObject::connect(menu, &menu::FrmMenu::startRequested, menu,
                     [&state, menu] { drill::openQuestionWindow(state, drill::selectionPlan(state), menu); });
    QObject::connect(menu, &menu::FrmMenu::startNumberRequested, menu,
                     [&state, menu] { drill::openStartNumberDialog(state, *menu); });
    QObject::connect(menu, &menu::FrmMenu::graph1Requested, menu, [&state, menu] { graphs::openGraph1(state, *menu); });
    QObject::connect(menu, &menu::FrmMenu::graph2Requested, menu, [&state, menu] {
        graphs::FrmGraph2 *graph = graphs::openGraph2(state, *menu);
        QObject::connect(graph, &graphs::FrmGraph2::studyRequested, graph, [&state, menu, graph](int genre) {
            graph->close(); // back to the menu, which the overview then replaces
            openStudy(state, menu, genre);
        });
        QObject::connect(graph, &graphs::FrmGraph2::weakReviewRequested, graph, [&state, menu, graph] {
            graph->close();
            openStudy(state, menu, 0, true);
        });
    });
    QObject::connect(menu, &menu::FrmMenu::studyRequested, menu, [&state, menu] { openStudy(state, menu, 0); });
    // 今日の復習: with nothing due, the plan's message says when the next questions are.
    QObject::connect(menu, &menu::FrmMenu::reviewRequested, menu,
                     [&state, menu] { drill::openQuestionWindow(state, drill::reviewPlan(state), menu); });
    QObject::connect(menu, &menu::FrmMenu::recordRequested, menu,
                     [&state, menu] { record::openRecordWindow(state, *menu); });
    QObject::connect(menu, &menu::FrmMenu::mockRequested, menu,
                     [&state, menu] { mock::openMockWindow(state, *menu, mockLinks(state)); });
    QObject::connect(menu, &menu::FrmMenu::optionsRequested, menu,
                     [&state, menu] { options::openOptionsWindow(state, *menu); });
}

} // namespace app
