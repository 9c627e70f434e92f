#pragma once
// What the menu shows on every activation, computed without a window.
#include "core/app_state.h"

#include <QString>

namespace menu {

struct MenuView {
    QString edition;   // lblNendo
    QString remaining; // lblMondai
    bool startEnabled = false;
    QString startTip; // why 問題スタート cannot be pressed, and where to change that; empty while it can
    QString review;   // 今日の復習 with the number of questions due today: "今日の復習 (12)"
    // The answer log waits to be read (core::AnswerLog::isRead): review is 今日の復習 without its count,
    // which the menu adds once it has been painted.
    bool reviewCountLater = false;
};

// The edition label: the last four characters of the title followed by "年版".
QString editionText(const QString &title);

// Questions of the selected genres never answered correctly (counted once each).
std::int64_t countRemaining(const core::AppState &state);

// The caption of 今日の復習 for `due` questions due today.
QString reviewCaption(std::int64_t due);

// Sets RemainingCount and returns the texts and the start button's state. The count of 今日の復習 waits
// while the answer log does (start-up shows the menu before the log is read).
MenuView refreshMenu(core::AppState &state);

} // namespace menu
