#pragma once
// What a run leaves in the answer history, and the past results of one question.
#include "core/app_state.h"
#include "drill/run_state.h"

#include <QString>

#include <cstdint>

namespace drill {

// The entry of a position that the run did not reach.
core::HistoryRecord placeholderRecord(const QString &rangeSymbol);

// Appends one block of RunLength entries: positions 1..answered from the run, placeholders after them.
// When the block would pass the last slot, the oldest records are dropped first, in whole blocks of ten,
// so the newest are kept and the blocks stay aligned.
void appendHistoryBlock(core::AppState &state, const RunState &run, std::int64_t answered);

struct PastResults {
    std::int64_t correct = 0;
    std::int64_t total = 0;
};

// Every history entry of the question, cleared exclusions included.
PastResults pastResults(const core::AppState &state, const QString &mondaiId);

// "2 / 5": right, then all answers of question `index`.
QString pastResultsText(const core::AppState &state, std::int64_t index);

} // namespace drill
