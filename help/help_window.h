#pragma once
// Help from every window's ヘルプ button: help.html in a browser window, or in a small window of the
// program's own when no browser can show it.
#include <QWidget>

class QTextBrowser;

namespace help {

// Opens help.html for the window `from`: in a browser window when one opens it; otherwise (no browser,
// or one that gives up) in the built-in help window; when the page itself is missing, a message names it.
void openHelp(QWidget *from);

// The built-in help window: the page with its links, in a window that lives on by itself.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &pagePath);
    QTextBrowser *page() const { return page_; }

private:
    QTextBrowser *page_;
};

// Shows help.html in the one built-in help window (opening it, or bringing the open one to the front),
// centred over `from`. When the page is missing, says so and returns nullptr.
HelpWindow *showHelpWindow(QWidget *from);

// The open built-in help window, or nullptr.
HelpWindow *openHelpWindow();

} // namespace help
