#include "core/pass_prediction.h"

#include "core/exam_paper.h"
#include "core/text_values.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace core {

namespace {

constexpr double kBlindGuess = 1.0 / 5.0;
constexpr double kAnySetGuess = 1.0 / 32.0; // any of the 2^5 sets of choices

double combinations(int n, int k) {
    double c = 1.0;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

struct FirstTries {
    qint64 answered = 0;
    qint64 right = 0;
    std::optional<double> rate() const {
        if (answered == 0) return std::nullopt;
        return static_cast<double>(right) / static_cast<double>(answered);
    }
};

} // namespace

double guessChance(const QuestionRecord &question) {
    std::set<std::int64_t> keys;
    for (int s = 1; s <= 5; ++s)
        if (const auto choice = wholeNumberInRange(question.SEIKAI[static_cast<size_t>(s)], 1, 5)) keys.insert(*choice);
    const int k = static_cast<int>(keys.size());
    const QString &rule = question.HANTEI_HOSHIKI;
    const bool exact = rule.isEmpty() || rule == QLatin1String("0");
    if (k == 0) return kAnySetGuess;
    if (!exact) return k / 5.0;
    if (k == 5) return kAnySetGuess;
    return 1.0 / combinations(5, k);
}

qint64 predictionDay(std::optional<qint64> examinationDay, qint64 today) {
    return examinationInForce(examinationDay, today).value_or(today);
}

std::vector<PredictionQuestion> predictionQuestions(const Bank &bank, const ReviewSchedule &schedule, qint64 today,
                                                    std::optional<qint64> examinationDay) {
    const qint64 day = predictionDay(examinationDay, today);
    std::vector<PredictionQuestion> inputs;
    inputs.reserve(static_cast<size_t>(bank.count()));
    for (qint64 q = 1; q <= bank.count(); ++q) {
        const QuestionRecord &question = bank.question(q);
        PredictionQuestion input;
        input.genre = question.GENRE;
        input.guessChance = guessChance(question);
        const std::optional<Grade> first = schedule.firstGrade(q);
        input.answered = first.has_value();
        input.firstTryRight = first && *first != Grade::Again;
        input.recall = input.answered ? recall(schedule.memory(q), day) : 0.0;
        inputs.push_back(input);
    }
    return inputs;
}

PassPrediction predictPass(const std::vector<PredictionQuestion> &questions) {
    const auto &paper = examPaper();
    std::vector<FirstTries> byGenre(paper.size());
    FirstTries overall;
    const auto paperIndex = [&paper](const QString &code) -> int {
        for (size_t i = 0; i < paper.size(); ++i)
            if (paper[i].code == code) return static_cast<int>(i);
        return -1;
    };
    for (const PredictionQuestion &q : questions) {
        const int g = paperIndex(q.genre);
        if (g < 0 || !q.answered) continue;
        FirstTries &tries = byGenre[static_cast<size_t>(g)];
        ++tries.answered;
        ++overall.answered;
        if (q.firstTryRight) {
            ++tries.right;
            ++overall.right;
        }
    }

    PassPrediction result;
    result.passMark = kPassMark;
    result.genres.resize(paper.size());
    std::vector<double> chanceSums(paper.size(), 0.0);
    for (size_t i = 0; i < paper.size(); ++i) {
        result.genres[i].code = paper[i].code;
        result.genres[i].paperQuestions = paper[i].questions;
        result.genres[i].firstTryRate = byGenre[i].rate() ? byGenre[i].rate() : overall.rate();
    }
    for (const PredictionQuestion &q : questions) {
        const int g = paperIndex(q.genre);
        if (g < 0) continue;
        GenrePrediction &genre = result.genres[static_cast<size_t>(g)];
        ++genre.bankQuestions;
        double chance = 0.0;
        if (q.answered) {
            ++genre.answered;
            const double r = std::clamp(q.recall, 0.0, 1.0);
            chance = r + (1.0 - r) * q.guessChance;
        } else {
            chance = genre.firstTryRate.value_or(q.guessChance);
        }
        chanceSums[static_cast<size_t>(g)] += chance;
    }

    double variance = 0.0;
    result.ready = true;
    for (size_t i = 0; i < paper.size(); ++i) {
        GenrePrediction &genre = result.genres[i];
        const qint64 needed =
            genre.bankQuestions < kSmallGenreBelow ? (genre.bankQuestions + 1) / 2 : qint64{kAnsweredNeededPerGenre};
        genre.stillNeeded = std::max<qint64>(0, needed - genre.answered);
        if (genre.stillNeeded > 0) result.ready = false;
        genre.expectedShare = genre.bankQuestions > 0 ? chanceSums[i] / static_cast<double>(genre.bankQuestions)
                                                      : overall.rate().value_or(kBlindGuess);
        genre.expectedScore = genre.expectedShare * genre.paperQuestions;
        genre.reachesTarget = genre.expectedShare >= kGenreTargetShare;
        result.expectedScore += genre.expectedScore;
        variance += genre.paperQuestions * genre.expectedShare * (1.0 - genre.expectedShare);
    }
    const double spread = kRangeZ * std::sqrt(variance);
    result.low = std::clamp(result.expectedScore - spread, 0.0, double{kPaperQuestionCount});
    result.high = std::clamp(result.expectedScore + spread, 0.0, double{kPaperQuestionCount});
    result.reachesPassMark = result.expectedScore >= kPassMark;
    return result;
}

} // namespace core
