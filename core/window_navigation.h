#pragma once
// How velk's windows share one screen position: main windows open at it, small windows centre on the
// main-window rectangle there, and a window that is left hands its position to the next. Every placement
// keeps the window on its screen (platform::keepOnScreen); where it fits, that changes nothing.
#include <QSize>
#include <QSizeF>
#include <QString>

class QPushButton;

class QWidget;

namespace core {

struct AppState;

// A main window (menu, question window, graphs, options) takes the shared position. A window of the fixed
// design larger than its screen is drawn at the largest factor that fits (platform::fitToScreen).
void placeMainWindow(QWidget &window, const AppState &state);

// A small window centres itself on the main-window rectangle at the shared position. The centre is not
// rounded to twips; only the platform's whole pixel rounds it.
void centreSmallWindow(QWidget &window, const AppState &state);
// The same for a window whose nominal outer size (twips) is not the one it has on screen.
void centreSmallWindow(QWidget &window, const AppState &state, QSizeF ownOuterSizeTwips);

// Before opening another window or going back to the menu: the window's position becomes the shared one.
void storeWindowPosition(AppState &state, const QWidget &window);

// Opens a main window in the menu's place (where it placed itself when it loaded) and hides the menu;
// returnToMenu brings the menu back.
void showInPlaceOfMenu(QWidget &window, QWidget *menu);

// The look of the main windows: the forms' light green behind every control, and a focus frame that
// shows on it.
void applyFormStyle(QWidget &window);

// Going back: stores the leaving window's position, then moves the menu there and shows it, which runs
// its refresh. The leaving window closes itself (or is already closing).
void returnToMenu(AppState &state, const QWidget &leaving, QWidget *menu);

// A resizable window of velk's own opens at the size it had last (`sizeKey` in "velk.ini", else
// `defaultSize`), never smaller than its layout needs nor larger than its screen, at the shared position.
void placeOwnWindow(QWidget &window, const AppState &state, const QString &sizeKey, QSize defaultSize);

// A button of velk's own resizable windows: the forms' font, never the default button, with a tooltip.
QPushButton *ownWindowButton(QWidget &parent, const char *name, const QString &text, const QString &tip,
                             QSize minimumSize = QSize(110, 32));

} // namespace core
