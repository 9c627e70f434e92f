#pragma once
// The main menu: the root window of velk.
#include <QWidget>

namespace core { struct AppState; }
namespace Ui { class FrmMenu; }
class QPushButton;
class QLabel;

namespace menu {

class FrmMenu : public QWidget {
    Q_OBJECT
public:
    explicit FrmMenu(core::AppState &state, QWidget *parent = nullptr);
    ~FrmMenu() override;

    core::AppState &state() { return state_; }

    // Position, edition, remaining count and start button, from AppState.
    void refresh();

    // Stores the menu's position as the shared one, before another window opens.
    void storePosition();

    QPushButton *cmdStart() const;

signals:
    // The menu has saved and closed: the program ends.
    void closed();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void cmdStart_Click();
    void cmdVer_Click();
    void cmdHelp_Click();

    core::AppState &state_;
    Ui::FrmMenu *ui;
};

} // namespace menu
