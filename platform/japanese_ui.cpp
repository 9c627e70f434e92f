#include "platform/japanese_ui.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

QFont formFont(const QString &family, double points, bool bold) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void installFontSubstitutions() {
    QFont::insertSubstitutions(kGothicFont, {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic")});
    QFont::insertSubstitutions(kPGothicFont, {QStringLiteral("IPAPGothic"), QStringLiteral("IPAexGothic")});
    QFont::insertSubstitutions(kMinchoFont, {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho")});
}

bool installJapaneseTranslation(QApplication &app) {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool setUpJapaneseApplication(QApplication &app) {
    installFontSubstitutions();
    return installJapaneseTranslation(app);
}

} // namespace platform
