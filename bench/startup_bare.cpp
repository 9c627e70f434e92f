// The yardstick for start-up: a bare Qt program showing one empty fixed-size window.
#include "bench/exit_on_first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(765, 546);
    benchstartup::ExitOnFirstPaint exitOnPaint;
    window.installEventFilter(&exitOnPaint);
    window.show();
    return app.exec();
}
