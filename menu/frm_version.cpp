/*
 * Shows the version dialog at a fixed size without the context-help button, centred through
 * AppState, with the title and two header lines in its labels; OK accepts it.
 */
#include "menu/frm_version.h"

#include "ui_frm_version.h"

#include "core/app_state.h"
#include "core/window_navigation.h"

namespace menu {

FrmVersion::FrmVersion(const core::AppState &state, QWidget *parent) : QDialog(parent), ui(new Ui::FrmVersion) {
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    core::centreSmallWindow(*this, state);
    ui->Label1->setText(state.TitleText);
    ui->Label2->setText(state.HeaderLine2);
    ui->Label3->setText(state.HeaderLine3);
    connect(ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

FrmVersion::~FrmVersion() {
    delete ui;
}

} // namespace menu
