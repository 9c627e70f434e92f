#pragma once
// The one place that knows the kinds of run: each way of starting one builds its plan here. A new kind of
// run is one more builder.
#include "drill/run_state.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace drill {

// The menu's 問題スタート: by genre (a random draw among the selected genres, the run ends with the banner
// after ten) or by examination (bank order from the chosen examination, block after block), as the
// options say.
RunPlan selectionPlan(const core::AppState &state);

// The start-number dialog's run: bank order from StartNumber, wrapping to 1 after the last question,
// block after block. The run moves StartNumber on as it goes.
RunPlan startNumberPlan(const core::AppState &state);

// A run of questions drawn beforehand (bank indices, in order), such as the study overview's: the run ends
// with the banner after them, fewer than ten included; its history block carries rangeSymbol.
RunPlan listPlan(std::vector<std::int64_t> questions, const QString &rangeSymbol);

// 模擬試験's 間違えた問題を復習: the listed questions (bank indices, in order) block after block until the last,
// each judged at once as in any run; recorded in "rireki" with rangeSymbol and logged as drill answers.
RunPlan mockReviewPlan(std::vector<std::int64_t> questions, const QString &rangeSymbol);

// The range symbol of a run of listed questions: the letter of their one genre, else "+".
QString listRangeSymbol(const core::AppState &state, const std::vector<std::int64_t> &questions);

// 今日の復習: the questions due today, lowest predicted recall first, ten of them (or all, when fewer), ending
// with the banner; recorded in "rireki" like a list's run, with the range symbol of a list, and logged as
// reviews. With nothing due, its message says when the next questions fall due.
RunPlan reviewPlan(const core::AppState &state);

} // namespace drill
