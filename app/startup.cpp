#include "app/startup.h"

#include "app/menu_requests.h"
#include "core/app_state.h"
#include "core/mod_kyotu.h"
#include "menu/frm_menu.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/twips.h"

#include <QApplication>
#include <QScreen>

#include <future>

namespace app {

int runVelk(int &argc, char **argv, const std::function<void(QWidget &menu)> &onMenuShown) {
    // The files are read while the window system connects; the menu waits for both. Nothing else runs
    // beside the user-interface thread, and the reader has finished before any window exists.
    core::AppState state;
    std::future<bool> filesRead = std::async(std::launch::async, [&state] { return core::LoadFiles(state); });

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velk"));
    platform::setUpJapaneseApplication(application);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSizeF screenPixels = screen ? QSizeF(screen->size()) : QSizeF(1024, 768);

    const bool bankRead = filesRead.get();
    core::placeMainWindows(state, screenPixels * platform::kTwipsPerPixel);
    if (!bankRead) {
        platform::messageBoxes().ok(nullptr, state.TitleText, core::kBankUnreadableMessage);
        return 1;
    }
    if (state.HistoryUnreadable) {
        platform::messageBoxes().ok(
            nullptr, core::kMessageTitle,
            QStringLiteral("解答履歴ファイル「%1」が読み込めないため、履歴なしで始めます。\n"
                           "元のファイルは次に保存するときに「%1.bak」として残します。")
                .arg(state.HistoryFileName));
    }

    menu::FrmMenu menuWindow(state);
    connectMenuRequests(menuWindow, state);
    QObject::connect(&menuWindow, &menu::FrmMenu::closed, &application, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    menuWindow.show();
    if (onMenuShown) onMenuShown(menuWindow);
    return application.exec();
}

} // namespace app
