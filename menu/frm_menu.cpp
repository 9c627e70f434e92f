#include "menu/frm_menu.h"

#include "ui_frm_menu.h"

#include "assets/art.h"
#include "core/app_state.h"
#include "core/history_file.h"
#include "core/mod_kyotu.h"
#include "drill/frm_bango.h"
#include "drill/frm_mondai.h"
#include "help/help_window.h"
#include "menu/frm_version.h"
#include "menu/menu_refresh.h"
#include "platform/message_box.h"
#include "platform/window_geometry.h"

#include <QCloseEvent>

namespace menu {

FrmMenu::FrmMenu(core::AppState &state, QWidget *parent) : QWidget(parent), state_(state), ui(new Ui::FrmMenu) {
    ui->setupUi(this);
    setFixedSize(size());
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(128, 255, 128));
    setPalette(background);
    ui->lblNendo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: transparent;"));
    ui->lblMondai->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); background: transparent;"));
    ui->Image2->setPixmap(art::menuTitle(devicePixelRatioF()));

    setWindowTitle(state_.TitleText);
    platform::moveToTwips(*this, state_.WindowTop, state_.WindowLeft);

    connect(ui->cmdStart, &QPushButton::clicked, this, &FrmMenu::cmdStart_Click);
    connect(ui->cmdVer, &QPushButton::clicked, this, &FrmMenu::cmdVer_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &FrmMenu::cmdHelp_Click);
    connect(ui->cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    drill::installStartNumberKey(*ui->cmdStart, state_);
    ui->cmdStart->setFocus();
}

FrmMenu::~FrmMenu() { delete ui; }

QPushButton *FrmMenu::cmdStart() const { return ui->cmdStart; }

void FrmMenu::refresh() {
    platform::moveToTwips(*this, state_.WindowTop, state_.WindowLeft);
    const MenuView view = refreshMenu(state_);
    ui->lblNendo->setText(view.edition);
    ui->lblMondai->setText(view.remaining);
    // The count is written on the small picture's sign; without a count the sign carries its own words.
    ui->Image1->setPixmap(view.remaining.isEmpty() ? art::menuSmallStudy(devicePixelRatioF())
                                                   : art::menuSmall(devicePixelRatioF()));
    ui->cmdStart->setEnabled(view.startEnabled);
}

void FrmMenu::storePosition() {
    core::storeWindowPosition(state_, platform::topLeftTwips(*this));
}

bool FrmMenu::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) refresh();
    return QWidget::event(event);
}

void FrmMenu::showEvent(QShowEvent *event) {
    // Offscreen and on some window managers activation may not follow a show.
    refresh();
    QWidget::showEvent(event);
}

void FrmMenu::closeEvent(QCloseEvent *event) {
    const QStringList failed = core::SaveAll(state_);
    if (!failed.isEmpty())
        platform::messageBoxes().ok(this, platform::kMessageTitle, core::saveFailureMessage(failed));
    event->accept();
    emit closed();
}

void FrmMenu::cmdStart_Click() {
    storePosition();
    state_.RunLength = core::kStandardRunLength;
    state_.StartMode = 0;
    drill::openQuestionWindow(state_, this);
}

void FrmMenu::cmdVer_Click() {
    storePosition();
    FrmVersion dialog(state_, this);
    dialog.exec();
}

void FrmMenu::cmdHelp_Click() {
    help::openHelp(this);
}

} // namespace menu
