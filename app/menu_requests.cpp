#include "app/menu_requests.h"

#include "core/app_state.h"
#include "drill/frm_bango.h"
#include "drill/frm_mondai.h"
#include "graphs/frm_graph1.h"
#include "graphs/frm_graph2.h"
#include "menu/frm_menu.h"
#include "options/frm_option.h"

namespace app {

void connectMenuRequests(menu::FrmMenu &menuWindow, core::AppState &state) {
    menu::FrmMenu *menu = &menuWindow;
    QObject::connect(menu, &menu::FrmMenu::startRequested, menu,
                     [&state, menu] { drill::openQuestionWindow(state, menu); });
    QObject::connect(menu, &menu::FrmMenu::startNumberRequested, menu,
                     [&state, menu] { drill::openStartNumberDialog(state, *menu); });
    QObject::connect(menu, &menu::FrmMenu::graph1Requested, menu, [&state, menu] { graphs::openGraph1(state, *menu); });
    QObject::connect(menu, &menu::FrmMenu::graph2Requested, menu, [&state, menu] { graphs::openGraph2(state, *menu); });
    QObject::connect(menu, &menu::FrmMenu::optionsRequested, menu,
                     [&state, menu] { options::openOptionsWindow(state, *menu); });
}

} // namespace app
