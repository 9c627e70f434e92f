#include "drill/frm_picture.h"

#include "ui_frm_picture.h"

#include "core/app_state.h"
#include "core/figure_name.h"
#include "core/messages.h"
#include "core/window_navigation.h"
#include "drill/figure_search.h"
#include "platform/drive_map.h"
#include "platform/message_box.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

namespace drill {

namespace {
QPointer<FrmPicture> theViewer;
}

QSize figureViewerOuterSizeTwips(QSize figurePixels) {
    return {platform::pixelsToTwips(figurePixels.width()) + kViewerExtraWidthTwips,
            platform::pixelsToTwips(figurePixels.height()) + kViewerExtraHeightTwips};
}

QString figurePath(const core::AppState &state) {
    const QString &name = state.PictureFileName;
    if (state.PictureFolder.isEmpty() || name.trimmed().isEmpty() || !core::isPlainFigureName(name)) return {};
    return platform::localPath(state.PictureFolder + name);
}

FrmPicture::FrmPicture(core::AppState &state) : QWidget(nullptr), state_(state), ui(new Ui::FrmPicture) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // A viewer left open must not keep the program alive once the menu has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    ui->imgGazo->installEventFilter(this);
    platform::useClosingWindowKeys(*this);
}

FrmPicture::~FrmPicture() {
    delete ui;
}

QLabel *FrmPicture::imgGazo() const {
    return ui->imgGazo;
}

bool FrmPicture::loadFigure() {
    loading_ = true;
    activatedWhileLoading_ = false;

    loadFailed_ = 0;
    setWindowTitle(state_.PictureCaption);

    QImage image = readPicture(figurePath(state_));
    if (image.isNull()) {
        // Whatever went wrong, the usual cause is a disc that is not in the drive.
        QWidget *parent = isVisible() ? this : QApplication::activeWindow();
        platform::messageBoxes().ok(parent, core::kMessageTitle, kInsertDiscMessage);
        loadFailed_ = 1;
        loading_ = false;
        // Coming back to the front after the message is the activation that closes a failed viewer.
        if (activatedWhileLoading_ && isVisible()) close();
        return false;
    }

    image.setDevicePixelRatio(1.0);
    const QSize figure = image.size();
    // At its natural size in the window's pixels; on a scaled screen drawn smoothly to the device pixels.
    const qreal dpr = devicePixelRatioF();
    QPixmap shown = QPixmap::fromImage(
        dpr == 1.0 ? image : image.scaled(figure * dpr, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(dpr);
    ui->imgGazo->setPixmap(shown);
    ui->imgGazo->setGeometry(0, 0, figure.width(), figure.height());
    setFixedSize(figure);

    outerSizeTwips_ = figureViewerOuterSizeTwips(figure);
    core::centreSmallWindow(*this, state_, outerSizeTwips_);

    loading_ = false;
    return true;
}

void FrmPicture::formActivate() {
    if (loadFailed_ == 1) {
        close();
        return;
    }
    loadFigure();
}

bool FrmPicture::event(QEvent *event) {
    if (event->type() == QEvent::WindowActivate) {
        if (loading_)
            activatedWhileLoading_ = true;
        else
            formActivate();
    }
    return QWidget::event(event);
}

bool FrmPicture::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->imgGazo) {
        if (event->type() == QEvent::MouseButtonPress) {
            pressedOnFigure_ = static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool click = pressedOnFigure_ && mouse->button() == Qt::LeftButton
                               && ui->imgGazo->rect().contains(mouse->position().toPoint());
            pressedOnFigure_ = false;
            if (click) {
                close();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmPicture::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    if (event->isAccepted() && theViewer == this) theViewer = nullptr;
}

void showFigureViewer(core::AppState &state) {
    if (FrmPicture *viewer = theViewer.data()) {
        viewer->setWindowState(viewer->windowState() & ~Qt::WindowMinimized);
        viewer->show();
        viewer->raise();
        // The request is an activation even when the viewer already is the active window.
        viewer->formActivate();
        if (theViewer) viewer->activateWindow();
        return;
    }

    auto *viewer = new FrmPicture(state);
    if (!viewer->loadFigure()) {
        // Failed before it was ever shown: the message has been given, there is nothing to show.
        delete viewer;
        return;
    }
    theViewer = viewer;
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

FrmPicture *openFigureViewer() {
    return theViewer.data();
}

} // namespace drill
