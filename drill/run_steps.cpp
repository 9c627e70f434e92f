#include "drill/run_steps.h"

#include "core/history_file.h"
#include "core/option_values.h"
#include "core/text_values.h"
#include "drill/history_block.h"
#include "drill/judging.h"

#include <algorithm>

namespace drill {

std::int64_t openRun(core::AppState &state, RunState &run) {
    run = RunState{};
    run.Position = 1;
    if (state.RunLength < 1 || state.RunLength > kMaxRunLength) state.RunLength = kMaxRunLength;
    --state.RemainingCount;
    state.RunCorrectCount = 0;
    state.RunWrongCount = 0;
    return chooseQuestion(state, run, true);
}

QString noQuestionMessage(RunOrder order) {
    switch (order) {
    case RunOrder::ByGenre:
        return QStringLiteral("選択したジャンルには出題できる問題がありません。\n"
                              "オプション画面で出題するジャンルを選び直してください。");
    case RunOrder::ByExamination:
        return QStringLiteral("選択した回以降の問題がこの問題集にはありません。\n"
                              "オプション画面で出題する回を選び直してください。");
    case RunOrder::FromList:
        return QStringLiteral("一覧に出題できる問題がありません。");
    case RunOrder::FromStartNumber:
        break;
    }
    return QStringLiteral("開始問題の番号がこの問題集の範囲外です。");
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
        ++state.RunCorrectCount;
        run.Results[p] = 1;
    } else {
        ++state.RunWrongCount;
        run.Results[p] = 0;
    }
    for (int i = 1; i <= kChoiceCount; ++i)
        run.Marks[p][static_cast<size_t>(i)] =
            static_cast<int>(core::leadingNumber(fields.txtKaito[static_cast<size_t>(i - 1)]));

    const RunOrder order = runOrder(state);
    const bool blockEnd = position == state.RunLength;
    if (blockEnd) {
        appendHistoryBlock(state, run, position);
        outcome.historyWritten = true;
        if (order == RunOrder::ByGenre || order == RunOrder::FromList) {
            outcome.showJudgment = true;
            outcome.runOver = true;
        } else {
            run.Position = 0;
        }
    }

    if (!outcome.runOver) {
        bool earlyEnd = false;
        if (order == RunOrder::ByExamination) {
            earlyEnd = run.YearCursor == state.QuestionBank.count();
        } else if (order == RunOrder::FromList) {
            // Fewer than ten listed: the run ends after the last one, as when no question remains.
            earlyEnd = position >= static_cast<std::int64_t>(state.ListRun.size());
        } else if (order == RunOrder::ByGenre) {
            earlyEnd = (core::excludeCorrect(state) && state.RemainingCount == 0)
                       || drawCandidates(state, run, position).empty();
        }
        if (earlyEnd) {
            outcome.showJudgment = true;
            outcome.runOver = true;
            // A block that was just completed already holds these answers.
            if (!blockEnd) {
                appendHistoryBlock(state, run, position);
                outcome.historyWritten = true;
            }
        }
    }

    if (outcome.historyWritten && outcome.showJudgment)
        outcome.saveDue = true;
    else if (outcome.historyWritten)
        outcome.saveFailures = core::SaveAll(state);
    return outcome;
}

std::int64_t unrecordedAnswers(const RunState &run, bool questionJudged, bool runOver) {
    // A run that is over has appended its answers; right after a completed block Position is 0.
    if (runOver) return 0;
    const std::int64_t judged = questionJudged ? run.Position : run.Position - 1;
    return std::clamp<std::int64_t>(judged, 0, kMaxRunLength);
}

QString leaveRunQuestion(std::int64_t unrecorded) {
    return QStringLiteral("このセットの解答%1問は記録されません。\nメニューに戻りますか？").arg(unrecorded);
}

} // namespace drill
