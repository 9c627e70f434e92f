#pragma once
// velk's own texts that more than one window shows.
#include <QString>

namespace core {

// The title of velk's messages where a window gives no other.
inline const QString kMessageTitle = QStringLiteral("メッセージ");

// The text of the bank error; the message box takes TitleText as its title.
inline const QString kBankUnreadableMessage = QStringLiteral("問題集ファイルが読み込めません！");

} // namespace core
