#pragma once
// FrmBango: the hidden dialog (Ctrl+Z on the menu's start button) that starts a run in bank order
// from a question number the user types.
#include <QDialog>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core { struct AppState; }
namespace Ui { class FrmBango; }

namespace drill {

class FrmBango : public QDialog {
    Q_OBJECT
public:
    // menu: the window over which the dialog opens and which the run then replaces.
    explicit FrmBango(core::AppState &state, QWidget *menu = nullptr);
    ~FrmBango() override;

    QLineEdit *txtBango() const;
    QLabel *lblBango() const;
    QPushButton *cmdOK() const;

private:
    void cmdOK_Click();

    core::AppState &state_;
    QWidget *menu_;
    Ui::FrmBango *ui;
};

// True for the key press that carries character code 26 (Ctrl+Z).
bool isCharacterCode26(const QKeyEvent &event);

// What Ctrl+Z on the start button does: store the menu's position, then run FrmBango modal.
void openStartNumberDialog(core::AppState &state, QWidget &menu);

// Makes Ctrl+Z on cmdStart open FrmBango. Keys reach the button only while it has the focus, so the
// key does nothing anywhere else.
void installStartNumberKey(QPushButton &cmdStart, core::AppState &state);

} // namespace drill
