#pragma once
// Everything velk does from main() on: start-up, the menu, the event loop.
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace core {
struct AppState;
}
namespace menu {
class FrmMenu;
}

namespace app {

// Runs velk in the current working folder and returns the program's exit status. onMenuShown, when
// given, is called once the menu has been shown (the start-up benchmark ends there).
int runVelk(int &argc, char **argv, const std::function<void(QWidget &menu)> &onMenuShown = {});

// Start-up once QApplication exists: reads the files (the bank through the cache in bankCacheFolder when
// one is given), says what could not be read, and creates the menu, not yet shown. Without a menu the
// program stops with exitStatus.
struct Started {
    std::unique_ptr<menu::FrmMenu> menu;
    int exitStatus = 0;
};
Started startVelk(core::AppState &state, const QString &bankCacheFolder);

// The notice for a history that exists but cannot be read.
QString historyUnreadableMessage(const QString &historyFileName);
// The notice for settings files that exist but cannot be read; neither is written in this session.
QString settingsUnreadableMessage(const QString &settingsFileName, const QString &genreFileName);
// The notice for a flag file that exists but cannot be read.
QString flagsUnreadableMessage(const QString &flagFileName);

} // namespace app
