#pragma once
// The one place where the menu's requests meet the windows that answer them.

namespace core {
struct AppState;
}
namespace menu {
class FrmMenu;
}

namespace mock {
struct MockLinks;
}

namespace app {

// What the mock windows may ask of the other subsystems' windows: the figure viewer and a drill run.
mock::MockLinks mockLinks(core::AppState &state);

void connectMenuRequests(menu::FrmMenu &menuWindow, core::AppState &state);

} // namespace app
