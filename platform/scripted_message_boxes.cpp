/*
 * Records every message in shown, then answers from the script in order; an empty script answers
 * Yes to a Yes/No box and Ok to any other.
 */
#include "platform/scripted_message_boxes.h"

namespace platform {

MessageAnswer ScriptedMessageBoxes::show(QWidget *, const QString &title, const QString &text, MessageButtons buttons) {
    shown.append({title, text, buttons});
    if (!answers.isEmpty()) return answers.takeFirst();
    return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
}

} // namespace platform
