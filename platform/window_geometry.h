#pragma once
// Window positions and sizes in twips. The outer size is the client area plus a fixed frame, so the
// arithmetic matches on every desktop (and offscreen, where windows have no frame at all).
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <cstdint>

class QWidget;

namespace platform {

constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 510;

// Width and height of the window's client area plus the frame, in twips.
QSize outerSizeTwips(const QWidget &window);

// Top-left corner of the window's frame, in twips (x = left, y = top).
QPoint topLeftTwips(const QWidget &window);

// Moves the window's frame to the given top and left edges in twips.
void moveToTwips(QWidget &window, double top, double left);

// Gives the window a fixed client area of the given size in twips.
void setFixedClientSizeTwips(QWidget &window, int widthTwips, int heightTwips);

} // namespace platform
