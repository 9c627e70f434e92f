/*
 * Builds the options window from its designer form, shows the stored run options, and stores what
 * the controls hold when the window closes. Radio-button pairs become exclusive groups, and the
 * genre-or-examination choice enables the matching controls through enablingFor. The examination
 * combo box is kept from selecting a row out of typed text. Buttons placed in the form's free room
 * open the study settings, restore a backup, and export or import data. Every restore goes through
 * restoreFrom, which checks the archive, asks, backs up the current data and only then replaces
 * it.
 */
#include "options/frm_option.h"

#include "ui_frm_option.h"

#include "options/frm_restore.h"
#include "platform/clock.h"

#include "core/app_state.h"
#include "core/genre_table.h"
#include "core/history_file.h"
#include "core/messages.h"
#include "core/window_navigation.h"
#include "help/help_window.h"
#include "options/frm_study_settings.h"
#include "platform/focus_frame.h"
#include "platform/message_box.h"
#include "platform/window_keys.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace options {

// The window has no parent, so it stands on its own in place of the menu. The menu is held only
// through a guarded pointer, which becomes null if the menu is deleted.
FrmOption::FrmOption(core::AppState &state, QWidget *menu)
    : QWidget(nullptr), state_(state), menu_(menu), ui(new Ui::FrmOption) {
    ui->setupUi(this);
    // Closing deletes the window, and the destructor then deletes the ui object.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(size());
    platform::showFocusFrame(*this);
    platform::useClosingWindowKeys(*this);
    optGenre = {ui->optGenre_0, ui->optGenre_1};
    chkGenre = {ui->chkGenre_0, ui->chkGenre_1, ui->chkGenre_2, ui->chkGenre_3, ui->chkGenre_4,
                ui->chkGenre_5, ui->chkGenre_6, ui->chkGenre_7, ui->chkGenre_8, ui->chkGenre_9};
    // Genres are numbered from 1 in GenreTable and in stored genres, while chkGenre starts at 0,
    // so box g-1 shows genre g. The same mapping is used when loading and reading the boxes.
    for (int g = 1; g <= core::kGenreCount; ++g)
        chkGenre[static_cast<size_t>(g - 1)]->setText(core::GenreTable()[g].name);
    optSeikai = {ui->optSeikai_0, ui->optSeikai_1};
    optPic = {ui->optPic_0, ui->optPic_1};
    // Each control array is one exclusive choice, whatever frame its buttons sit in.
    for (const auto *buttons : {&optGenre, &optSeikai, &optPic}) {
        auto *group = new QButtonGroup(this);
        for (QRadioButton *button : *buttons) group->addButton(button);
    }

    // The figure choice is not offered; the hidden frame carries NoFigures through unchanged.
    ui->Frame4->hide();
    QPalette purple = optGenre[0]->palette();
    purple.setColor(QPalette::WindowText, QColor(128, 0, 128));
    purple.setColor(QPalette::ButtonText, QColor(128, 0, 128));
    for (QRadioButton *button : optGenre) button->setPalette(purple);

    // Removing the completer stops the editable combo box from filling in row texts while the user
    // types.
    ui->cmdNenji->addItems(examRowTexts());
    ui->cmdNenji->setCompleter(nullptr);

    // toggled fires for the button being switched off as well as the one switched on. Acting only
    // on checked runs optGenre_Click once per switch.
    for (int index = 0; index < 2; ++index)
        connect(optGenre[static_cast<size_t>(index)], &QRadioButton::toggled, this, [this, index](bool checked) {
            if (checked) optGenre_Click(index);
        });
    // Typed text selects no row, even a row's own text: the combo box would select that row when the
    // typing ends. Only the list (its popup or the arrow keys) selects a row.
    connect(ui->cmdNenji->lineEdit(), &QLineEdit::textEdited, this, &FrmOption::cmdNenji_TextEdited);
    // A row change that comes while typed_ is set is undone. A row chosen from the list has
    // already cleared typed_, either through highlighted or through the arrow-key filter.
    connect(ui->cmdNenji, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (typed_ && row >= 0) selectNoRowKeepingText();
    });
    connect(ui->cmdNenji, &QComboBox::highlighted, this, [this] { typed_ = false; });
    // The filter watches the edit's arrow and page keys, which move through the rows.
    ui->cmdNenji->lineEdit()->installEventFilter(this);
    connect(ui->cmdClear1, &QPushButton::clicked, this, &FrmOption::cmdClear1_Click);
    connect(ui->cmdClear2, &QPushButton::clicked, this, &FrmOption::cmdClear2_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &FrmOption::cmdHelp_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    addOwnButtons();
    addBackupButtons();

    loadStoredOptions();
}

FrmOption::~FrmOption() {
    delete ui;
}

void FrmOption::addOwnButtons() {
    // velk's own buttons stand in the form's free room between the left and right groups, one above
    // another, in the clear buttons' font; the form itself is not changed.
    cmdStudySettings_ = new QPushButton(QStringLiteral("学習の設定"), this);
    cmdStudySettings_->setObjectName(QStringLiteral("cmdStudySettings"));
    cmdStudySettings_->setFont(ui->cmdClear1->font());
    cmdStudySettings_->setAutoDefault(false);
    cmdStudySettings_->setToolTip(QStringLiteral("復習の目標正答率と試験日を設定します"));
    // Fixed pixel geometry inside the fixed-size form.
    cmdStudySettings_->setGeometry(272, 256, 196, 32);
    connect(cmdStudySettings_, &QPushButton::clicked, this, [this] { openStudySettings(state_, this); });
    // In the tab order after the examination chooser, before the right-hand groups.
    setTabOrder(ui->cmdNenji, cmdStudySettings_);
    setTabOrder(cmdStudySettings_, ui->optPic_0);
}

void FrmOption::loadStoredOptions() {
    setWindowTitle(QStringLiteral("オプション"));
    // The window takes the shared position before the stored options fill the controls.
    core::placeMainWindow(*this, state_);
    showStoredOptions();
}

void FrmOption::showStoredOptions() {
    const OptionForm stored = readOptionForm(state_);
    // Button 0 means ByGenre and button 1 means ByExamination. form() reads them back the same
    // way, so a stored mode comes back unchanged.
    optGenre[stored.mode == core::SelectionMode::ByGenre ? 0 : 1]->setChecked(true);
    ui->cmdNenji->setCurrentIndex(stored.examRow);
    optSeikai[stored.excludeCorrect ? 1 : 0]->setChecked(true);
    optPic[stored.noFigures ? 1 : 0]->setChecked(true);
    for (int g = 1; g <= core::kGenreCount; ++g)
        chkGenre[static_cast<size_t>(g - 1)]->setChecked(stored.genres[static_cast<size_t>(g)]);
    // The rule holds even when the stored mode left optGenre as it was.
    optGenre_Click(stored.mode == core::SelectionMode::ByGenre ? 0 : 1);
}

OptionForm FrmOption::form() const {
    OptionForm current;
    current.mode = optGenre[1]->isChecked() ? core::SelectionMode::ByExamination : core::SelectionMode::ByGenre;
    current.examRow = ui->cmdNenji->currentIndex();
    current.excludeCorrect = optSeikai[1]->isChecked();
    current.noFigures = optPic[1]->isChecked();
    for (int g = 1; g <= core::kGenreCount; ++g)
        current.genres[static_cast<size_t>(g)] = chkGenre[static_cast<size_t>(g - 1)]->isChecked();
    return current;
}

void FrmOption::optGenre_Click(int index) {
    const Enabling enabling =
        enablingFor(index == 0 ? core::SelectionMode::ByGenre : core::SelectionMode::ByExamination);
    for (QCheckBox *box : chkGenre) box->setEnabled(enabling.genres);
    for (QRadioButton *button : optSeikai) button->setEnabled(enabling.exclusion);
    ui->cmdNenji->setEnabled(enabling.examination);
}

void FrmOption::cmdNenji_TextEdited() {
    typed_ = true;
    selectNoRowKeepingText();
}

void FrmOption::selectNoRowKeepingText() {
    // With no row selected the text already stands on its own, so nothing is done.
    if (ui->cmdNenji->currentIndex() == -1) return;
    QLineEdit *edit = ui->cmdNenji->lineEdit();
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    // Signals are blocked so that clearing the row does not reach the currentIndexChanged handler.
    // Clearing the index also empties the edit, so the text and cursor saved above are written
    // back.
    const QSignalBlocker blocker(ui->cmdNenji);
    ui->cmdNenji->setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

bool FrmOption::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->cmdNenji->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A row reached by these keys counts as chosen from the list, so it is kept.
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown)
            typed_ = false;
    }
    // The event is not consumed, so the combo box still handles the key.
    return QWidget::eventFilter(watched, event);
}

void FrmOption::cmdClear1_Click() {
    // Nothing is cleared unless the user answers yes.
    if (!platform::messageBoxes().yesNo(this, core::kMessageTitle, kClearExclusionsQuestion)) return;
    reportClear(clearExclusions(state_));
}

void FrmOption::cmdClear2_Click() {
    if (!platform::messageBoxes().yesNo(this, core::kMessageTitle, kClearHistoryQuestion)) return;
    reportClear(clearHistory(state_));
}

void FrmOption::addBackupButtons() {
    // Below 学習の設定, in the room between the left and right groups; the form itself is unchanged.
    const auto add = [this](const QString &name, const QString &caption, const QString &tip, int y) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFont(ui->cmdClear1->font());
        button->setAutoDefault(false);
        button->setToolTip(tip);
        button->setGeometry(272, y, 196, 32);
        return button;
    };
    cmdRestoreBackup =
        add(QStringLiteral("cmdRestoreBackup"), QStringLiteral("バックアップから復元"),
            QStringLiteral("自動で作られたバックアップの一覧から選んで、その時点のデータに戻します"), 304);
    cmdExportData = add(QStringLiteral("cmdExportData"), QStringLiteral("データを書き出す"),
                        QStringLiteral("解答履歴と設定を zip ファイルにまとめて、選んだ場所に保存します"), 344);
    cmdImportData = add(QStringLiteral("cmdImportData"), QStringLiteral("データを読み込む"),
                        QStringLiteral("書き出した zip ファイルを確かめてから、そのデータに置き換えます"), 384);
    connect(cmdRestoreBackup, &QPushButton::clicked, this, &FrmOption::cmdRestoreBackup_Click);
    connect(cmdExportData, &QPushButton::clicked, this, &FrmOption::cmdExportData_Click);
    connect(cmdImportData, &QPushButton::clicked, this, &FrmOption::cmdImportData_Click);
    // After the choices on the left, before the clear buttons on the right.
    setTabOrder(ui->optPic_1, cmdRestoreBackup);
    setTabOrder(cmdRestoreBackup, cmdExportData);
    setTabOrder(cmdExportData, cmdImportData);
    setTabOrder(cmdImportData, ui->cmdClear1);
}

void FrmOption::cmdRestoreBackup_Click() {
    // Waiting first lets any backup still being written in the background appear in the list.
    backup::waitForBackgroundBackups();
    const auto backups = backup::listBackups(backup::backupFolders(state_));
    if (backups.empty()) {
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    QStringLiteral("バックアップがまだありません。\n"
                                                   "バックアップは、毎日最初に velk を起動したときに作られます。"));
        return;
    }
    FrmRestore list(backups, state_, this);
    // Cancelling, or accepting with no row current, leaves the data as it is.
    if (list.exec() != QDialog::Accepted || list.chosenPath().isEmpty()) return;
    restoreFrom(list.chosenPath(), backup::Reason::Restore);
}

bool FrmOption::restoreFrom(const QString &path, backup::Reason reason) {
    // The archive is checked before the user is asked, and any problem ends the restore with
    // nothing changed.
    const backup::CheckedArchive archive = backup::checkArchiveFile(path, state_);
    if (!archive.problem.isEmpty()) {
        platform::messageBoxes().ok(this, core::kMessageTitle, archive.problem);
        return false;
    }
    QString question;
    // A file whose name parses as a backup is described by its time and reason. Any other file,
    // such as an exported zip, is described by its name.
    if (const auto info = backup::parseBackupFileName(QFileInfo(path).fileName()))
        question = QStringLiteral("%1 のバックアップ（%2、解答 %3）に戻します。")
                       .arg(info->time.toString(QStringLiteral("yyyy/MM/dd HH:mm")), backup::reasonText(info->reason),
                            answersText(archive.historyRecords, archive.logLines));
    else
        question = QStringLiteral("「%1」のデータ（解答 %2）に置き換えます。")
                       .arg(QFileInfo(path).fileName(), answersText(archive.historyRecords, archive.logLines));
    question += QStringLiteral("\n今のデータは、置き換える前にバックアップします。");
    if (!archive.notHeld.isEmpty())
        question += QStringLiteral("\nこのファイルにない「%1」は、今のまま残します。")
                        .arg(archive.notHeld.join(QStringLiteral("」「")));
    for (const QString &note : archive.notes) question += QLatin1Char('\n') + note;
    question += QStringLiteral("\nよろしいですか？");
    if (!platform::messageBoxes().yesNo(this, core::kMessageTitle, question)) return false;

    QString warning;
    // The backup of the current data must succeed before anything is replaced; a problem stops the
    // restore before restoreArchive runs. A warning does not stop it and is added to the final
    // message.
    if (const auto problem = backup::writeBeforeAction(state_, reason, &warning)) {
        platform::messageBoxes().ok(this, core::kMessageTitle, *problem);
        return false;
    }
    // On failure the controls are not refreshed, and the error is the last message.
    if (const auto problem = backup::restoreArchive(state_, archive)) {
        platform::messageBoxes().ok(this, core::kMessageTitle, *problem);
        return false;
    }
    // The controls show the restored options, and closing stores them, not the ones before.
    showStoredOptions();
    QString done = QStringLiteral("復元しました。");
    if (!warning.isEmpty()) done += QLatin1Char('\n') + warning;
    platform::messageBoxes().ok(this, core::kMessageTitle, done);
    return true;
}

void FrmOption::cmdExportData_Click() {
    // The suggested file sits in the home folder, named with today's date in yyyyMMdd form.
    const QString suggested = QDir::home().filePath(
        QStringLiteral("velk-data-%1.zip").arg(platform::clock().now().toString(QStringLiteral("yyyyMMdd"))));
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("データを書き出す"), suggested,
                                                      QStringLiteral("zip ファイル (*.zip)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty()) return;
    if (const auto problem = backup::exportData(state_, path)) {
        platform::messageBoxes().ok(this, core::kMessageTitle, *problem);
        return;
    }
    platform::messageBoxes().ok(this, core::kMessageTitle,
                                QStringLiteral("「%1」に書き出しました。\nほかのコンピューターの velk で"
                                               "「データを読み込む」を使うと、このデータを続きから使えます。")
                                    .arg(QDir::toNativeSeparators(path)));
}

void FrmOption::cmdImportData_Click() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("データを読み込む"), QDir::homePath(),
                                                      QStringLiteral("zip ファイル (*.zip);;すべてのファイル (*)"));
    // Import goes through the same check, question and pre-restore backup as a restore; only the
    // recorded reason differs.
    if (path.isEmpty()) return;
    restoreFrom(path, backup::Reason::Import);
}

void FrmOption::reportClear(const ClearOutcome &outcome) {
    // A backup problem is the only message shown: no warning and no save failures are reported
    // after it.
    if (!outcome.backupProblem.isEmpty()) {
        platform::messageBoxes().ok(this, core::kMessageTitle, outcome.backupProblem);
        return;
    }
    if (!outcome.backupWarning.isEmpty()) platform::messageBoxes().ok(this, core::kMessageTitle, outcome.backupWarning);
    // When every file was saved, the user is told nothing more.
    if (outcome.saveFailures.isEmpty()) return;
    QString text = core::saveFailureMessage(outcome.saveFailures, state_.ChangedOnDisk);
    // The message adds that the history was not cleared when cleared is false.
    if (!outcome.cleared) text += QStringLiteral("\n解答履歴はクリアしていません。");
    platform::messageBoxes().ok(this, core::kMessageTitle, text);
}

void FrmOption::cmdHelp_Click() {
    help::openHelp(this);
}

void FrmOption::closeEvent(QCloseEvent *event) {
    // Storing here covers every way of closing, the close button and the close box alike. The
    // window then hands back to the menu and accepts the event, so it closes and is deleted.
    storeOptionForm(state_, form());
    core::returnToMenu(state_, *this, menu_);
    event->accept();
}

FrmOption *openOptionsWindow(core::AppState &state, QWidget &menu) {
    // The window deletes itself on close, so the returned pointer is valid only while the window
    // is open.
    auto *window = new FrmOption(state, &menu);
    core::showInPlaceOfMenu(*window, &menu);
    return window;
}

} // namespace options
