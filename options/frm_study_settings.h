#pragma once
// 学習の設定: the candidate's choices for the review scheduling, kept in "velk.ini". Opened from the options
// window; each setting is one row (a caption, the control that edits it, a line that explains it), so a
// later setting is one more row in studySettingRows().
#include <QDialog>

#include <functional>
#include <vector>

namespace core {
struct AppState;
class Preferences;
} // namespace core
class QPushButton;

namespace options {

// One setting of the window. The editor is made with the stored value already in it; check says what is
// wrong with what it holds now (empty when it can be kept) and store writes it back.
struct SettingRow {
    QString caption;
    QString note;
    QWidget *editor = nullptr;
    std::function<QString()> check;
    std::function<void(core::Preferences &)> store;
};

// The rows, in the window's order, their editors children of `parent`.
std::vector<SettingRow> studySettingRows(const core::Preferences &preferences, QWidget *parent);

class FrmStudySettings : public QDialog {
    Q_OBJECT
public:
    FrmStudySettings(core::AppState &state, QWidget *parent);

    QPushButton *cmdOk() const { return cmdOk_; }
    QPushButton *cmdCancel() const { return cmdCancel_; }
    QPushButton *cmdHelp() const { return cmdHelp_; }

    // OK: every row's value is checked, stored and "velk.ini" written at once; the window closes. A value
    // that cannot be kept is named and the window stays; a file that cannot be written is named too.
    void accept() override;

protected:
    void done(int result) override;

private:
    core::AppState &state_;
    std::vector<SettingRow> rows_;
    QPushButton *cmdOk_ = nullptr;
    QPushButton *cmdCancel_ = nullptr;
    QPushButton *cmdHelp_ = nullptr;
};

// The options window's 学習の設定: the window, modal over `parent`.
void openStudySettings(core::AppState &state, QWidget *parent);

} // namespace options
