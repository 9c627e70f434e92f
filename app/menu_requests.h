#pragma once
// The one place where the menu's requests meet the windows that answer them.

namespace core {
struct AppState;
}
namespace menu {
class FrmMenu;
}

namespace app {

void connectMenuRequests(menu::FrmMenu &menuWindow, core::AppState &state);

} // namespace app
