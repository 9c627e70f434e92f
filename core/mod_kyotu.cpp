#include "core/mod_kyotu.h"

#include "core/bank_cache.h"
#include "core/bank_file.h"
#include "core/flag_file.h"
#include "core/history_file.h"
#include "core/installation_folder.h"
#include "core/option_values.h"
#include "platform/browser.h"
#include "platform/twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace core {

QString AppState::filePath(const QString &fileName) const {
    return QDir(WorkingFolder).filePath(fileName);
}

void applyDefaultSettings(AppState &state) {
    setSelectMode(state, SelectionMode::ByGenre);
    setExamRow(state, 0);
    setExcludeCorrect(state, false);
    setNoFigures(state, false);
    setRangeSymbol(state, QStringLiteral("*"));
    GenreFlags all;
    all.fill(true);
    setSelectedGenres(state, all);
}

void setStartPosition(AppState &state, QSizeF screenSizeTwips) {
    state.WindowTop =
        static_cast<std::int32_t>(platform::nint(screenSizeTwips.height() / 2.0 - kMainOuterHeight / 2.0));
    state.WindowLeft = static_cast<std::int32_t>(platform::nint(screenSizeTwips.width() / 2.0 - kMainOuterWidth / 2.0));
}

bool LoadFiles(AppState &state, const QString &bankCacheFolder) {
    state.PictureFolderTail = kPictureFolderTail;
    state.BankFileName = QStringLiteral("data");
    state.HistoryFileName = QStringLiteral("rireki");
    state.SettingsFileName = QStringLiteral("set1");
    state.GenreFileName = QStringLiteral("set2");
    state.FlagFileName = QStringLiteral("fusen");

    removeStaleSaveFiles(state);
    ReadSettings(state);
    ReadHistory(state);
    ReadFlags(state);

    if (!(bankCacheFolder.isEmpty() ? ReadBank(state) : ReadBankCached(state, bankCacheFolder))) return false;

    if (state.Settings[SelectMode].isEmpty()) applyDefaultSettings(state);
    return true;
}

QPointF centredTopLeft(const AppState &state, QSizeF ownOuterSizeTwips) {
    return {state.WindowLeft + kMainOuterWidth / 2.0 - ownOuterSizeTwips.width() / 2.0,
            state.WindowTop + kMainOuterHeight / 2.0 - ownOuterSizeTwips.height() / 2.0};
}

void storeWindowPosition(AppState &state, QPoint topLeftTwips) {
    state.WindowTop = topLeftTwips.y();
    state.WindowLeft = topLeftTwips.x();
}

QString helpPagePath() {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help.html"));
    const QString shipped = packagedDataFolder();
    if (shipped.isEmpty() || QFileInfo::exists(beside)) return beside;
    return QDir(shipped).filePath(QStringLiteral("help.html"));
}

QString helpUnavailableMessage() {
    return QStringLiteral("ヘルプを表示できませんでした。\nブラウザーで次のファイルを開いてください。\n")
           + helpPagePath();
}

bool openHelpInBrowser(platform::BrowserLauncher &browser, std::function<void()> failed) {
    return browser.open(QUrl::fromLocalFile(helpPagePath()), std::move(failed));
}

} // namespace core
