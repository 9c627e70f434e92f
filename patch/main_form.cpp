#include "patch/main_form.h"

#include "ui_main_form.h"

#include "assets/patch_art.h"
#include "patch/patch_update.h"
#include "platform/message_box.h"
#include "platform/window_geometry.h"

namespace patch {

MainForm::MainForm(const QString &payloadFolder, const QString &installFolder, QWidget *parent)
    : QWidget(parent), ui(new Ui::MainForm), payloadFolder_(payloadFolder), installFolder_(installFolder) {
    ui->setupUi(this);
    platform::setFixedClientSizeTwips(*this, 4335, 3360);
    ui->Image1->setPixmap(patchArt::background(devicePixelRatioF()));
    connect(ui->cmdRun, &QPushButton::clicked, this, &MainForm::cmdRun_Click);
}

MainForm::~MainForm() {
    delete ui;
}

void MainForm::cmdRun_Click() {
    ui->cmdRun->setEnabled(false);
    const Outcome outcome = applyPatch(payloadFolder_, installFolder_);
    platform::messageBoxes().ok(this, kTitle, outcome.message);
    // One update per start, whatever happened.
    close();
}

} // namespace patch
