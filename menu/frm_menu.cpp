#include "menu/frm_menu.h"

#include "ui_frm_menu.h"

#include "assets/art.h"
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/history_file.h"
#include "core/messages.h"
#include "core/review_today.h"
#include "core/window_navigation.h"
#include "help/help_window.h"
#include "menu/frm_version.h"
#include "menu/menu_refresh.h"
#include "platform/message_box.h"
#include "platform/window_keys.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>

#include <utility>

namespace menu {

FrmMenu::FrmMenu(core::AppState &state, QWidget *parent) : QWidget(parent), state_(state), ui(new Ui::FrmMenu) {
    ui->setupUi(this);
    addStrip(size());
    core::applyFormStyle(*this);
    ui->lblNendo->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); background: transparent;"));
    ui->lblMondai->setStyleSheet(QStringLiteral("color: rgb(0, 0, 128); background: transparent;"));
    ui->Image2->setPixmap(art::menuTitle(devicePixelRatioF()));

    setWindowTitle(state_.TitleText);
    core::placeMainWindow(*this, state_);

    connect(ui->cmdStart, &QPushButton::clicked, this, &FrmMenu::cmdStart_Click);
    connect(ui->cmdGraph1, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::graph1Requested); });
    connect(ui->cmdGraph2, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::graph2Requested); });
    connect(ui->cmdOption, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::optionsRequested); });
    connect(ui->cmdVer, &QPushButton::clicked, this, &FrmMenu::cmdVer_Click);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &FrmMenu::cmdHelp_Click);
    connect(ui->cmdEnd, &QPushButton::clicked, this, &QWidget::close);
    auto *study = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(study, &QShortcut::activated, this, [this] { requestAfterStoring(&FrmMenu::studyRequested); });
    // Keys reach the start button only while it has the focus, so Ctrl+Z does nothing anywhere else.
    ui->cmdStart->installEventFilter(this);
    // Enter clicks the focused button; Esc does not end the program.
    platform::useWindowKeys(*this, {{}, true});
}

FrmMenu::~FrmMenu() {
    delete ui;
}

void FrmMenu::addStrip(QSize form) {
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("additionsStrip"));
    strip->setGeometry(0, form.height(), form.width(), kAdditionsStripHeight);
    // A line sets the strip apart from the form above it.
    auto *line = new QFrame(strip);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(8, 0, form.width() - 16, 2);

    // Buttons of the strip go from the left, in the column's size and font.
    cmdStudy_ = new QPushButton(QStringLiteral("学習状況"), strip);
    cmdStudy_->setObjectName(QStringLiteral("cmdStudy"));
    cmdStudy_->setFont(ui->cmdGraph1->font());
    cmdStudy_->setAutoDefault(false);
    cmdStudy_->setToolTip(QStringLiteral("問題ごとの習熟度と弱点の一覧（Ctrl+F）"));
    cmdStudy_->setGeometry(ui->Image2->x(), 6, ui->cmdGraph1->width(), ui->cmdGraph1->height());
    connect(cmdStudy_, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::studyRequested); });
    setTabOrder(ui->cmdEnd, cmdStudy_);

    // Each further button at the previous one's right, in the same size and font.
    auto addButton = [&](QPushButton *previous, const char *name, const QString &caption, const QString &tip) {
        auto *button = new QPushButton(caption, strip);
        button->setObjectName(QLatin1String(name));
        button->setFont(previous->font());
        button->setAutoDefault(false);
        button->setToolTip(tip);
        button->setGeometry(previous->geometry().right() + 9, 6, previous->width(), previous->height());
        setTabOrder(previous, button);
        return button;
    };
    cmdReview_ = addButton(cmdStudy_, "cmdReview", QStringLiteral("今日の復習"),
                           QStringLiteral("今日復習する問題を、忘れかけているものから出題します"));
    connect(cmdReview_, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::reviewRequested); });
    cmdRecord_ = addButton(cmdReview_, "cmdRecord", QStringLiteral("学習記録"),
                           QStringLiteral("日ごとの解答数、正答率の移り変わり、復習の予定と合格予測"));
    connect(cmdRecord_, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::recordRequested); });
    cmdMock_ = addButton(cmdRecord_, "cmdMock", QStringLiteral("模擬試験"),
                         QStringLiteral("本番と同じ形式・時間で解き、最後にまとめて採点します"));
    connect(cmdMock_, &QPushButton::clicked, this, [this] { requestAfterStoring(&FrmMenu::mockRequested); });

    setFixedSize(form.width(), form.height() + kAdditionsStripHeight);
}

QPushButton *FrmMenu::cmdStart() const {
    return ui->cmdStart;
}

void FrmMenu::refresh() {
    core::placeMainWindow(*this, state_);
    const MenuView view = refreshMenu(state_);
    ui->lblNendo->setText(view.edition);
    ui->lblMondai->setText(view.remaining);
    // The count is written on the small picture's sign; without a count the sign carries its own words.
    ui->Image1->setPixmap(view.remaining.isEmpty() ? art::menuSmallStudy(devicePixelRatioF())
                                                   : art::menuSmall(devicePixelRatioF()));
    ui->cmdStart->setEnabled(view.startEnabled);
    ui->cmdStart->setToolTip(view.startTip);
    cmdReview_->setText(view.review);
    reviewCountAfterPaint_ = view.reviewCountLater;
}

void FrmMenu::storePosition() {
    core::storeWindowPosition(state_, *this);
}

void FrmMenu::requestAfterStoring(void (FrmMenu::*request)()) {
    storePosition();
    emit(this->*request)();
}

bool isCharacterCode26(const QKeyEvent &event) {
    if (event.text() == QString(QChar(26))) return true;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return event.key() == Qt::Key_Z && modifiers == Qt::ControlModifier;
}

bool FrmMenu::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->cmdStart && event->type() == QEvent::KeyPress
        && isCharacterCode26(*static_cast<QKeyEvent *>(event))) {
        requestAfterStoring(&FrmMenu::startNumberRequested);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmMenu::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate && !refreshedForPaint_) refresh();
    if (event->type() == QEvent::Paint) refreshedForPaint_ = false;
    if (event->type() == QEvent::Paint && std::exchange(reviewCountAfterPaint_, false)) {
        // Reading the answer log and replaying it waits until the menu is on the screen; whatever asks the
        // log earlier reads it first.
        QTimer::singleShot(0, this, [this] { cmdReview_->setText(reviewCaption(core::reviewsDueToday(state_))); });
    }
    return QWidget::event(event);
}

void FrmMenu::showEvent(QShowEvent *event) {
    // Offscreen and on some window managers activation may not follow a show.
    refresh();
    refreshedForPaint_ = true;
    // Back from any window the menu starts afresh: a Space starts a run, not the graph used last, and
    // Ctrl+Z reaches the start button. When it cannot start, the focus waits where that is changed.
    (ui->cmdStart->isEnabled() ? ui->cmdStart : ui->cmdOption)->setFocus();
    QWidget::showEvent(event);
}

void FrmMenu::closeEvent(QCloseEvent *event) {
    const QStringList failed = core::saveFiles(state_);
    if (!failed.isEmpty())
        platform::messageBoxes().ok(this, core::kMessageTitle, core::saveFailureMessage(failed, state_.ChangedOnDisk));
    event->accept();
    emit closed();
}

void FrmMenu::cmdStart_Click() {
    requestAfterStoring(&FrmMenu::startRequested);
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
