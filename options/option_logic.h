#pragma once
// The options window's logic, apart from the window: what its controls show when it opens, which of them
// are enabled, what closing stores, and the two clear commands.
#include "core/app_state.h"
#include "core/option_values.h"

#include <QString>
#include <QStringList>

namespace options {

// What the controls hold while the window is open.
struct OptionForm {
    core::SelectionMode mode = core::SelectionMode::ByGenre; // optGenre
    int examRow = core::kNoExamRow;                          // cmdNenji
    bool excludeCorrect = false;                             // optSeikai
    bool noFigures = false;                                  // optPic, never shown
    core::GenreFlags genres{};                               // chkGenre element g - 1 is genre g
};

// Opening: the stored values, each read in range.
OptionForm readOptionForm(const core::AppState &state);

// Which controls the chosen way of selection enables. Disabled controls keep their values.
struct Enabling {
    bool genres = true;       // chkGenre 0..9
    bool exclusion = true;    // optSeikai 0..1
    bool examination = false; // cmdNenji
};
Enabling enablingFor(core::SelectionMode mode);

// The range symbol the form gives; no genre checked keeps the stored one.
QString formRangeSymbol(const core::AppState &state, const OptionForm &form);

// Closing: the form into Settings and GenreSelection, in both ways of selection.
void storeOptionForm(core::AppState &state, const OptionForm &form);

// The rows of the examination list.
QStringList examRowTexts();

// The two confirmations.
inline const QString kClearExclusionsQuestion = QStringLiteral("不出題問題を全てクリアします。\nよろしいですか？");
inline const QString kClearHistoryQuestion = QStringLiteral("回答履歴を全てクリアします。\nよろしいですか？");

// What a confirmed clear did. saveFailures names the files that could not be written.
struct ClearOutcome {
    bool cleared = false;
    QStringList saveFailures;
    // The backup written just before: a problem that stopped the clear, or one with a second folder only.
    QString backupProblem;
    QString backupWarning;
};

// Each clear first writes a backup (backup::writeBeforeAction) and does nothing when it cannot.
// After Yes to 不出題問題のクリア: the history's exclusions are cleared, and the files are saved at once.
ClearOutcome clearExclusions(core::AppState &state);

// After Yes to 解答履歴のクリア: the history is first kept as "rireki.bak" (nothing is cleared when that
// copy cannot be written), then the history is emptied, and the files are saved at once.
ClearOutcome clearHistory(core::AppState &state);

} // namespace options
