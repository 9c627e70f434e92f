/*
 * Filters the key presses that reach one window: unmodified Esc runs the configured escape action,
 * and unmodified Enter or Return clicks the window's focused push button. The filter object is the
 * window's child, so it is deleted with it.
 */
#include "platform/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace platform {

namespace {

class KeyModel final : public QObject {
public:
    KeyModel(QWidget &window, WindowKeys keys) : QObject(&window), window_(window), keys_(std::move(keys)) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != &window_ || event->type() != QEvent::KeyPress) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is masked off so that Enter on the number pad counts as unmodified.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers != Qt::NoModifier) return false;
        if (key->key() == Qt::Key_Escape && keys_.escape) {
            if (!key->isAutoRepeat()) keys_.escape();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && keys_.enterClicksFocusedButton) {
            auto *button = qobject_cast<QPushButton *>(QApplication::focusWidget());
            // With focus outside this window or not on a push button, the key goes on to other
            // handlers.
            if (!button || button->window() != &window_) return false;
            // A repeated key, or a hidden or disabled button, still consumes the key without a
            // click.
            if (!key->isAutoRepeat() && button->isVisible() && button->isEnabled()) button->click();
            return true;
        }
        return false;
    }

private:
    QWidget &window_;
    WindowKeys keys_;
};

} // namespace

void useWindowKeys(QWidget &window, WindowKeys keys) {
    new KeyModel(window, std::move(keys));
}

void useClosingWindowKeys(QWidget &window) {
    // The lambda holds the window by reference; the KeyModel that keeps it is the window's child
    // and is deleted with it.
    useWindowKeys(window, {[&window] { window.close(); }, true});
}

} // namespace platform
