#pragma once
class QApplication;

namespace platform {

// What every program here does right after creating its QApplication: the Windows Japanese fonts
// that the forms name are mapped to the IPA fonts, and Qt's own texts (message-box buttons and the
// like) are Japanese. False when Qt's translation is missing (the program still runs).
bool setUpJapaneseApplication(QApplication &app);

// The two halves of it, for tests that need only one.
void installFontSubstitutions();
bool installJapaneseTranslation(QApplication &app);

} // namespace platform
