#pragma once
// Every message of the program goes through this interface, so tests can answer them.
#include <QString>

class QWidget;

namespace platform {

// YesNo is for confirmations of what cannot be undone: No is its default button.
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MessageAnswer show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons) = 0;

    void ok(QWidget *parent, const QString &title, const QString &text) {
        show(parent, title, text, MessageButtons::Ok);
    }
    bool okCancel(QWidget *parent, const QString &title, const QString &text) {
        return show(parent, title, text, MessageButtons::OkCancel) == MessageAnswer::Ok;
    }
    bool yesNo(QWidget *parent, const QString &title, const QString &text) {
        return show(parent, title, text, MessageButtons::YesNo) == MessageAnswer::Yes;
    }
};

class QtMessageBoxes final : public MessageBoxes {
public:
    MessageAnswer show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons) override;
};

// The process-wide message boxes; setMessageBoxes(nullptr) restores the real ones.
MessageBoxes &messageBoxes();
void setMessageBoxes(MessageBoxes *boxes);

} // namespace platform
