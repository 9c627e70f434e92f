#include "platform/message_box.h"

#include <QMessageBox>

namespace platform {

MessageAnswer QtMessageBoxes::show(QWidget *parent, const QString &title, const QString &text, MessageButtons buttons) {
    QMessageBox box(parent);
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Yes/No asks before something is destroyed or lost: a hasty Enter keeps it.
        box.setDefaultButton(QMessageBox::No);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    }
}

namespace {
MessageBoxes *installed = nullptr;
}

MessageBoxes &messageBoxes() {
    static QtMessageBoxes real;
    return installed ? *installed : real;
}

void setMessageBoxes(MessageBoxes *boxes) {
    installed = boxes;
}

} // namespace platform
