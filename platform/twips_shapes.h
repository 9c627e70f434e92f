#pragma once
// Child controls placed in twips: any control's box, and the two plain shapes the forms are drawn with,
// a rectangle (fill, outline) and a line (two end points, pen width). The shapes work out their pixels
// when they paint, at the device pixel ratio of the moment, so edges stay sharp on every screen; clicks
// pass through them to whatever lies below.
#include <QColor>
#include <QLineF>
#include <QRect>
#include <QRectF>
#include <QWidget>

namespace platform {

// A box in twips (left, top, width, height) as whole pixels of its parent. The edges are rounded, not the
// size, so boxes that touch in twips touch on screen.
QRect twipsToPixelRect(const QRectF &twips);

// Places a child control at a box given in twips.
void setGeometryTwips(QWidget &child, const QRectF &twips);

// A rectangle: an optional fill and an optional outline drawn inside its edges.
class TwipsRect : public QWidget {
    Q_OBJECT
public:
    explicit TwipsRect(QWidget *parent);

    void setBoxTwips(const QRectF &twips);
    QRectF boxTwips() const { return box_; }

    // An invalid colour leaves the fill (or the outline) out.
    void setFill(const QColor &colour);
    void setOutline(const QColor &colour, int widthPixels = 1);
    QColor fill() const { return fill_; }
    QColor outline() const { return outline_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF box_;
    QColor fill_;
    QColor outline_;
    int outlineWidth_ = 1;
};

// A straight line between two points in twips, with a pen width in (device-independent) pixels.
class TwipsLine : public QWidget {
    Q_OBJECT
public:
    explicit TwipsLine(QWidget *parent);

    void setEndsTwips(const QLineF &twips);
    QLineF endsTwips() const { return ends_; }

    void setPen(const QColor &colour, int widthPixels = 1);
    QColor colour() const { return colour_; }
    int penWidth() const { return width_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void place();

    QLineF ends_;
    QColor colour_ = Qt::black;
    int width_ = 1;
};

} // namespace platform
