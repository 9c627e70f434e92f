#pragma once
// Everything velk does from main() on: start-up, the menu, the event loop.
#include "platform/folder_lock.h"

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

// The file in the working folder that one running velk holds locked.
inline const QString kLockFileName = QStringLiteral("velk.lock");

// Start-up once QApplication exists: takes the working folder's lock (a folder that cannot be locked is
// said before anything is read, and still used), reads the files (the bank through the
// cache in bankCacheFolder when one is given), says what could not be read, and creates the menu, not yet
// shown. Without a menu the program stops with exitStatus. The lock is held while `lock` lives.
struct Started {
    std::unique_ptr<platform::FolderLock> lock;
    std::unique_ptr<menu::FrmMenu> menu;
    int exitStatus = 0;
};
Started startVelk(core::AppState &state, const QString &bankCacheFolder);

// Calls step once, just after widget's first paint (a moment later, so that what it painted reaches the
// screen first), or a second after now when it was not painted by then.
void afterFirstPaint(QWidget &widget, std::function<void()> step);

// A package build's start: the per-user installation folder is made ready from seedFolder and becomes the
// working folder. A problem is told in a message box; false when the folder cannot be entered.
bool enterInstallationFolder(const QString &seedFolder);

// The notice for a second velk started in the same folder.
QString alreadyRunningMessage();
// The notice, at each start, for a folder that no lock keeps to one velk, with what to do about the lock
// file at lockFilePath.
QString lockUnavailableMessage(const QString &lockFilePath);
// The notice for a history that exists but cannot be read.
QString historyUnreadableMessage(const QString &historyFileName);
// The notice for settings files that exist but cannot be read; neither is written in this session.
QString settingsUnreadableMessage(const QString &settingsFileName, const QString &genreFileName);
// The notice for velk's own settings file when it exists but cannot be read.
QString preferencesUnreadableMessage(const QString &preferencesFileName);
// The notice for a note file that exists but cannot be read.
QString notesUnreadableMessage(const QString &noteFileName);
// The notice for a flag file that exists but cannot be read.
QString flagsUnreadableMessage(const QString &flagFileName);

} // namespace app
