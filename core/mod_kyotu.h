#pragma once
// Start-up, help and the shared window position: the common module every window uses.
#include "core/app_state.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform {
class BrowserLauncher;
}

namespace core {

// Fills AppState from the files in state.WorkingFolder. screenSizeTwips is the screen's size in twips.
// False when the question bank cannot be read; the caller then reports it and ends without saving.
bool LoadAll(AppState &state, QSizeF screenSizeTwips);

// The two halves of LoadAll: the shared window position from the screen, and everything read from files
// (which needs no screen). With a bankCacheFolder the bank is read through the decoded-bank cache there.
void placeMainWindows(AppState &state, QSizeF screenSizeTwips);
bool LoadFiles(AppState &state, const QString &bankCacheFolder = {});

// The title of velk's messages where a window gives no other.
inline const QString kMessageTitle = QStringLiteral("メッセージ");

// The text of the bank error; the message box takes TitleText as its title.
inline const QString kBankUnreadableMessage = QStringLiteral("問題集ファイルが読み込めません！");

// Settings of a first start.
void applyDefaultSettings(AppState &state);

// Where a smaller window goes: centred on the main-window rectangle at WindowTop/WindowLeft.
// Returns (left, top) in twips.
QPointF centredTopLeft(const AppState &state, QSizeF ownOuterSizeTwips);

// Stores a window's top-left corner in twips (x = left, y = top) as the shared position.
void storeWindowPosition(AppState &state, QPoint topLeftTwips);

// The help page beside the program; in a package build, the shipped one when none is there.
QString helpPagePath();

// Opens help.html in a browser window. False when no browser could be asked; a browser that gives up
// later calls failed.
bool OpenHelp(platform::BrowserLauncher &browser, std::function<void()> failed);

// What to tell the user when the help page cannot be shown at all.
QString helpUnavailableMessage();

} // namespace core
