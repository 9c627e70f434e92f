#pragma once
// 合格予測: the expected score of a paper of 200 questions in the examination's proportions
// (core/exam_paper.h), estimated from velk's own bank and the candidate's answers. Plain inputs, no Qt
// widget, so that the arithmetic can be checked by hand.
//
// - A question's chance of a right answer is r + (1 − r) × g: r the predicted recall on the day predicted
//   for (the examination day while it is ahead, else today; predictionQuestions works it out from the schedule),
//   g the chance of guessing right (guessChance below).
// - A question never answered takes its genre's first-try rate: the share right of the first answers ever
//   given to questions of that genre. A genre with no first answer takes the rate over all genres, and
//   with none anywhere the question's own guess chance (knowing nothing is guessing).
// - A genre's expected share is the mean chance over its questions in the bank; its expected score that
//   share × its questions in the paper. A genre with no question in the bank takes the first-try rate over
//   all genres (else 1/5) as its share.
// - The range: the paper's questions are drawn from the bank, so each of a genre's n questions is right
//   with the genre's share p, independently: the total has variance Σ n·p·(1 − p). The 10th to 90th
//   percentile under the normal approximation is the expected total ∓ 1.2816 standard deviations, clamped
//   to 0..200.
// - It is shown only once every genre has 20 questions answered, or half of its questions (rounded up)
//   where the bank has fewer than 40 of the genre; until then `ready` is false and each genre says how many
//   are still needed.
#include "core/bank.h"
#include "core/review_schedule.h"

#include <QString>

#include <optional>
#include <vector>

namespace core {

inline constexpr int kAnsweredNeededPerGenre = 20;
inline constexpr int kSmallGenreBelow = 40; // a genre with fewer questions than this needs half of them
inline constexpr double kGenreTargetShare = 0.60;
inline constexpr double kRangeZ = 1.2816; // the 90th percentile of the standard normal distribution

// The chance of a right answer by guessing, from the question's correct choices and its judging rule:
// - exact rule (HANTEI_HOSHIKI empty or "0") with k correct choices, 1 ≤ k ≤ 4: the stem says how many to
//   choose (「2つ選べ」), so a guess is one of the C(5, k) sets of k: 1/5 for one, 1/10 for two;
// - exact rule with all five correct (全問正解) or none (解なし): the stem does not tell how many, so a guess
//   is any of the 2^5 = 32 sets of choices (the empty one being 解なし): 1/32;
// - the any-one rule (right when some correct choice is marked and nothing else): the stem asks for one, and
//   one mark is the best blind guess (marking more only adds ways to mark a wrong one), right with k/5 for
//   k correct choices; with none, as 解なし above.
// Repeated numbers and numbers outside 1..5 in SEIKAI1..5 are not counted.
double guessChance(const QuestionRecord &question);

struct PredictionQuestion {
    QString genre;              // genre code
    double guessChance = 0.2;   // g
    bool answered = false;      // answered at least once
    bool firstTryRight = false; // the first answer ever given was right; read only when answered
    double recall = 0.0;        // r on the day predicted for; read only when answered
};

struct GenrePrediction {
    QString code;
    int paperQuestions = 0;   // in a paper of 200
    qint64 bankQuestions = 0; // of the genre in the bank
    qint64 answered = 0;
    qint64 stillNeeded = 0; // answers to new questions of the genre before the prediction is shown
    // The rate unanswered questions of the genre take: its own first-try rate, else the one over all genres;
    // nullopt when there is no first answer anywhere (each then takes its own guess chance).
    std::optional<double> firstTryRate;
    double expectedShare = 0.0; // 0..1
    double expectedScore = 0.0; // expectedShare × paperQuestions
    bool reachesTarget = false; // expectedShare ≥ kGenreTargetShare
};

struct PassPrediction {
    bool ready = false;                  // every genre has its answers; the figures below are shown only then
    std::vector<GenrePrediction> genres; // in the order of core::examPaper()
    double expectedScore = 0.0;          // out of 200
    double low = 0.0;                    // 10th percentile
    double high = 0.0;                   // 90th percentile
    int passMark = 0;                    // core::kPassMark
    bool reachesPassMark = false;        // expectedScore ≥ passMark
};

// The day the recall is predicted for: the examination day while it is ahead (or today), else today.
qint64 predictionDay(std::optional<qint64> examinationDay, qint64 today);

// The inputs for every question of the bank (index order): its genre, guess chance, whether the schedule
// has heard an answer to it, whether the first was right (its first grade not Again; for a question seeded
// from "rireki" that is its last result there, the first velk can know), and its recall on
// predictionDay(examinationDay, today).
std::vector<PredictionQuestion> predictionQuestions(const Bank &bank, const ReviewSchedule &schedule, qint64 today,
                                                    std::optional<qint64> examinationDay);

// Questions of genres not on the paper are left out. The figures are worked out even while not ready.
PassPrediction predictPass(const std::vector<PredictionQuestion> &questions);

} // namespace core
