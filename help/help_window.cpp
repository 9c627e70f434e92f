#include "help/help_window.h"

#include "core/mod_kyotu.h"
#include "platform/desktop_browser.h"
#include "platform/message_box.h"

#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace help {

namespace {
QPointer<HelpWindow> theWindow;
constexpr QSize kWindowSize(720, 540);
} // namespace

HelpWindow::HelpWindow(const QString &pagePath) : QWidget(nullptr), page_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Like a browser window it does not keep the program alive once the menu has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    page_->setObjectName(QStringLiteral("txtHelp"));
    page_->setOpenLinks(true);
    page_->setOpenExternalLinks(true);
    page_->setSource(QUrl::fromLocalFile(pagePath));
    const QString title = page_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("ヘルプ") : title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    resize(kWindowSize);
}

HelpWindow *showHelpWindow(QWidget *from) {
    const QString path = core::helpPagePath();
    if (!QFileInfo(path).isFile()) {
        platform::messageBoxes().ok(from, core::kMessageTitle, core::helpUnavailableMessage());
        return nullptr;
    }
    HelpWindow *window = theWindow.data();
    if (!window) {
        window = new HelpWindow(path);
        theWindow = window;
        if (from) {
            QRect frame(QPoint(), window->size());
            frame.moveCenter(from->window()->frameGeometry().center());
            window->move(frame.topLeft());
        }
    }
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

HelpWindow *openHelpWindow() {
    return theWindow.data();
}

void openHelp(QWidget *from) {
    auto fallBack = [owner = QPointer<QWidget>(from)] { showHelpWindow(owner.data()); };
    if (!core::OpenHelp(platform::browserLauncher(), fallBack)) fallBack();
}

} // namespace help
