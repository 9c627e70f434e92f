#include "app/startup.h"

#include "app/close_requests.h"
#include "app/command_line.h"
#include "app/menu_requests.h"
#include "assets/art.h"
#include "core/app_state.h"
#include "core/backup.h"
#include "core/candidate_files.h"
#include "core/installation_folder.h"
#include "core/messages.h"
#include "core/window_position.h"
#include "help/help_window.h"
#include "menu/frm_menu.h"
#include "mock/frm_mock.h"
#include "platform/folder_lock.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

namespace app {

QString historyUnreadableMessage(const QString &historyFileName) {
    return QStringLiteral("解答履歴ファイル「%1」が読み込めないため、履歴なしで始めます。\n"
                          "元のファイルは次に保存するときに「%1.bak」として残します。")
        .arg(historyFileName);
}

QString settingsUnreadableMessage(const QString &settingsFileName, const QString &genreFileName) {
    return QStringLiteral("設定ファイル「%1」「%2」を読み込めませんでした。\n"
                          "この2つのファイルは書き換えずにそのまま残します（今回変更した設定は保存されません）。")
        .arg(settingsFileName, genreFileName);
}

bool enterInstallationFolder(const QString &seedFolder) {
    const core::PreparedFolder prepared = core::prepareInstallationFolder(seedFolder);
    core::printNotices(prepared);
    if (!prepared.problem.isEmpty()) platform::messageBoxes().ok(nullptr, core::kMessageTitle, prepared.problem);
    if (QDir::setCurrent(prepared.folder)) return true;
    platform::messageBoxes().ok(nullptr, core::kMessageTitle,
                                QStringLiteral("個人用のインストールフォルダーを開けないため、終了します。\n%1")
                                    .arg(QDir::toNativeSeparators(prepared.folder)));
    return false;
}

QString preferencesUnreadableMessage(const QString &preferencesFileName) {
    return QStringLiteral("設定ファイル「%1」が読み込めないため、velk が追加した機能の設定を初期値に戻して始めます。\n"
                          "元のファイルは次に保存するときに「%1.bak」として残します。")
        .arg(preferencesFileName);
}

QString notesUnreadableMessage(const QString &noteFileName) {
    return QStringLiteral("メモのファイル「%1」が読み込めないため、メモなしで始めます。\n"
                          "元のファイルは次にメモを保存するときに「%1.bak」として残します。")
        .arg(noteFileName);
}

QString flagsUnreadableMessage(const QString &flagFileName) {
    return QStringLiteral("付箋ファイル「%1」が読み込めないため、付箋なしで始めます。\n"
                          "元のファイルは次に付箋を保存するときに「%1.bak」として残します。")
        .arg(flagFileName);
}

QString alreadyRunningMessage() {
    return QStringLiteral("このフォルダーでは velk がすでに起動しています。\n"
                          "同じフォルダーで二つの velk を同時に使うと、解答履歴が失われます。\n"
                          "こちらは終了しますので、起動している velk をお使いください。");
}

QString lockUnavailableMessage(const QString &lockFilePath) {
    const QFileInfo file(lockFilePath);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    const QString what =
        file.isSymLink() || (file.exists() && !file.isFile())
            ? QStringLiteral("ロック用のファイル「%1」が、フォルダーやリンクなど、ふつうのファイルではありません。\n"
                             "velk を終了してから「%1」を削除するか名前を変えて、起動し直してください。")
            : QStringLiteral(
                "ロック用のファイル「%1」を開けないか、このフォルダーのあるディスクがロックに対応していません。\n"
                "velk を終了し、「%1」とそのフォルダーに書き込めるようにしてから起動し直してください"
                "（ネットワーク上のフォルダーでは、ロックが使えないことがあります）。");
    return QStringLiteral(
               "このフォルダーをロックできないため、同じフォルダーで二つ目の velk が起動されても止められません。\n")
           + what.arg(shown)
           + QStringLiteral("\nこのまま使うときは、ほかに velk が起動していないことを確かめてください。"
                            "二つの velk がそれぞれ保存すると、片方の解答が保存されないことがあります。");
}

namespace {

// Calls step once, just after the first paint of widget (so the painted window reaches the screen first),
// or after a second when the window is not painted by then (started minimised).
class AfterFirstPaint : public QObject {
public:
    AfterFirstPaint(QWidget &widget, std::function<void()> step) : QObject(&widget), step_(std::move(step)) {
        widget.installEventFilter(this);
        QTimer::singleShot(1000, this, [this] { run(); });
    }
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run() {
        if (!step_) return;
        parent()->removeEventFilter(this);
        std::exchange(step_, {})();
        deleteLater();
    }
    std::function<void()> step_;
};

// What the menu's first paint need not wait for: the answer log's lines (the menu's count of 今日の復習
// follows them), the notice of lines it skipped, and the day's first backup (the UI thread only reads the
// files as last saved).
void finishStart(core::AppState &state, QWidget &menuWindow) {
    state.AnswerLog.finishReading();
    const QString skippedLines = core::takeSkippedLinesNotice(state);
    if (!skippedLines.isEmpty()) platform::messageBoxes().ok(&menuWindow, core::kMessageTitle, skippedLines);
    QPointer<QWidget> menu(&menuWindow);
    backup::startDailyBackup(state, [menu](const QString &problem) {
        QMetaObject::invokeMethod(
            qApp, [menu, problem] { platform::messageBoxes().ok(menu, core::kMessageTitle, problem); },
            Qt::QueuedConnection);
    });
}

} // namespace

void afterFirstPaint(QWidget &widget, std::function<void()> step) {
    new AfterFirstPaint(widget, std::move(step));
}

Started startVelk(core::AppState &state, const QString &bankCacheFolder) {
    // One velk per folder: two would each save the files as they read them, undoing the other's answers.
    auto lock = std::make_unique<platform::FolderLock>();
    const QString lockFile = state.filePath(kLockFileName);
    switch (lock->lock(lockFile)) {
    case platform::FolderLock::Outcome::Locked:
        break;
    case platform::FolderLock::Outcome::HeldElsewhere:
        platform::messageBoxes().ok(nullptr, core::kMessageTitle, alreadyRunningMessage());
        return {nullptr, nullptr, 1};
    case platform::FolderLock::Outcome::Unavailable:
        // Said at every start, before anything is read or saved; velk still starts, since refusing would
        // take the drill away over a folder the user may not be able to change, and a save still never
        // replaces a file that changed on disk since it was read.
        platform::messageBoxes().ok(nullptr, core::kMessageTitle, lockUnavailableMessage(lockFile));
        break;
    }
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSizeF screenPixels = screen ? QSizeF(screen->size()) : QSizeF(1024, 768);
    core::setStartPosition(state, screenPixels * platform::kTwipsPerPixel);
    // A restore cut short is finished (or dropped) before any file is read.
    const QString restoreNotice = backup::finishInterruptedRestore(state);
    if (!restoreNotice.isEmpty()) platform::messageBoxes().ok(nullptr, core::kMessageTitle, restoreNotice);
    // The answer log's lines are parsed once the menu is up (afterFirstPaint), or when something asks first.
    state.AnswerLog.parseAtFirstUse();
    if (!core::loadFiles(state, bankCacheFolder)) {
        platform::messageBoxes().ok(nullptr, state.TitleText, core::kBankUnreadableMessage);
        return {nullptr, nullptr, 1};
    }
    if (state.HistoryUnreadable)
        platform::messageBoxes().ok(nullptr, core::kMessageTitle, historyUnreadableMessage(state.HistoryFileName));
    if (state.FlagsUnreadable)
        platform::messageBoxes().ok(nullptr, core::kMessageTitle, flagsUnreadableMessage(state.FlagFileName));
    if (state.PreferencesUnreadable)
        platform::messageBoxes().ok(nullptr, core::kMessageTitle,
                                    preferencesUnreadableMessage(state.PreferencesFileName));
    if (state.NotesUnreadable)
        platform::messageBoxes().ok(nullptr, core::kMessageTitle, notesUnreadableMessage(state.NoteFileName));
    if (state.MockPaperUnreadable)
        platform::messageBoxes().ok(
            nullptr, core::kMessageTitle,
            QStringLiteral("途中の模擬試験のファイル「%1」が読み込めないため、続きから解けません。\n"
                           "元のファイルは「%1.bak」として残します。")
                .arg(state.MockPaperFileName));
    if (state.MockResultsUnreadable)
        platform::messageBoxes().ok(
            nullptr, core::kMessageTitle,
            QStringLiteral("模擬試験の成績のファイル「%1」が読み込めないため、これまでの成績なしで"
                           "始めます。\n元のファイルは次に成績を保存するときに「%1.bak」として"
                           "残します。")
                .arg(state.MockResultsFileName));
    for (const QString &message : core::tooLargeMessages(state))
        platform::messageBoxes().ok(nullptr, core::kMessageTitle, message);
    // Said once when a verdict cannot be written; the log keeps it and tries again.
    state.AnswerLog.setFailureHandler(
        [](const QString &message) { platform::messageBoxes().ok(nullptr, core::kMessageTitle, message); });
    // A settings file refused for its size has been named already.
    const bool settingsTooLarge =
        state.TooLargeFiles.contains(state.SettingsFileName) || state.TooLargeFiles.contains(state.GenreFileName);
    if (state.SettingsUnreadable && !settingsTooLarge)
        platform::messageBoxes().ok(nullptr, core::kMessageTitle,
                                    settingsUnreadableMessage(state.SettingsFileName, state.GenreFileName));
    auto menuWindow = std::make_unique<menu::FrmMenu>(state);
    connectMenuRequests(*menuWindow, state);
    return {std::move(lock), std::move(menuWindow), 0};
}

int runVelk(int &argc, char **argv, const std::function<void(QWidget &menu)> &onMenuShown) {
    // Everything runs on this thread, which is therefore Qt's main thread: QApplication is the first Qt
    // object of the program, and nothing is read beside it.
    if (isCommandLineRun(argc, argv)) return runCommandLine(argc, argv);
    catchCloseRequests();
    // Plain data, no Qt object; it outlives every window, whose texts may point into the files it keeps.
    core::AppState state;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velk"));
    // The desktop entry and the icon under which the desktop shows velk's windows.
    QGuiApplication::setDesktopFileName(QStringLiteral(VELK_APP_ID));
    QApplication::setWindowIcon(art::windowIcon());
    platform::setUpJapaneseApplication(application);
    const QString shipped = core::packagedDataFolder();
    if (!shipped.isEmpty() && !enterInstallationFolder(shipped)) return 1;

    Started started = startVelk(state, QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    if (!started.menu) return started.exitStatus;
    // The state lives as long as the program, and so does the help window's hold on it.
    help::rememberWidthIn(&state.Preferences);
    menu::FrmMenu &menuWindow = *started.menu;
    QObject::connect(&menuWindow, &menu::FrmMenu::closed, &application, &QCoreApplication::quit, Qt::QueuedConnection);
    // A session that ends, or a terminal's Ctrl+C, closes the menu as its close box does: the files are saved.
    closeOnRequest(menuWindow);
    menuWindow.show();
    // Before onMenuShown's own filter: the benchmark's end of start-up comes first.
    afterFirstPaint(menuWindow, [&state, &menuWindow] {
        finishStart(state, menuWindow);
        // A mock paper left unfinished by a crash, a power cut or a logout is offered once the menu is up.
        mock::offerToResume(state, menuWindow, mockLinks(state));
    });
    if (onMenuShown) onMenuShown(menuWindow);
    const int status = application.exec();
    backup::waitForBackgroundBackups();
    return status;
}

} // namespace app
