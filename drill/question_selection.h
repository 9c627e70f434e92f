#pragma once
// Which question of the bank comes at each position of a run.
#include "core/app_state.h"
#include "drill/run_state.h"

#include <cstdint>
#include <vector>

namespace drill {

enum class RunOrder {
    ByGenre,         // random draw among the selected genres
    ByExamination,   // bank order from the first question of the chosen examination
    FromStartNumber, // bank order from StartNumber, wrapping to 1 after the last question
    FromList         // the questions drawn from the study overview's list, in the order drawn
};

// The order fixed by StartMode and SelectMode.
RunOrder runOrder(const core::AppState &state);

// Bank indices the by-genre draw may return when the run has shown `shownPositions` questions: in a
// selected genre, not answered correctly (when excluded) and not already in the run, by MONDAI_ID.
std::vector<std::int64_t> drawCandidates(const core::AppState &state, const RunState &run, std::int64_t shownPositions);

// The next question in by-genre or by-examination order (StartMode BySelection). By genre: uniform among the
// candidates for run.Position, 0 when there is none. By examination: advances YearCursor; 0 when no
// question of the bank is at or beyond the chosen examination.
std::int64_t drawNextQuestion(const core::AppState &state, RunState &run);

// The next-question step: chooses the bank index for run.Position and stores it in QuestionIndex.
// firstOfRun: the question the window opens on (a start-number run then takes StartNumber itself).
// Returns 0 when there is no question to show.
std::int64_t chooseQuestion(core::AppState &state, RunState &run, bool firstOfRun);

} // namespace drill
