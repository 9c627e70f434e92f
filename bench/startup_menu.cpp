// Start-up of velk on a full-size bank and history, up to the first paint of the menu.
// startup_menu --prepare <folder> writes the data once; startup_menu <folder> is the timed run.
#include "app/startup.h"
#include "bench/bench_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {
class ExitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Start-up ends with the first paint; the time to tear down is not part of it.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char *argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--prepare") {
        QCoreApplication core(argc, argv);
        benchfixture::writeFolder(QString::fromLocal8Bit(argv[2]), 2000, 9999);
        return 0;
    }
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
    int appArgc = 1;
    ExitOnFirstPaint exitOnPaint;
    return app::runVelk(appArgc, argv, [&](QWidget &menu) { menu.installEventFilter(&exitOnPaint); });
}
