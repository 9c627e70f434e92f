#pragma once
#include "platform/browser.h"

namespace platform {

class DesktopBrowser final : public BrowserLauncher {
public:
    bool open(const QUrl &url) override;
};

// The process-wide launcher; setBrowserLauncher(nullptr) restores the desktop's default browser.
BrowserLauncher &browserLauncher();
void setBrowserLauncher(BrowserLauncher *launcher);

} // namespace platform
