#include "core/window_navigation.h"

#include "core/app_state.h"
#include "core/window_position.h"
#include "platform/focus_frame.h"
#include "platform/japanese_ui.h"
#include "platform/screen_fit.h"
#include "platform/window_geometry.h"

#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace core {

void placeMainWindow(QWidget &window, const AppState &state) {
    platform::moveToTwips(window, state.WindowTop, state.WindowLeft);
    // A form larger than its screen is drawn smaller; where it fits this changes nothing.
    platform::fitToScreen(window);
    platform::keepOnScreen(window);
}

void centreSmallWindow(QWidget &window, const AppState &state) {
    platform::fitToScreen(window);
    centreSmallWindow(window, state, platform::outerSizeTwips(window));
}

void centreSmallWindow(QWidget &window, const AppState &state, QSizeF ownOuterSizeTwips) {
    const QPointF topLeft = centredTopLeft(state, ownOuterSizeTwips);
    platform::moveToTwips(window, topLeft.y(), topLeft.x());
    platform::keepOnScreen(window);
}

void storeWindowPosition(AppState &state, const QWidget &window) {
    storeWindowPosition(state, platform::topLeftTwips(window));
}

void showInPlaceOfMenu(QWidget &window, QWidget *menu) {
    window.show();
    if (menu) menu->hide();
}

void applyFormStyle(QWidget &window) {
    QPalette form = window.palette();
    form.setColor(QPalette::Window, QColor(128, 255, 128));
    window.setPalette(form);
    window.setAutoFillBackground(true);
    // The style's own focus mark is faint on the green; a black frame is not.
    platform::showFocusFrame(window);
}

void returnToMenu(AppState &state, const QWidget &leaving, QWidget *menu) {
    storeWindowPosition(state, leaving);
    if (!menu) return;
    placeMainWindow(*menu, state);
    menu->show();
    menu->activateWindow();
}

void placeOwnWindow(QWidget &window, const AppState &state, const QString &sizeKey, QSize defaultSize) {
    QSize size = state.Preferences.size(sizeKey).value_or(defaultSize).expandedTo(window.minimumSizeHint());
    // The frame too must fit: a window as tall as the screen would lose its bottom row of buttons under it.
    const QSize frame = platform::outerRect(window).size() - window.size();
    if (const QScreen *shown = window.screen()) size = size.boundedTo(shown->availableGeometry().size() - frame);
    window.resize(size);
    placeMainWindow(window, state);
}

QPushButton *ownWindowButton(QWidget &parent, const char *name, const QString &text, const QString &tip,
                             QSize minimumSize) {
    auto *button = new QPushButton(text, &parent);
    button->setObjectName(QLatin1String(name));
    button->setFont(platform::formFont(platform::kPGothicFont, 9.75));
    button->setAutoDefault(false);
    button->setToolTip(tip);
    button->setMinimumSize(minimumSize);
    return button;
}

} // namespace core
