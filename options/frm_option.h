#pragma once
// The options window: how the next runs choose their questions, and the two clear commands.
#include "core/backup.h"
#include "options/option_logic.h"

#include <QPointer>
#include <QWidget>

#include <array>

namespace core {
struct AppState;
}
namespace Ui {
class FrmOption;
}
class QCheckBox;
class QPushButton;
class QRadioButton;

namespace options {

class FrmOption : public QWidget {
    Q_OBJECT
public:
    // menu: shown again, at this window's position, when the window closes.
    FrmOption(core::AppState &state, QWidget *menu);
    ~FrmOption() override;

    // What the controls hold now.
    OptionForm form() const;

    std::array<QRadioButton *, 2> optGenre{};
    std::array<QCheckBox *, core::kGenreCount> chkGenre{};
    std::array<QRadioButton *, 2> optSeikai{};
    std::array<QRadioButton *, 2> optPic{};
    // 学習の設定, in the free room.
    QPushButton *cmdStudySettings() const { return cmdStudySettings_; }

    // velk's own buttons in the room between the two groups.
    QPushButton *cmdRestoreBackup = nullptr;
    QPushButton *cmdExportData = nullptr;
    QPushButton *cmdImportData = nullptr;

    // Checks the archive at path, asks, backs up the files of the moment and restores; what the user is
    // told goes through the message boxes. True when the files were replaced.
    bool restoreFrom(const QString &path, backup::Reason reason);

protected:
    // The window unloads by スタート画面へ or by the close box alike.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addOwnButtons();
    void loadStoredOptions();
    void showStoredOptions();
    void addBackupButtons();
    void cmdRestoreBackup_Click();
    void cmdExportData_Click();
    void cmdImportData_Click();
    void optGenre_Click(int index);
    void cmdNenji_TextEdited();
    void selectNoRowKeepingText();
    void cmdClear1_Click();
    void cmdClear2_Click();
    void cmdHelp_Click();
    void reportClear(const ClearOutcome &outcome);

    core::AppState &state_;
    QPointer<QWidget> menu_;
    QPushButton *cmdStudySettings_ = nullptr;
    bool typed_ = false; // the chooser's text was typed since a row was last chosen from the list
    Ui::FrmOption *ui;
};

// The menu's オプション: a new options window, not modal, at the shared position; the menu hides.
FrmOption *openOptionsWindow(core::AppState &state, QWidget &menu);

} // namespace options
