#pragma once
#include <QUrl>

namespace platform {

// Opens a page in a browser window of its own that outlives the program.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // False when no browser could be told to show the page.
    virtual bool open(const QUrl &url) = 0;
};

} // namespace platform
