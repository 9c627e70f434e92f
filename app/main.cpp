// velk: start-up. The bank is read before any window appears; the menu is the root window from then on.
#include "core/app_state.h"
#include "core/mod_kyotu.h"
#include "menu/frm_menu.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/twips.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velk"));
    platform::installFontSubstitutions();
    platform::installJapaneseTranslation(app);

    core::AppState state;
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSizeF screenTwips = screen ? QSizeF(screen->size()) * platform::kTwipsPerPixel : QSizeF(1024 * 15, 768 * 15);
    if (!core::LoadAll(state, screenTwips)) {
        platform::messageBoxes().ok(nullptr, state.TitleText, core::kBankUnreadableMessage);
        return 1;
    }
    if (state.HistoryUnreadable) {
        platform::messageBoxes().ok(
            nullptr, platform::kMessageTitle,
            QStringLiteral("解答履歴ファイル「%1」が読み込めないため、履歴なしで始めます。\n"
                           "元のファイルは次に保存するときに「%1.bak」として残します。")
                .arg(state.HistoryFileName));
    }

    menu::FrmMenu menuWindow(state);
    QObject::connect(&menuWindow, &menu::FrmMenu::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    menuWindow.show();
    return app.exec();
}
