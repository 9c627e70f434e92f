#pragma once
// Windows stay on the screen they are on, at any scale: where a window fits, it keeps its place; where it
// is larger than the screen, its top-left corner, and with it the title bar, stays on the screen.
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The top-left corner for a window whose outer rectangle (frame included) is `outer`, on a screen whose
// usable area is `available`.
QPoint keptOnScreen(const QRect &outer, const QRect &available);

// The window's outer rectangle: its frame once the window system has drawn one, else its client area
// with the usual frame around it.
QRect outerRect(const QWidget &window);

// Moves a top-level window by keptOnScreen on the screen that holds the centre of its outer rectangle.
void keepOnScreen(QWidget &window);

// Windows of the fixed design (the forms, drawn at fixed pixel sizes) that are larger than the usable area of
// their screen are drawn smaller, fonts and pictures together, at the largest factor at which the whole
// window fits; where a window fits, nothing about it changes. The widgets stay real widgets: each child's
// geometry and font are scaled from the design values first seen, so keys, focus, accessibility and text
// input behave as everywhere else, which drawing the form through a transform would not give.

// The factor for a window whose client area is `client` at 1 and whose frame adds `frame`, on an area of
// `available`: 1 where it fits, else the largest that fits (never below kSmallestFitFactor).
inline constexpr double kSmallestFitFactor = 0.25;
double fitFactor(QSize client, QSize frame, QSize available);

// Fits a window of the fixed design (one whose size is fixed) to the screen it stands on, and keeps it on
// that screen. Before the window is first shown this waits for its showing, when its controls are complete.
// A resizable window is left as it is. Gives the factor now in use.
double fitToScreen(QWidget &window);

// The factor a window is drawn at: 1 for a window that has never been made smaller.
double fittedFactor(const QWidget &window);

// A label that scales its picture to its own size itself (a thumbnail) has this property set to true.
inline constexpr char kFitsOwnPicture[] = "velkFitsOwnPicture";

// Sets a control's font as the design gives it; a window drawn smaller shows it at its factor.
void setDesignFont(QWidget &widget, const QFont &font);
// The design font of a control (its font when the window was never made smaller).
QFont designFont(const QWidget &widget);

} // namespace platform
