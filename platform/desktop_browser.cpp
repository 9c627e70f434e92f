#include "platform/desktop_browser.h"

#include <QDesktopServices>

namespace platform {

bool DesktopBrowser::open(const QUrl &url) { return QDesktopServices::openUrl(url); }

namespace {
BrowserLauncher *installed = nullptr;
}

BrowserLauncher &browserLauncher() {
    static DesktopBrowser desktop;
    return installed ? *installed : desktop;
}

void setBrowserLauncher(BrowserLauncher *launcher) { installed = launcher; }

} // namespace platform
