// Start-up of velk on a full-size bank and history, up to the first paint of the menu.
// startup_menu --prepare <folder> writes the data once; startup_menu <folder> is the timed run.
#include "app/startup.h"
#include "bench/bench_fixture.h"
#include "bench/exit_on_first_paint.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

int main(int argc, char *argv[]) {
    if (argc == 3 && QByteArray(argv[1]) == "--prepare") {
        QCoreApplication core(argc, argv);
        benchfixture::writeFolder(QString::fromLocal8Bit(argv[2]), 2000, 9999);
        return 0;
    }
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
    int appArgc = 1;
    benchstartup::ExitOnFirstPaint exitOnPaint;
    return app::runVelk(appArgc, argv, [&](QWidget &menu) { menu.installEventFilter(&exitOnPaint); });
}
