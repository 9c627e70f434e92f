#pragma once
// Test double for the message boxes: records every message and answers from a script.
#include "platform/message_box.h"

#include <QList>

namespace platform {

class ScriptedMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        QString title;
        QString text;
        MessageButtons buttons;
    };
    QList<Shown> shown;
    // Taken one by one; Ok or Yes once the script runs out.
    QList<MessageAnswer> answers;

    MessageAnswer show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons) override;
};

} // namespace platform
