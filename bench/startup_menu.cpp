// Start-up of velk's menu on a full-size bank and history; exits when the menu is first painted.
// startup_menu --prepare <folder> writes the data once; startup_menu <folder> is the timed run.
#include "bench/bench_fixture.h"
#include "core/mod_kyotu.h"
#include "menu/frm_menu.h"
#include "platform/japanese_ui.h"
#include "platform/twips.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

namespace {
class QuitOnFirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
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
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    platform::installJapaneseTranslation(app);
    core::AppState state;
    if (argc == 2) state.WorkingFolder = QString::fromLocal8Bit(argv[1]);
    const QSizeF screen = QSizeF(QGuiApplication::primaryScreen()->size()) * platform::kTwipsPerPixel;
    if (!core::LoadAll(state, screen)) return 1;
    menu::FrmMenu menuWindow(state);
    QuitOnFirstPaint quitter;
    menuWindow.installEventFilter(&quitter);
    menuWindow.show();
    return app.exec();
}
