#pragma once
#include <QFont>
#include <QString>

class QApplication;

namespace platform {

// The Windows fonts that the forms name; installFontSubstitutions maps each to an IPA font.
inline const QString kGothicFont = QStringLiteral("ＭＳ ゴシック");
inline const QString kPGothicFont = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kMinchoFont = QStringLiteral("ＭＳ 明朝");

// A font as a form names it: family, size in points, bold or not.
QFont formFont(const QString &family, double points, bool bold = false);

// What every program here does right after creating its QApplication: the Windows Japanese fonts
// that the forms name are mapped to the IPA fonts, and Qt's own texts (message-box buttons and the
// like) are Japanese. False when Qt's translation is missing (the program still runs).
bool setUpJapaneseApplication(QApplication &app);

// The two halves of it, for tests that need only one.
void installFontSubstitutions();
bool installJapaneseTranslation(QApplication &app);

} // namespace platform
