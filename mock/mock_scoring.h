#pragma once
// Scoring a mock paper by the drill's judging rules (drill/judging.h).
#include "core/bank.h"
#include "core/mock_paper.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace mock {

// The marked choices as the answer log writes them: ascending, separated by commas, 6 for 解なし ("2,4");
// "" when nothing is marked.
QString answerText(const core::MockItem &item);

// The item judged by the rule its question names; an unanswered item is wrong.
bool itemRight(const core::QuestionRecord &question, const core::MockItem &item);

// The result of a paper finished at `now` (seconds since the epoch): the score out of the questions set, per
// session and per genre (in the paper's order), the time used and paused. An item whose question the bank does
// not hold is not counted.
core::MockResult scorePaper(const core::Bank &bank, const core::MockPaper &paper, std::int64_t now);

// The genres of a result that had questions, the lowest share right first (ties in the paper's order).
std::vector<core::MockGenreScore> weakestFirst(const core::MockResult &result);

// The bank indices of the questions answered wrong or marked 見直し, in the paper's order: the review run.
std::vector<std::int64_t> reviewQuestions(const core::Bank &bank, const core::MockPaper &paper);

} // namespace mock
