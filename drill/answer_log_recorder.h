#pragma once
// What a run leaves in the answer log: a dated line at every verdict (core/answer_log.h).
#include "drill/run_state.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace drill {

// Appends a verdict line to state.AnswerLog at every verdict, with the plan's Kind and the seconds from
// run.QuestionShownAt to the verdict. Remembers the verdict it wrote last, which 迷った amends.
class AnswerLogRecorder final : public AnswerRecorder {
public:
    void verdictGiven(core::AppState &state, const RunState &run, std::int64_t position) override;
    void blockFinished(core::AppState &, const RunState &, std::int64_t) override {}

    // The serial of the last verdict logged in this run; 0 before the first.
    std::int64_t lastVerdict() const { return lastVerdict_; }
    // Whether the last verdict is marked 迷った.
    bool lastVerdictUnsure(const core::AppState &state) const;
    // Marks the last verdict 迷った, or takes that back: one amending line each time. False when the run has
    // no verdict logged yet.
    bool setLastVerdictUnsure(core::AppState &state, bool unsure);

private:
    std::int64_t lastVerdict_ = 0;
};

// The plan's log recorder; nullptr for a run that is not logged.
AnswerLogRecorder *answerLogRecorder(const RunPlan &plan);

// The marked choices of a position as the log writes them: "1,3"; 6 is 解なし.
QString markedChoicesText(const RunState &run, std::int64_t position);

} // namespace drill
