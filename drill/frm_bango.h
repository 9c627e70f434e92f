#pragma once
// FrmBango: the hidden dialog (Ctrl+Z on the menu's start button) that starts a run in bank order
// from a question number the user types.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
struct AppState;
}
namespace Ui {
class FrmBango;
}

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

// Stores the menu's position, then runs FrmBango modal over it.
void openStartNumberDialog(core::AppState &state, QWidget &menu);

} // namespace drill
