/*
 * Turns SIGTERM and SIGINT into an ordinary close of a window through a pipe: the handler only
 * writes one byte, and a socket notifier on the read end drains the pipe and closes the window
 * from the event loop. closeOnRequest does nothing unless catchCloseRequests made the pipe first,
 * and outside Unix both do nothing.
 */
#include "app/close_requests.h"

#include <QSocketNotifier>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace app {

#ifdef Q_OS_UNIX
namespace {

// A signal handler may only write to a pipe; the event loop reads the other end.
int requestPipe[2] = {-1, -1};

void onCloseRequest(int) {
    const char request = 1;
    [[maybe_unused]] const auto written = ::write(requestPipe[1], &request, 1);
}

} // namespace

void catchCloseRequests() {
    // A second call, or a failed pipe2, installs no handler.
    if (requestPipe[0] >= 0 || ::pipe2(requestPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action = {};
    action.sa_handler = onCloseRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

void closeOnRequest(QWidget &window) {
    if (requestPipe[0] < 0) return;
    auto *notifier = new QSocketNotifier(requestPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char requests[16];
        while (::read(requestPipe[0], requests, sizeof requests) > 0) {}
        window.close();
    });
}
#else
void catchCloseRequests() {}
void closeOnRequest(QWidget &) {}
#endif

} // namespace app
