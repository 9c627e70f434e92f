// Shared by the start-up programs, so both stop the clock at the same moment.
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <cstdlib>

namespace benchstartup {

// Ends the process once the watched widget has painted for the first time.
class ExitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Start-up ends with the first paint; the time to tear down is not part of it.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return QObject::eventFilter(watched, event);
    }
};

} // namespace benchstartup
