// The yardstick for start-up: a bare Qt program showing one empty fixed-size window.
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <QWidget>

namespace {
class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Start-up ends with the first paint; the time to tear down is not part of it.
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, [] { std::_Exit(0); });
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(765, 546);
    QuitOnFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}
