#include "menu/frm_version.h"

#include "ui_frm_version.h"

#include "core/mod_kyotu.h"
#include "platform/window_geometry.h"

namespace menu {

FrmVersion::FrmVersion(const core::AppState &state, QWidget *parent) : QDialog(parent), ui(new Ui::FrmVersion) {
    ui->setupUi(this);
    setFixedSize(size());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const QPointF topLeft = core::centredTopLeft(state, platform::outerSizeTwips(*this));
    platform::moveToTwips(*this, topLeft.y(), topLeft.x());
    ui->Label1->setText(state.TitleText);
    ui->Label2->setText(state.HeaderLine2);
    ui->Label3->setText(state.HeaderLine3);
    connect(ui->cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

FrmVersion::~FrmVersion() { delete ui; }

} // namespace menu
