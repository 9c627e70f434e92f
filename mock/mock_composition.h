#pragma once
// Composing a mock paper: how many questions of each genre a session has, drawing them from the bank, and the
// paper made of them.
#include "core/answer_log.h"
#include "core/bank.h"
#include "core/mock_paper.h"
#include "platform/random_source.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace mock {

// Questions of each genre of core::examPaper() (in its order) in one session of the format: half of the
// paper's for 本番形式 and 1部; ミニ模試 halves those again by largest remainders, a tie going to the genre with
// more questions in the whole paper, then to the earlier genre in the paper's order.
std::array<int, 10> sessionQuota(core::MockFormat format);

// Shares `target` out in proportion to `weights` by largest remainders; ties as sessionQuota says.
std::array<int, 10> largestRemainders(const std::array<int, 10> &weights, int target);

struct DrawChoice {
    core::MockFormat format = core::MockFormat::Full;
    std::vector<int> examinations; // the examinations ticked (core::Bank::examinationOf); empty: the whole bank
    bool preferUnanswered = false;
};

struct Composition {
    // Bank indices, one list per session, in the paper's order.
    std::vector<std::vector<std::int32_t>> sessions;
    int wanted = 0; // questions of a whole paper of the format
    std::vector<core::GenreShortfall> shortfalls;
    int setCount() const;
};

// Which questions have been answered, by bank index (0..bankCount): every question of the answer log's entries,
// which hold the answers seeded from "rireki" too. flags() is what composePaper's `answered` takes.
class AnsweredQuestions {
public:
    AnsweredQuestions(std::int64_t bankCount, std::span<const core::AnswerEntry> entries);
    std::span<const bool> flags() const { return {flags_.get(), size_}; }

private:
    std::unique_ptr<bool[]> flags_;
    std::size_t size_ = 0;
};

// Draws a paper. `answered` is indexed by bank index (size count() + 1), empty when nothing is known; with
// preferUnanswered the questions never answered come first, the others after them, each drawn at random.
// No question is in two sessions. A genre with too few questions gives what it has, spread over the sessions
// (the earlier first), and is named in shortfalls. Linear in the size of the bank.
Composition composePaper(const core::Bank &bank, const DrawChoice &choice, std::span<const bool> answered,
                         platform::RandomSource &random);

// What to tell the candidate before the start: "" when nothing is short, else each genre and how many it lacks.
QString shortfallMessage(const Composition &composition);

// The paper of the composition, started at `now` (seconds since the epoch), on its first question.
core::MockPaper newPaper(const core::Bank &bank, const Composition &composition, core::MockFormat format,
                         std::int64_t now);

// Resolves each item's id to its bank index; items whose question the bank no longer holds are removed and
// their ids added to paper.dropped, the current question kept where it can be. Returns the message to show,
// "" when none was dropped.
QString resolvePaper(const core::Bank &bank, core::MockPaper &paper);

} // namespace mock
