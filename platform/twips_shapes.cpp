#include "platform/twips_shapes.h"

#include "platform/screen_fit.h"
#include "platform/twips.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Maps twips of a shape's parent to the painter's device pixels and back, so that an edge can be put on
// a whole device pixel whatever the ratio and wherever the widget sits.
class DevicePixels {
public:
    DevicePixels(const QPainter &painter, const QWidget &shape)
        : toDevice_(painter.deviceTransform()), toLocal_(toDevice_.inverted()), offset_(shape.pos()),
          factor_(fittedFactor(shape)) {}

    // The device scale (device pixels per pixel), at least 1 for the pen arithmetic.
    qreal ratio() const { return std::max<qreal>(1.0, std::abs(toDevice_.m11())); }

    QPointF local(QPointF twips) const { return twips / kTwipsPerPixel * factor_ - QPointF(offset_); }

    // A point in twips (of the parent) in device pixels.
    QPointF device(QPointF twips) const { return toDevice_.map(local(twips)); }

    // A rectangle given in device pixels, in the widget's own coordinates.
    QRectF fromDevice(QPointF topLeft, QPointF bottomRight) const {
        return toLocal_.mapRect(QRectF(topLeft, bottomRight));
    }

private:
    QTransform toDevice_;
    QTransform toLocal_;
    QPoint offset_;
    // A window drawn smaller than its design (screen_fit) draws its shapes at the same factor.
    double factor_;
};

// Widgets cover their element with a pixel to spare: a rounded device edge may fall outside the exact box.
QRect coveringPixels(const QRectF &twips, qreal spare, double factor) {
    const QRectF pixels(twips.topLeft() / kTwipsPerPixel * factor, twips.size() / kTwipsPerPixel * factor);
    const QRectF normal = pixels.normalized();
    const int left = static_cast<int>(std::floor(normal.left() - spare));
    const int top = static_cast<int>(std::floor(normal.top() - spare));
    const int right = static_cast<int>(std::ceil(normal.right() + spare));
    const int bottom = static_cast<int>(std::ceil(normal.bottom() + spare));
    return {QPoint(left, top), QPoint(right - 1, bottom - 1)};
}

void initShape(QWidget &shape) {
    shape.setAttribute(Qt::WA_TransparentForMouseEvents);
    shape.setFocusPolicy(Qt::NoFocus);
}

} // namespace

QRect twipsToPixelRect(const QRectF &twips) {
    const int left = twipsToPixels(twips.left());
    const int top = twipsToPixels(twips.top());
    const int right = twipsToPixels(twips.left() + twips.width());
    const int bottom = twipsToPixels(twips.top() + twips.height());
    return {left, top, right - left, bottom - top};
}

void setGeometryTwips(QWidget &child, const QRectF &twips) {
    child.setGeometry(twipsToPixelRect(twips));
}

TwipsRect::TwipsRect(QWidget *parent) : QWidget(parent) {
    initShape(*this);
}

void TwipsRect::setBoxTwips(const QRectF &twips) {
    box_ = twips;
    setGeometry(coveringPixels(twips, 1.0, fittedFactor(*this)));
    update();
}

void TwipsRect::setFill(const QColor &colour) {
    fill_ = colour;
    update();
}

void TwipsRect::setOutline(const QColor &colour, int widthPixels) {
    outline_ = colour;
    outlineWidth_ = std::max(1, widthPixels);
    update();
}

void TwipsRect::paintEvent(QPaintEvent *) {
    if (box_.width() <= 0 || box_.height() <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const DevicePixels pixels(painter, *this);
    const QPointF a = pixels.device(box_.topLeft());
    const QPointF b = pixels.device(box_.bottomRight());
    const double left = std::round(a.x());
    const double top = std::round(a.y());
    const double right = std::round(b.x());
    const double bottom = std::round(b.y());
    if (right <= left || bottom <= top) return;

    auto fillDevice = [&](double x0, double y0, double x1, double y1, const QColor &colour) {
        painter.fillRect(pixels.fromDevice(QPointF(x0, y0), QPointF(x1, y1)), colour);
    };
    if (fill_.isValid()) fillDevice(left, top, right, bottom, fill_);
    if (outline_.isValid()) {
        const double t = std::max(1.0, std::round(outlineWidth_ * pixels.ratio()));
        if (right - left <= 2 * t || bottom - top <= 2 * t) {
            fillDevice(left, top, right, bottom, outline_);
        } else {
            fillDevice(left, top, right, top + t, outline_);
            fillDevice(left, bottom - t, right, bottom, outline_);
            fillDevice(left, top + t, left + t, bottom - t, outline_);
            fillDevice(right - t, top + t, right, bottom - t, outline_);
        }
    }
}

TwipsLine::TwipsLine(QWidget *parent) : QWidget(parent) {
    initShape(*this);
}

void TwipsLine::setEndsTwips(const QLineF &twips) {
    ends_ = twips;
    place();
}

void TwipsLine::setPen(const QColor &colour, int widthPixels) {
    colour_ = colour;
    width_ = std::max(1, widthPixels);
    place();
}

void TwipsLine::place() {
    const QRectF span(ends_.p1(), ends_.p2());
    setGeometry(coveringPixels(span, width_ / 2.0 + 1.0, fittedFactor(*this)));
    update();
}

void TwipsLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    const DevicePixels pixels(painter, *this);
    const QPointF a = pixels.device(ends_.p1());
    const QPointF b = pixels.device(ends_.p2());
    const double thickness = std::max(1.0, std::round(width_ * pixels.ratio()));

    // Level and upright lines are bands of whole device pixels; any other line is drawn smooth.
    const bool level = ends_.y1() == ends_.y2();
    const bool upright = ends_.x1() == ends_.x2();
    if (level || upright) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        const double across = level ? a.y() : a.x();
        const double start = std::round(across - thickness / 2);
        // A wide pen's round end reaches half its width past the end point, level lines included, so
        // that lines meeting end to end show no gap.
        const double cap = width_ > 1 ? thickness / 2 : 0;
        double from = std::round((level ? std::min(a.x(), b.x()) : std::min(a.y(), b.y())) - cap);
        double to = std::round((level ? std::max(a.x(), b.x()) : std::max(a.y(), b.y())) + cap);
        if (to <= from) to = from + 1; // a point still shows as a dot
        const QRectF band = level ? QRectF(QPointF(from, start), QPointF(to, start + thickness))
                                  : QRectF(QPointF(start, from), QPointF(start + thickness, to));
        painter.fillRect(pixels.fromDevice(band.topLeft(), band.bottomRight()), colour_);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(colour_, width_);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(pixels.local(ends_.p1()), pixels.local(ends_.p2()));
}

} // namespace platform
