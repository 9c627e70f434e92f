#pragma once
// Start-up, help and the shared window position: the common module every window uses.
#include "core/app_state.h"
#include "core/messages.h"

#include <QPoint>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform {
class BrowserLauncher;
}

namespace core {

// The two halves of start-up. The shared window position: the main windows centred on the screen, whose
// size is given in twips.
void setStartPosition(AppState &state, QSizeF screenSizeTwips);
// Fills AppState from the files in state.WorkingFolder (which needs no screen). With a bankCacheFolder the
// bank is read through the decoded-bank cache there. False when the question bank cannot be read; the
// caller then reports it and ends without saving.
bool LoadFiles(AppState &state, const QString &bankCacheFolder = {});

// Settings of a first start.
void applyDefaultSettings(AppState &state);

// Where a smaller window goes: centred on the main-window rectangle at WindowTop/WindowLeft.
// Returns (left, top) in twips.
QPointF centredTopLeft(const AppState &state, QSizeF ownOuterSizeTwips);

// Stores a window's top-left corner in twips (x = left, y = top) as the shared position.
void storeWindowPosition(AppState &state, QPoint topLeftTwips);

// The help page beside the program.
QString helpPagePath();

// Opens help.html in a browser window. False when no browser could be asked; a browser that gives up
// later calls failed.
bool openHelpInBrowser(platform::BrowserLauncher &browser, std::function<void()> failed);

// What to tell the user when the help page cannot be shown at all.
QString helpUnavailableMessage();

} // namespace core
