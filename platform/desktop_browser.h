#pragma once
#include "platform/browser.h"

#include <QString>

namespace platform {

// The desktop's default browser. Where the desktop's opener ("xdg-open") exists it is run and watched,
// because it reports a missing browser only by its exit status; elsewhere Qt's launcher is asked.
class DesktopBrowser final : public BrowserLauncher {
public:
    // opener: the program to run with the page's address; empty looks for "xdg-open" on the path.
    explicit DesktopBrowser(QString opener = {});
    bool open(const QUrl &url, std::function<void()> failed) override;

    // How long after its start the opener's failure still counts as "no browser": an opener that runs
    // longer has started a browser in the foreground, whose own exit status says nothing about the page.
    static constexpr int kFailureWindowMs = 10000;

private:
    QString opener_;
};

// The process-wide launcher; setBrowserLauncher(nullptr) restores the desktop's default browser.
BrowserLauncher &browserLauncher();
void setBrowserLauncher(BrowserLauncher *launcher);

} // namespace platform
