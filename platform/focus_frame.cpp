#include "platform/focus_frame.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace platform {

namespace {

constexpr int kBlack = 2;
constexpr int kWhite = 1;
constexpr int kWidth = kBlack + kWhite;

// Lies over the focused control, a little larger, and paints only its border; clicks go through.
class FocusFrame final : public QWidget {
public:
    explicit FocusFrame(QWidget &window) : QWidget(&window), window_(window) {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
        window.installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
            if (now && now->window() == &window_) follow(now);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (watched == &window_) follow(window_.focusWidget());
            break;
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == target_) follow(target_->isVisibleTo(&window_) ? target_.data() : window_.focusWidget());
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override {
        QPainter painter(this);
        painter.setBrush(Qt::NoBrush);
        const QRectF outer = QRectF(rect()).adjusted(kBlack / 2.0, kBlack / 2.0, -kBlack / 2.0, -kBlack / 2.0);
        painter.setPen(QPen(Qt::black, kBlack, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(outer);
        const qreal in = (kBlack + kWhite) / 2.0;
        painter.setPen(QPen(Qt::white, kWhite, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRectF(rect()).adjusted(in, in, -in, -in));
    }

private:
    // The control that has the focus: a field's inner viewport or a list's text field stands for the
    // control around it, but a group box around a control is no control of its own.
    QWidget *control(QWidget *focused) const {
        if (!focused || focused == this || focused == &window_ || !window_.isAncestorOf(focused)) return nullptr;
        QWidget *w = focused;
        while (w->parentWidget() != &window_ && w->parentWidget()->focusPolicy() != Qt::NoFocus) w = w->parentWidget();
        return w;
    }

    void follow(QWidget *focused) {
        QWidget *target = control(focused);
        if (target != target_) {
            if (target_) target_->removeEventFilter(this);
            target_ = target;
            if (target_) target_->installEventFilter(this);
        }
        if (!target_ || !target_->isVisibleTo(&window_)) {
            hide();
            return;
        }
        const QRect box(target_->mapTo(&window_, QPoint(0, 0)), target_->size());
        setGeometry(box.adjusted(-kWidth, -kWidth, kWidth, kWidth));
        raise();
        show();
        update();
    }

    QWidget &window_;
    QPointer<QWidget> target_;
};

} // namespace

void showFocusFrame(QWidget &window) {
    new FocusFrame(window);
}

} // namespace platform
