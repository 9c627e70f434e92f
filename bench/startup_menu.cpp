// Start-up of velk, up to the first paint of the menu.
// startup_menu --prepare <folder> [questions [records]] writes a generated bank (2,000 questions) and a
// full history (9,999 records) once; startup_menu <folder> is the timed run in that folder.
#include "app/startup.h"
#include "bench/bench_fixture.h"
#include "bench/exit_on_first_paint.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

int main(int argc, char *argv[]) {
    if (argc >= 3 && argc <= 5 && QByteArray(argv[1]) == "--prepare") {
        QCoreApplication core(argc, argv);
        const int questions = argc > 3 ? QByteArray(argv[3]).toInt() : 2000;
        const int records = argc > 4 ? QByteArray(argv[4]).toInt() : 9999;
        if (questions < 2 || records < 0 || records > 9999) return 2;
        benchfixture::writeFolder(QString::fromLocal8Bit(argv[2]), questions, records);
        return 0;
    }
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) return 2;
    int appArgc = 1;
    benchstartup::ExitOnFirstPaint exitOnPaint;
    return app::runVelk(appArgc, argv, [&](QWidget &menu) { menu.installEventFilter(&exitOnPaint); });
}
