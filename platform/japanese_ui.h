#pragma once
class QApplication;

namespace platform {

// The forms name the Windows Japanese fonts; the IPA fonts stand in for them.
void installFontSubstitutions();

// Qt's own texts (message-box buttons and the like) in Japanese. False when the translation is missing.
bool installJapaneseTranslation(QApplication &app);

} // namespace platform
