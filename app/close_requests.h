#pragma once
// SIGTERM (a session that ends) and SIGINT (Ctrl+C in a terminal) ask velk to close, as the close box does,
// instead of ending it on the spot with the answers of the session unsaved.
class QWidget;

namespace app {

// Catches the requests from now on; one that comes before closeOnRequest waits for it. Call it before any
// thread is started.
void catchCloseRequests();

// Closes window (with its close event) on every request caught, once the event loop runs.
void closeOnRequest(QWidget &window);

} // namespace app
