#include "drill/run_steps.h"

#include "core/candidate_files.h"
#include "core/text_values.h"
#include "drill/judging.h"
#include "platform/clock.h"

#include <algorithm>

namespace drill {
namespace {

void finishBlock(core::AppState &state, const RunState &run, std::int64_t answered) {
    for (const auto &recorder : run.Plan.Recorders) recorder->blockFinished(state, run, answered);
}

} // namespace

std::int64_t openRun(core::AppState &state, RunState &run) {
    run = RunState(std::move(run.Plan));
    run.Position = 1;
    if (run.Plan.RunLength < 1 || run.Plan.RunLength > kMaxRunLength) run.Plan.RunLength = kMaxRunLength;
    --state.RemainingCount;
    return chooseQuestion(state, run, true);
}

std::int64_t chooseQuestion(core::AppState &state, RunState &run, bool firstOfRun) {
    std::int64_t index = run.Plan.chooseQuestion ? run.Plan.chooseQuestion(state, run, firstOfRun) : 0;
    if (index < 1 || index > state.QuestionBank.count()) index = 0;
    if (run.Position >= 1 && run.Position <= kMaxRunLength)
        run.QuestionIndex[static_cast<size_t>(run.Position)] = index;
    // The window shows it right away: the time spent on it counts from here.
    run.QuestionShownAt = platform::clock().elapsedMilliseconds();
    return index;
}

NextQuestion nextQuestion(core::AppState &state, RunState &run) {
    NextQuestion next;
    next.newBlock = run.Position == 0;
    if (run.Position >= kMaxRunLength) run.Position = 0; // never past the arrays, whatever happened before
    ++run.Position;
    --state.RemainingCount;
    next.index = chooseQuestion(state, run, false);
    return next;
}

VerdictOutcome applyVerdict(core::AppState &state, RunState &run, const HiddenFields &fields) {
    VerdictOutcome outcome;
    const std::int64_t position = std::clamp<std::int64_t>(run.Position, 1, kMaxRunLength);
    const auto p = static_cast<size_t>(position);

    outcome.correct = judge(fields);
    if (outcome.correct) {
        ++run.RunCorrectCount;
        run.Results[p] = 1;
    } else {
        ++run.RunWrongCount;
        run.Results[p] = 0;
    }
    for (int i = 1; i <= kChoiceCount; ++i)
        run.Marks[p][static_cast<size_t>(i)] =
            static_cast<int>(core::leadingNumber(fields.txtKaito[static_cast<size_t>(i - 1)]));
    for (const auto &recorder : run.Plan.Recorders) recorder->verdictGiven(state, run, position);

    const bool blockEnd = position == run.Plan.RunLength;
    if (blockEnd) {
        finishBlock(state, run, position);
        outcome.historyWritten = true;
        if (run.Plan.BannerAfterEachBlock) {
            outcome.showJudgment = true;
            outcome.runOver = true;
        } else {
            run.Position = 0;
        }
    }

    if (!outcome.runOver && run.Plan.exhaustedAfter && run.Plan.exhaustedAfter(state, run, position)) {
        outcome.showJudgment = true;
        outcome.runOver = true;
        // A block that was just completed already holds these answers.
        if (!blockEnd) {
            finishBlock(state, run, position);
            outcome.historyWritten = true;
        }
    }

    if (outcome.historyWritten && outcome.showJudgment)
        outcome.saveDue = true;
    else if (outcome.historyWritten)
        outcome.saveFailures = core::saveFiles(state);
    return outcome;
}

std::int64_t unrecordedAnswers(const RunState &run, bool questionJudged, bool runOver) {
    // A run that is over has recorded its answers; right after a completed block Position is 0.
    if (runOver) return 0;
    const std::int64_t judged = questionJudged ? run.Position : run.Position - 1;
    return std::clamp<std::int64_t>(judged, 0, kMaxRunLength);
}

QString leaveRunQuestion(std::int64_t unrecorded) {
    return QStringLiteral("このセットの解答%1問は記録されません。\nメニューに戻りますか？").arg(unrecorded);
}

} // namespace drill
