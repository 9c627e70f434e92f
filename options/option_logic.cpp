#include "options/option_logic.h"

#include "core/backup.h"
#include "core/candidate_files.h"
#include "core/history_file.h"

namespace options {

OptionForm readOptionForm(const core::AppState &state) {
    OptionForm form;
    form.mode = core::selectMode(state);
    form.examRow = core::examRow(state);
    form.excludeCorrect = core::excludeCorrect(state);
    form.noFigures = core::noFigures(state);
    form.genres = core::selectedGenres(state);
    return form;
}

Enabling enablingFor(core::SelectionMode mode) {
    const bool byGenre = mode == core::SelectionMode::ByGenre;
    return {byGenre, byGenre, !byGenre};
}

QString formRangeSymbol(const core::AppState &state, const OptionForm &form) {
    return core::rangeSymbolFor(form.mode, form.examRow, form.genres, core::rangeSymbol(state));
}

void storeOptionForm(core::AppState &state, const OptionForm &form) {
    // The symbol reads the stored one before the new values replace it.
    const QString symbol = formRangeSymbol(state, form);
    core::setSelectMode(state, form.mode);
    core::setExamRow(state, form.examRow);
    core::setExcludeCorrect(state, form.excludeCorrect);
    core::setNoFigures(state, form.noFigures);
    core::setSelectedGenres(state, form.genres);
    core::setRangeSymbol(state, symbol);
}

QStringList examRowTexts() {
    QStringList rows;
    for (int row = 0; row < core::kExamRowCount; ++row) rows.append(core::examRowText(row));
    return rows;
}

ClearOutcome clearExclusions(core::AppState &state) {
    ClearOutcome outcome;
    outcome.cleared = true;
    if (state.QuestionHistory.isEmpty()) return outcome;
    if (const auto problem =
            backup::writeBeforeAction(state, backup::Reason::ClearExclusions, &outcome.backupWarning)) {
        outcome.cleared = false;
        outcome.backupProblem = *problem;
        return outcome;
    }
    state.QuestionHistory.clearExclusions();
    outcome.saveFailures = core::saveFiles(state);
    return outcome;
}

ClearOutcome clearHistory(core::AppState &state) {
    ClearOutcome outcome;
    if (state.QuestionHistory.isEmpty()) {
        outcome.cleared = true;
        return outcome;
    }
    if (const auto problem = backup::writeBeforeAction(state, backup::Reason::ClearHistory, &outcome.backupWarning)) {
        outcome.backupProblem = *problem;
        return outcome;
    }
    if (!core::keepHistoryCopy(state)) {
        outcome.saveFailures.append(core::historyCopyFileName(state));
        return outcome;
    }
    state.QuestionHistory.clear();
    outcome.cleared = true;
    outcome.saveFailures = core::saveFiles(state);
    return outcome;
}

} // namespace options
