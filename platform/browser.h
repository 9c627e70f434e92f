#pragma once
#include <QUrl>

#include <functional>

namespace platform {

// Opens a page in a browser window of its own that outlives the program.
class BrowserLauncher {
public:
    virtual ~BrowserLauncher() = default;
    // False when no browser could be asked to show the page. A browser that was asked and then gives up
    // (its launcher ends in failure) calls failed later, once, on the thread of the windows.
    virtual bool open(const QUrl &url, std::function<void()> failed) = 0;
};

} // namespace platform
