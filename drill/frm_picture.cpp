#include "drill/frm_picture.h"

#include "ui_frm_picture.h"

#include "core/app_state.h"
#include "core/figure_name.h"
#include "core/messages.h"
#include "core/study_settings.h"
#include "core/window_navigation.h"
#include "core/window_position.h"
#include "drill/figure_search.h"
#include "drill/question_keys.h"
#include "platform/drive_map.h"
#include "platform/message_box.h"
#include "platform/screen_fit.h"
#include "platform/twips.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace drill {

namespace {
QPointer<FrmPicture> theViewer;
// With 図を問題の横に表示, the place the candidate moved the viewer to, kept for later figures.
std::optional<QPoint> placeGiven;

constexpr double kZoomStep = 1.25;
constexpr double kLargestZoom = 4.0;
// A zoomed figure is drawn whole; beyond this many pixels a side it would take too much memory.
constexpr int kLargestDrawnSide = 6000;

bool passesOn(QuestionAction action) {
    switch (action) {
    case QuestionAction::Choice1:
    case QuestionAction::Choice2:
    case QuestionAction::Choice3:
    case QuestionAction::Choice4:
    case QuestionAction::Choice5:
    case QuestionAction::NoAnswer:
    case QuestionAction::GoOn:
        return true;
    default:
        return false;
    }
}

// The choice buttons and 判定 of a question window, in screen coordinates.
QRect answerButtons(const QWidget &question) {
    QRect answers;
    for (const QWidget *child : question.findChildren<QWidget *>()) {
        const QString name = child->objectName();
        if (name.startsWith(QLatin1String("cmdSelect_")) || name == QLatin1String("cmdHantei"))
            answers |= QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
    }
    return answers;
}

} // namespace

std::optional<QPoint> viewerBesideQuestion(QSize viewer, const QRect &question, const QRect &answers,
                                           const QRect &available) {
    const auto onScreen = [&](QPoint at) { return available.contains(QRect(at, viewer)); };
    const int top = std::clamp(question.top(), available.top(), available.bottom() + 1 - viewer.height());
    for (const QPoint beside : {QPoint(question.right() + 1, top), QPoint(question.left() - viewer.width(), top)})
        if (onScreen(beside)) return beside;
    // Over the question window: below, above, left of or right of the answers, as near the window as may be.
    const auto kept = [&](QPoint at) {
        return QPoint(std::clamp(at.x(), available.left(), available.right() + 1 - viewer.width()),
                      std::clamp(at.y(), available.top(), available.bottom() + 1 - viewer.height()));
    };
    const std::array candidates{
        kept({question.left(), answers.bottom() + 1}),
        kept({question.left(), answers.top() - viewer.height()}),
        kept({answers.left() - viewer.width(), question.top()}),
        kept({answers.right() + 1, question.top()}),
    };
    for (const QPoint at : candidates)
        if (onScreen(at) && !QRect(at, viewer).intersects(answers)) return at;
    return std::nullopt;
}

QPoint viewerPlace(bool beside, QSize viewer, const QRect &question, const QRect &answers, const QRect &available,
                   QPoint centred, std::optional<QPoint> given) {
    if (!beside) return centred;
    if (given && available.contains(QRect(*given, viewer))) return *given;
    return viewerBesideQuestion(viewer, question, answers, available).value_or(centred);
}

double openingZoom(QSize figure, QSize room) {
    if (figure.isEmpty() || room.isEmpty()) return 1.0;
    if (figure.width() <= room.width() && figure.height() <= room.height()) return 1.0;
    return std::min(double(room.width()) / figure.width(), double(room.height()) / figure.height());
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
    // After the window keys, so that this filter sees the answer keys first.
    installEventFilter(this);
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
    // The same figure again (an activation) keeps the zoom and the part shown.
    const bool same = !figure_.isNull() && figure_.size() == image.size() && shownPath_ == figurePath(state_);
    shownPath_ = figurePath(state_);
    figure_ = image;
    const QSize figure = image.size();
    if (same) {
        showAtZoom();
        place();
        loading_ = false;
        return true;
    }
    // A figure larger than the usable screen opens scaled to fit it; one that fits, at its natural size.
    const QScreen *screen = keysTo_ ? keysTo_->screen() : this->screen();
    // The frame the window has, or the usual one before it is first shown.
    const QSize frame = platform::outerRect(*this).size() - size();
    zoom_ = screen ? openingZoom(figure, screen->availableGeometry().size() - frame) : 1.0;
    // Rounded as the drawn figure is, so that at the opening zoom the figure fills the window exactly.
    const QSize view(std::max(1, static_cast<int>(std::lround(figure.width() * zoom_))),
                     std::max(1, static_cast<int>(std::lround(figure.height() * zoom_))));
    pan_ = {};
    setFixedSize(view);
    showAtZoom();

    outerSizeTwips_ = figureViewerOuterSizeTwips(view);
    place();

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

void FrmPicture::place() {
    placing_ = true;
    const bool beside = figureBesideQuestion(state_.Preferences) && keysTo_;
    const QPointF centre = core::centredTopLeft(state_, outerSizeTwips_);
    const QPoint centred(platform::twipsToPixels(centre.x()), platform::twipsToPixels(centre.y()));
    const QScreen *screen = keysTo_ ? keysTo_->screen() : this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    move(viewerPlace(beside, outerSizeTwips_ / platform::kTwipsPerPixel,
                     beside ? platform::outerRect(*keysTo_) : QRect(), beside ? answerButtons(*keysTo_) : QRect(),
                     available, centred, placeGiven));
    platform::keepOnScreen(*this);
    placing_ = false;
}

void FrmPicture::moveEvent(QMoveEvent *event) {
    QWidget::moveEvent(event);
    // A place the candidate gives the viewer (not one of its own placing) is kept for later figures.
    if (!placing_ && !loading_ && isVisible() && figureBesideQuestion(state_.Preferences))
        placeGiven = frameGeometry().topLeft();
}

void FrmPicture::showAtZoom() {
    const QSize drawn(std::max(1, static_cast<int>(std::lround(figure_.width() * zoom_))),
                      std::max(1, static_cast<int>(std::lround(figure_.height() * zoom_))));
    // At its size in the window's pixels; on a scaled screen drawn smoothly to the device pixels.
    const qreal dpr = devicePixelRatioF();
    const QSize device = drawn * dpr;
    QPixmap shown = QPixmap::fromImage(
        device == figure_.size() ? figure_ : figure_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(dpr);
    ui->imgGazo->setPixmap(shown);
    ui->imgGazo->resize(drawn);
    keepPanInside();
}

void FrmPicture::keepPanInside() {
    const QSize drawn = ui->imgGazo->size();
    // A figure smaller than the window stands in its middle; a larger one never shows beyond its edge.
    const auto inside = [](int pan, int figure, int window) {
        return figure <= window ? (window - figure) / 2 : std::clamp(pan, window - figure, 0);
    };
    pan_ = {inside(pan_.x(), drawn.width(), width()), inside(pan_.y(), drawn.height(), height())};
    ui->imgGazo->move(pan_);
}

void FrmPicture::zoomBy(double step, QPointF anchor) {
    if (figure_.isNull()) return;
    const double largest =
        std::min(kLargestZoom, double(kLargestDrawnSide) / std::max(figure_.width(), figure_.height()));
    const double smallest = std::min(0.1, zoom_);
    const double zoom = std::clamp(zoom_ * step, smallest, std::max(largest, smallest));
    if (zoom == zoom_) return;
    // The point of the figure under the anchor stays under it.
    const QPointF onFigure = (anchor - QPointF(pan_)) / zoom_;
    zoom_ = zoom;
    pan_ = (anchor - onFigure * zoom_).toPoint();
    showAtZoom();
}

void FrmPicture::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        zoomBy(kZoomStep, QPointF(width(), height()) / 2);
        return;
    case Qt::Key_Minus:
        zoomBy(1 / kZoomStep, QPointF(width(), height()) / 2);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FrmPicture::wheelEvent(QWheelEvent *event) {
    const int turn = event->angleDelta().y();
    if (turn == 0) return QWidget::wheelEvent(event);
    zoomBy(turn > 0 ? kZoomStep : 1 / kZoomStep, event->position());
    event->accept();
}

bool FrmPicture::eventFilter(QObject *watched, QEvent *event) {
    if (watched == this && event->type() == QEvent::KeyPress && keysTo_) {
        // The answer keys go on to the question window: look and answer without the mouse.
        auto *key = static_cast<QKeyEvent *>(event);
        if (const auto action = questionAction(*key); action && passesOn(*action)) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
            QCoreApplication::sendEvent(keysTo_, &copy);
            return true;
        }
    }
    if (watched == ui->imgGazo) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            pressedOnFigure_ = mouse->button() == Qt::LeftButton;
            pressedAt_ = mouse->globalPosition().toPoint();
            panAtPress_ = pan_;
            dragged_ = false;
        } else if (event->type() == QEvent::MouseMove && pressedOnFigure_) {
            const QPoint moved = static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - pressedAt_;
            if (dragged_ || moved.manhattanLength() >= QApplication::startDragDistance()) {
                dragged_ = true;
                pan_ = panAtPress_ + moved;
                keepPanInside();
            }
            return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // A drag pans; only a click without one closes the viewer.
            const bool click = pressedOnFigure_ && !dragged_ && mouse->button() == Qt::LeftButton
                               && ui->imgGazo->rect().contains(mouse->position().toPoint());
            pressedOnFigure_ = false;
            dragged_ = false;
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

void showFigureViewer(core::AppState &state, QWidget *questionWindow) {
    if (FrmPicture *viewer = theViewer.data()) {
        viewer->passKeysTo(questionWindow);
        viewer->setWindowState(viewer->windowState() & ~Qt::WindowMinimized);
        viewer->show();
        viewer->raise();
        // The request is an activation even when the viewer already is the active window.
        viewer->formActivate();
        if (theViewer) viewer->activateWindow();
        return;
    }

    auto *viewer = new FrmPicture(state);
    viewer->passKeysTo(questionWindow);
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
