#pragma once
// A run as a value: its plan, which whoever starts the run builds (drill/run_plans.h), and its progress,
// which the question window's handlers move on. Both are made afresh every time the window opens.
#include "core/app_state.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace drill {

// Positions of one block; a plan's RunLength is never more.
constexpr int kMaxRunLength = 10;
// Choices 1..5 and 6 for "解なし".
constexpr int kChoiceCount = 6;

struct RunState;

// How the run was started. Only the plan builders look at it: everything a run does differently is in
// its plan.
enum class StartMode : std::int16_t { BySelection, FromStartNumber, FromList, Review, MockReview };

// Where a run's answers go. Each recorder of a plan hears every verdict and every finished block.
class AnswerRecorder {
public:
    virtual ~AnswerRecorder() = default;
    // The verdict at `position` has just been given (run.Results and run.Marks hold it).
    virtual void verdictGiven(core::AppState &state, const RunState &run, std::int64_t position) = 0;
    // A block of the run is finished: positions 1..answered hold answers, the rest were not reached.
    virtual void blockFinished(core::AppState &state, const RunState &run, std::int64_t answered) = 0;
};

struct RunPlan {
    drill::StartMode StartMode = drill::StartMode::BySelection;
    // The kind of run its verdicts are logged as (core/answer_log.h).
    core::RunKind Kind = core::RunKind::Drill;
    // Positions of a block, 1..kMaxRunLength.
    std::int64_t RunLength = kMaxRunLength;
    // The judgment banner after a block ends the run; else blocks follow one another until no question is
    // left, and the banner comes only then.
    bool BannerAfterEachBlock = true;
    // The range symbol that the run's history blocks carry.
    QString RangeSymbol;
    // The bank index of the question at run.Position; firstOfRun for the question the window opens on.
    // 0 when there is none. Questions drawn beforehand are simply looked up.
    std::function<std::int64_t(core::AppState &state, RunState &run, bool firstOfRun)> chooseQuestion;
    // Whether no question is left after the verdict at `position`: the run then ends with the banner.
    std::function<bool(const core::AppState &state, const RunState &run, std::int64_t position)> exhaustedAfter;
    // What the user is told when the run has no question to open on.
    QString NoQuestionMessage;
    std::vector<std::shared_ptr<AnswerRecorder>> Recorders;
};

struct RunState {
    RunState() = default;
    explicit RunState(RunPlan plan) : Plan(std::move(plan)) {}

    RunPlan Plan;
    // Position of the question on screen, 1..RunLength; 0 right after a block of a run that goes on.
    std::int64_t Position = 0;
    // Bank index of the question last shown in bank order; 0 before the first.
    std::int64_t YearCursor = 0;
    // Per position 1..10 (slot 0 unused).
    std::array<std::int64_t, kMaxRunLength + 1> QuestionIndex{};
    // [position][choice 1..6]: 1 when the choice was marked at the verdict.
    std::array<std::array<int, kChoiceCount + 1>, kMaxRunLength + 1> Marks{};
    // 1 judged correct, 0 judged wrong.
    std::array<int, kMaxRunLength + 1> Results{};
    // The run's score, which the banner reads.
    std::int64_t RunCorrectCount = 0;
    std::int64_t RunWrongCount = 0;
    // When the question at Position was chosen to be shown, on platform::clock()'s elapsed time: a verdict
    // takes the seconds spent on it from here.
    std::int64_t QuestionShownAt = 0;
};

} // namespace drill
