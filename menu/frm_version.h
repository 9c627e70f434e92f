#pragma once
// The version dialog: the three header lines of the question bank.
#include <QDialog>

namespace core {
struct AppState;
}
namespace Ui {
class FrmVersion;
}

namespace menu {

class FrmVersion : public QDialog {
    Q_OBJECT
public:
    FrmVersion(const core::AppState &state, QWidget *parent = nullptr);
    ~FrmVersion() override;

private:
    Ui::FrmVersion *ui;
};

} // namespace menu
