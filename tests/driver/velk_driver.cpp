// A Qt generic plugin that drives the real velk and patch binaries like a user, for tests that must run
// the programs themselves and for the AppStream screenshots. Loaded with
// QT_QPA_GENERIC_PLUGINS=velkdriver:<script>; <script> is "run" (start a run from the menu, mark the first
// choice and judge ten times, close the banner, return to the menu, then 終了), "three" (as "run", but
// it stops after the third verdict and waits), "end" (終了 at once),
// "patch" (patch's one button, then its message), "memo" (start a run, judge the first question, press M,
// type kNote into the note editor and leave it open), "memo-check" (学習状況, only the questions with a
// note, the first one's note told as "note: <text>", then 終了), "mock" (模擬試験, a ミニ模試 started, the first
// three questions answered, then it waits), "mock-check" (はい to the question of a paper left unfinished,
// the state of its first four numbers and its clock told as "mock: ...", 中断, then 終了) or "screenshots=<folder>"
// (the PNGs of scripts/screenshots saved there, then 終了). Every step is announced on standard output before it is
// taken, so that a test can kill the program at that moment.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGenericPlugin>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>

namespace {

void say(const QString &what) {
    std::printf("%s\n", qPrintable(what));
    std::fflush(stdout);
}

QWidget *visibleWindow(const char *name) {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->objectName() == QLatin1String(name)) return window;
    return nullptr;
}

QPushButton *usableButton(QWidget *window, const char *name) {
    auto *button = window->findChild<QPushButton *>(QLatin1String(name));
    return button && button->isVisible() && button->isEnabled() ? button : nullptr;
}

// What the "memo" script types: kana, kanji, a line break and the keys the question window would act on.
const QString kNote = QStringLiteral("ALP は骨型\n1F0Z M");

// A key as the keyboard gives it, to the window that has the focus.
void type(QWidget *target, Qt::Key key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

class Driver : public QObject {
public:
    explicit Driver(const QString &script) : script_(script) { QTimer::singleShot(10, this, &Driver::step); }

private:
    // The next step is a timer of its own, so that it also comes in the loop of a modal window that a click
    // below opens (a repeating timer is not called again while its call runs).
    void step() {
        QTimer::singleShot(10, this, &Driver::step);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            say(QStringLiteral("message: ") + box->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
            // The mock's scripts say はい to its questions.
            if (QAbstractButton *yes = box->button(QMessageBox::Yes); yes && script_.startsWith(QLatin1String("mock")))
                yes->click();
            else
                box->accept();
            return;
        }
        if (QWidget *chooser = visibleWindow("FrmMock")) return inMockChooser(chooser);
        if (QWidget *paper = visibleWindow("FrmMockPaper")) return inMockPaper(paper);
        if (QWidget *updater = visibleWindow("main")) {
            if (QPushButton *run = usableButton(updater, "cmdRun")) {
                say(QStringLiteral("updating"));
                run->click();
            }
            return;
        }
        if (QWidget *editor = visibleWindow("FrmMemo")) return inNoteEditor(editor);
        if (QWidget *study = visibleWindow("FrmStudy")) return inStudy(study);
        if (auto *banner = qobject_cast<QDialog *>(visibleWindow("FrmHantei"))) {
            // Left up for a moment, as a user would read it.
            if (++bannerTicks_ < 20) return;
            bannerTicks_ = 0;
            say(QStringLiteral("banner closed"));
            banner->accept();
            return;
        }
        if (QWidget *question = visibleWindow("FrmMondai")) {
            // "three" stops after its third verdict and waits there to be killed.
            if (script_ == QLatin1String("three") && verdicts_ == 3) return;
            if (QPushButton *judge = usableButton(question, "cmdHantei")) {
                if (QPushButton *first = usableButton(question, "cmdSelect_0")) first->click();
                say(QStringLiteral("judging %1").arg(++verdicts_));
                judge->click();
                if (script_ == QLatin1String("three")) say(QStringLiteral("judged %1").arg(verdicts_));
            } else if (script_ == QLatin1String("memo")) {
                if (!noteOpened_ && usableButton(question, "cmdNote")) {
                    noteOpened_ = true;
                    say(QStringLiteral("pressing M"));
                    type(question, Qt::Key_M, QStringLiteral("m"));
                }
            } else if (QPushButton *next = usableButton(question, "cmdNext")) {
                next->click();
            } else if (QPushButton *back = usableButton(question, "cmdBack")) {
                say(QStringLiteral("back to the menu"));
                back->click();
            }
            return;
        }
        if (QWidget *menu = visibleWindow("FrmMenu")) {
            if (script_ == QLatin1String("mock") && !started_) {
                if (QPushButton *mock = usableButton(menu, "cmdMock")) {
                    started_ = true;
                    say(QStringLiteral("opening the mock paper"));
                    mock->click();
                }
            } else if (script_ == QLatin1String("mock-check") && !typed_) {
                // The paper left unfinished is offered a moment after the menu's first paint: wait for it.
            } else if (script_ == QLatin1String("memo-check") && !started_) {
                if (QPushButton *study = usableButton(menu, "cmdStudy")) {
                    started_ = true;
                    say(QStringLiteral("opening the study overview"));
                    study->click();
                }
            } else if ((script_ == QLatin1String("run") || script_ == QLatin1String("three")
                        || script_ == QLatin1String("memo"))
                       && !started_) {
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

    void inMockChooser(QWidget *chooser) {
        auto *mini = chooser->findChild<QRadioButton *>(QStringLiteral("optMini"));
        QPushButton *start = usableButton(chooser, "cmdStart");
        if (!mini || !start) return;
        mini->setChecked(true);
        say(QStringLiteral("starting a mock paper"));
        start->click();
    }

    // "mock": choices 1, 2 and 3 to the first three questions, each saved as it is given; "mock-check": the
    // numbers' states and the clock told, then 中断.
    void inMockPaper(QWidget *paper) {
        if (script_ == QLatin1String("mock")) {
            if (verdicts_ == 3) return;
            QPushButton *choice = usableButton(paper, qPrintable(QStringLiteral("cmdSelect_%1").arg(verdicts_)));
            QPushButton *next = usableButton(paper, "cmdNext");
            if (!choice || !next) return;
            choice->click();
            say(QStringLiteral("mock answered %1").arg(++verdicts_));
            next->click();
            return;
        }
        if (typed_) return;
        typed_ = true;
        QStringList states;
        for (int i = 1; i <= 4; ++i)
            if (auto *number = paper->findChild<QToolButton *>(QStringLiteral("grid_%1").arg(i)))
                states.append(number->toolTip());
        if (auto *clock = paper->findChild<QLabel *>(QStringLiteral("lblClock"))) states.append(clock->text());
        say(QStringLiteral("mock: ") + states.join(QStringLiteral(" / ")));
        if (QPushButton *back = usableButton(paper, "cmdBack")) back->click();
    }

    // "memo": the note typed key by key into the editor, which is then left open; "memo-check": the note
    // read back and the editor closed.
    void inNoteEditor(QWidget *editor) {
        auto *text = editor->findChild<QPlainTextEdit *>(QStringLiteral("txtMemo"));
        if (!text || typed_) return;
        typed_ = true;
        if (script_ == QLatin1String("memo")) {
            for (const QChar c : kNote)
                if (c == QLatin1Char('\n'))
                    type(text, Qt::Key_Return, QStringLiteral("\r"));
                else
                    type(text, Qt::Key_unknown, QString(c));
            say(QStringLiteral("note typed"));
            return;
        }
        say(QStringLiteral("note: ") + text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\\n")));
        type(text, Qt::Key_Escape, QString());
    }

    void inStudy(QWidget *study) {
        auto *noted = study->findChild<QCheckBox *>(QStringLiteral("chkNoted"));
        auto *list = study->findChild<QTableView *>(QStringLiteral("lstQuestions"));
        if (!noted || !list) return;
        if (!noted->isChecked()) {
            noted->setChecked(true);
            say(QStringLiteral("noted %1").arg(list->model()->rowCount()));
            return;
        }
        if (!typed_ && list->model()->rowCount() > 0) {
            if (QPushButton *memo = usableButton(study, "cmdMemo")) return memo->click();
            list->setFocus();
            list->setCurrentIndex(list->model()->index(0, 0));
            type(list, Qt::Key_Return, QStringLiteral("\r"));
            return;
        }
        if (QPushButton *back = usableButton(study, "cmdBack")) back->click();
    }

    QString script_;
    bool started_ = false;
    bool noteOpened_ = false;
    bool typed_ = false;
    int verdicts_ = 0;
    int bannerTicks_ = 0;
};

constexpr int kRuns = 4;         // runs of ten questions before the graphs are taken
constexpr int kSettleTicks = 15; // a window is grabbed once it has been up this many steps

// The screenshots of the AppStream metadata (scripts/screenshots): the menu, the first question after its
// verdict, and both graphs once a few runs have given them something to show; then velk is ended.
class Shooter : public QObject {
public:
    explicit Shooter(const QString &folder) : folder_(folder) { QTimer::singleShot(10, this, &Shooter::step); }

private:
    // True once the window has settled and is saved as name.png; a failed save ends velk with status 1.
    bool grabbed(QWidget *window, const char *name) {
        if (++settle_ < kSettleTicks) return false;
        settle_ = 0;
        const QString path = QDir(folder_).filePath(QLatin1String(name) + QStringLiteral(".png"));
        if (!window->grab().save(path, "PNG")) {
            std::fprintf(stderr, "velkdriver: cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        say(path);
        return true;
    }

    // Each step is a timer of its own, so that it also comes in the loop of a modal window.
    void step() {
        QTimer::singleShot(10, this, &Shooter::step);
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            box->accept();
            return;
        }
        if (auto *banner = qobject_cast<QDialog *>(visibleWindow("FrmHantei"))) {
            banner->accept();
            return;
        }
        if (QWidget *question = visibleWindow("FrmMondai")) return answer(question);
        for (const auto &[window, file] :
             {std::pair{"FrmGraph1", "graph-time"}, std::pair{"FrmGraph2", "graph-genre"}}) {
            if (QWidget *graph = visibleWindow(window)) {
                if (grabbed(graph, file))
                    if (QPushButton *close = usableButton(graph, "cmdClose")) close->click();
                return;
            }
        }
        if (QWidget *menu = visibleWindow("FrmMenu")) fromMenu(menu);
    }

    void answer(QWidget *question) {
        if (QPushButton *judge = usableButton(question, "cmdHantei")) {
            // Choices that vary from question to question, so that the scores do too.
            const char *choices[] = {"cmdSelect_0", "cmdSelect_2", "cmdSelect_1", "cmdSelect_3",
                                     "cmdSelect_0", "cmdSelect_4", "cmdSelect_2"};
            if (QPushButton *choice = usableButton(question, choices[verdicts_ % 7])) choice->click();
            ++verdicts_;
            judge->click();
        } else if (!questionTaken_) {
            questionTaken_ = grabbed(question, "question");
        } else if (QPushButton *next = usableButton(question, "cmdNext")) {
            next->click();
        } else if (QPushButton *back = usableButton(question, "cmdBack")) {
            ++runs_;
            back->click();
        }
    }

    void fromMenu(QWidget *menu) {
        if (!menuTaken_) {
            menuTaken_ = grabbed(menu, "menu");
        } else if (runs_ < kRuns) {
            if (QPushButton *start = usableButton(menu, "cmdStart")) start->click();
        } else if (graphs_ < 2) {
            if (QPushButton *graph = usableButton(menu, graphs_ == 0 ? "cmdGraph1" : "cmdGraph2")) {
                ++graphs_;
                graph->click();
            }
        } else if (QPushButton *end = usableButton(menu, "cmdEnd")) {
            end->click();
        }
    }

    QString folder_;
    int settle_ = 0;
    int verdicts_ = 0;
    int runs_ = 0;
    int graphs_ = 0;
    bool menuTaken_ = false;
    bool questionTaken_ = false;
};

class DriverPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "velk_driver.json")
public:
    QObject *create(const QString &key, const QString &script) override {
        if (key.compare(QLatin1String("velkdriver"), Qt::CaseInsensitive) != 0) return nullptr;
        const QLatin1String shots("screenshots=");
        if (script.startsWith(shots)) return new Shooter(script.mid(shots.size()));
        return new Driver(script);
    }
};

} // namespace

#include "velk_driver.moc"
