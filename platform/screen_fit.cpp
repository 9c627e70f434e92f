#include "platform/screen_fit.h"

#include "platform/twips.h"
#include "platform/twips_shapes.h"
#include "platform/window_geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

int keptStart(int start, int length, int areaStart, int areaLength) {
    // The far edge first, then the near one: a window larger than the area keeps its near edge on it.
    start = std::min(start, areaStart + areaLength - length);
    return std::max(start, areaStart);
}

} // namespace

QPoint keptOnScreen(const QRect &outer, const QRect &available) {
    if (!available.isValid()) return outer.topLeft();
    return {keptStart(outer.x(), outer.width(), available.x(), available.width()),
            keptStart(outer.y(), outer.height(), available.y(), available.height())};
}

QRect outerRect(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    if (window.testAttribute(Qt::WA_WState_Created) && frame != window.geometry()) return frame;
    // Before the first show the frame is not known yet: the same frame as the twips arithmetic counts.
    const QSize usual(twipsToPixels(kFrameWidthTwips), twipsToPixels(kFrameHeightTwips));
    return {window.pos(), window.size() + usual};
}

namespace {

const char *const kDesignSize = "_velk_design_size";
const char *const kDesignGeometry = "_velk_design_geometry";
const char *const kDesignFont = "_velk_design_font";
const char *const kDesignScaledContents = "_velk_design_scaled_contents";
const char *const kFitFactor = "_velk_fit_factor";
const char *const kFitOnShow = "_velk_fit_on_show";

const QScreen *screenOf(const QWidget &window) {
    const QScreen *screen = QGuiApplication::screenAt(outerRect(window).center());
    if (!screen) screen = window.screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen;
}

// Edges are scaled, not sizes, so that controls that touch at 1 still touch.
QRect scaledRect(const QRect &design, double factor) {
    const int left = static_cast<int>(std::lround(design.x() * factor));
    const int top = static_cast<int>(std::lround(design.y() * factor));
    const int right = static_cast<int>(std::lround((design.x() + design.width()) * factor));
    const int bottom = static_cast<int>(std::lround((design.y() + design.height()) * factor));
    return {left, top, std::max(1, right - left), std::max(1, bottom - top)};
}

QFont scaledFont(QFont font, double factor) {
    if (factor == 1.0) return font;
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(font.pixelSize() * factor))));
    return font;
}

void recordDesign(QWidget &widget) {
    if (widget.property(kDesignGeometry).isValid()) return;
    widget.setProperty(kDesignGeometry, widget.geometry());
    if (widget.testAttribute(Qt::WA_SetFont) && !widget.property(kDesignFont).isValid())
        widget.setProperty(kDesignFont, widget.font());
    if (auto *label = qobject_cast<QLabel *>(&widget))
        label->setProperty(kDesignScaledContents, label->hasScaledContents());
}

void applyFactor(QWidget &window, double factor) {
    window.setProperty(kFitFactor, factor);
    const QSize design = window.property(kDesignSize).toSize();
    window.setFixedSize(static_cast<int>(std::floor(design.width() * factor)),
                        static_cast<int>(std::floor(design.height() * factor)));
    if (const QVariant font = window.property(kDesignFont); font.isValid())
        window.setFont(scaledFont(font.value<QFont>(), factor));
    for (QWidget *child : window.findChildren<QWidget *>()) {
        if (child->window() != &window) continue;
        recordDesign(*child);
        if (auto *rect = qobject_cast<TwipsRect *>(child))
            rect->setBoxTwips(rect->boxTwips());
        else if (auto *line = qobject_cast<TwipsLine *>(child))
            line->setEndsTwips(line->endsTwips());
        else
            child->setGeometry(scaledRect(child->property(kDesignGeometry).toRect(), factor));
        if (const QVariant font = child->property(kDesignFont); font.isValid())
            child->setFont(scaledFont(font.value<QFont>(), factor));
        // Pictures shrink with their labels; a label that fits its own picture to its size is left to do so.
        if (auto *label = qobject_cast<QLabel *>(child); label && !label->property(kFitsOwnPicture).toBool())
            label->setScaledContents(factor < 1.0 || label->property(kDesignScaledContents).toBool());
    }
}

double fitNow(QWidget &window) {
    if (!window.property(kDesignSize).isValid()) {
        if (window.minimumSize() != window.maximumSize()) return 1.0;
        window.setProperty(kDesignSize, window.size());
        if (window.testAttribute(Qt::WA_SetFont)) window.setProperty(kDesignFont, window.font());
    }
    const QScreen *screen = screenOf(window);
    if (!screen) return fittedFactor(window);
    const QSize design = window.property(kDesignSize).toSize();
    const QRect outer = outerRect(window);
    const QSize frame = outer.size() - window.size();
    const double factor = fitFactor(design, frame, screen->availableGeometry().size());
    // A window that fits and was never made smaller keeps every value as it is.
    if (factor == 1.0 && !window.property(kFitFactor).isValid()) return 1.0;
    applyFactor(window, factor);
    return factor;
}

// Fits the window at every showing, when its controls are complete and it stands where it will be shown.
class FitOnShow : public QObject {
public:
    explicit FitOnShow(QWidget &window) : QObject(&window) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != parent()) return false;
        auto &window = *static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show) {
            fitNow(window);
            keepOnScreen(window);
            // What the screen offers can be known only once the window is mapped (a window manager that
            // starts or sets its work area late): looked at again shortly after, and fitted if it changed.
            for (const int delay : {0, 250, 1000})
                QTimer::singleShot(delay, &window, [&window] {
                    if (!window.isVisible()) return;
                    const QScreen *screen = screenOf(window);
                    if (!screen) return;
                    const QSize design = window.property(kDesignSize).toSize();
                    const QSize frame = outerRect(window).size() - window.size();
                    if (fitFactor(design, frame, screen->availableGeometry().size()) != fittedFactor(window)
                        || window.size() != window.maximumSize()) {
                        fitNow(window);
                        if (window.size() != window.maximumSize()) window.resize(window.maximumSize());
                        keepOnScreen(window);
                    }
                });
        } else if (event->type() == QEvent::Resize && window.isVisible() && window.property(kFitFactor).isValid()
                   && window.size() != window.maximumSize() && window.minimumSize() == window.maximumSize()) {
            // A window manager may answer the first showing with the size the window was created at, before
            // it was fitted: the fitted size is asked for again once the event has been handled.
            QTimer::singleShot(0, &window, [&window] {
                if (window.minimumSize() == window.maximumSize() && window.size() != window.maximumSize()) {
                    window.resize(window.maximumSize());
                    keepOnScreen(window);
                }
            });
        }
        return false;
    }
};

} // namespace

double fitFactor(QSize client, QSize frame, QSize available) {
    if (client.isEmpty() || available.isEmpty()) return 1.0;
    const QSize outer = client + frame;
    if (outer.width() <= available.width() && outer.height() <= available.height()) return 1.0;
    const double across = double(available.width() - frame.width()) / client.width();
    const double down = double(available.height() - frame.height()) / client.height();
    return std::clamp(std::min(across, down), kSmallestFitFactor, 1.0);
}

double fitToScreen(QWidget &window) {
    if (!window.isWindow()) return 1.0;
    if (!window.property(kDesignSize).isValid() && window.minimumSize() != window.maximumSize()) return 1.0;
    if (!window.property(kFitOnShow).toBool()) {
        window.setProperty(kFitOnShow, true);
        window.installEventFilter(new FitOnShow(window));
    }
    if (!window.isVisible()) return fittedFactor(window);
    const double factor = fitNow(window);
    keepOnScreen(window);
    return factor;
}

double fittedFactor(const QWidget &window) {
    const QVariant factor = window.window()->property(kFitFactor);
    return factor.isValid() ? factor.toDouble() : 1.0;
}

void setDesignFont(QWidget &widget, const QFont &font) {
    const double factor = fittedFactor(widget);
    if (widget.property(kDesignFont).isValid() || factor != 1.0) widget.setProperty(kDesignFont, font);
    widget.setFont(scaledFont(font, factor));
}

QFont designFont(const QWidget &widget) {
    const QVariant font = widget.property(kDesignFont);
    return font.isValid() ? font.value<QFont>() : widget.font();
}

void keepOnScreen(QWidget &window) {
    if (!window.isWindow()) return;
    const QRect outer = outerRect(window);
    const QScreen *screen = screenOf(window);
    if (!screen) return;
    const QPoint kept = keptOnScreen(outer, screen->availableGeometry());
    if (kept != outer.topLeft()) window.move(kept);
}

} // namespace platform
