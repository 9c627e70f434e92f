// A Qt generic plugin that drives the real velk binary like a user, for tests that must run the program
// itself. Loaded with QT_QPA_GENERIC_PLUGINS=velkdriver:<script>; <script> is "run" (start a run from the
// menu, mark the first choice and judge ten times, close the banner, return to the menu, then 終了) or
// "end" (終了 at once). Every step is announced on standard output before it is taken, so that a test can
// kill the program at that moment.
#include <QApplication>
#include <QDialog>
#include <QGenericPlugin>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

class Driver : public QObject {
public:
    explicit Driver(const QString &script) : script_(script) { QTimer::singleShot(10, this, &Driver::step); }

private:
    static void say(const QString &what) {
        std::printf("%s\n", qPrintable(what));
        std::fflush(stdout);
    }

    static QWidget *visibleWindow(const char *name) {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName() == QLatin1String(name)) return window;
        return nullptr;
    }

    static QPushButton *usableButton(QWidget *window, const char *name) {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        return button && button->isVisible() && button->isEnabled() ? button : nullptr;
    }

    // The next step is a timer of its own, so that it also comes in the loop of a modal window that a click
    // below opens (a repeating timer is not called again while its call runs).
    void step() {
        QTimer::singleShot(10, this, &Driver::step);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            say(QStringLiteral("message: ") + box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
            box->accept();
            return;
        }
        if (auto *banner = qobject_cast<QDialog *>(visibleWindow("FrmHantei"))) {
            // Left up for a moment, as a user would read it.
            if (++bannerTicks_ < 20) return;
            bannerTicks_ = 0;
            say(QStringLiteral("banner closed"));
            banner->accept();
            return;
        }
        if (QWidget *question = visibleWindow("FrmMondai")) {
            if (QPushButton *judge = usableButton(question, "cmdHantei")) {
                if (QPushButton *first = usableButton(question, "cmdSelect_0")) first->click();
                say(QStringLiteral("judging %1").arg(++verdicts_));
                judge->click();
            } else if (QPushButton *next = usableButton(question, "cmdNext")) {
                next->click();
            } else if (QPushButton *back = usableButton(question, "cmdBack")) {
                say(QStringLiteral("back to the menu"));
                back->click();
            }
            return;
        }
        if (QWidget *menu = visibleWindow("FrmMenu")) {
            if (script_ == QLatin1String("run") && !started_) {
                if (QPushButton *start = usableButton(menu, "cmdStart")) {
                    started_ = true;
                    say(QStringLiteral("starting a run"));
                    start->click();
                }
            } else if (QPushButton *end = usableButton(menu, "cmdEnd")) {
                say(QStringLiteral("ending"));
                end->click();
            }
        }
    }

    QString script_;
    bool started_ = false;
    int verdicts_ = 0;
    int bannerTicks_ = 0;
};

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "velk_driver.json")
public:
    QObject *create(const QString &key, const QString &script) override {
        if (key.compare(QLatin1String("velkdriver"), Qt::CaseInsensitive) != 0) return nullptr;
        return new Driver(script);
    }
};

} // namespace

#include "velk_driver.moc"
