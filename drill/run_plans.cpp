#include "drill/run_plans.h"

#include "core/genre_table.h"
#include "core/option_values.h"
#include "core/review_today.h"
#include "drill/answer_log_recorder.h"
#include "drill/history_block.h"
#include "drill/question_selection.h"

#include <QDate>
#include <QLocale>

#include <memory>

namespace drill {
namespace {

// Every run of today keeps its answers in blocks of "rireki", and each verdict, dated, in the answer log.
std::vector<std::shared_ptr<AnswerRecorder>> historyRecorders() {
    return {std::make_shared<HistoryBlockRecorder>(), std::make_shared<AnswerLogRecorder>()};
}

QString nothingDue(const core::ReviewSchedule &schedule, qint64 today, std::optional<qint64> examination) {
    const std::optional<qint64> next = schedule.nextDueDay(today, examination);
    if (!next)
        return QStringLiteral("復習する問題はまだありません。\n"
                              "問題を解くと、その問題を忘れかけるころに「今日の復習」で出題します。");
    const QString day =
        QLocale(QLocale::Japanese).toString(QDate::fromJulianDay(*next), QStringLiteral("M月d日（ddd）"));
    const auto forecast = schedule.forecast(today, examination);
    const qint64 ahead = *next - today;
    if (ahead < static_cast<qint64>(forecast.size()))
        return QStringLiteral("今日復習する問題はありません。\n次の復習は %1 の %2 問です。")
            .arg(day)
            .arg(forecast[static_cast<size_t>(ahead)]);
    return QStringLiteral("今日復習する問題はありません。\n次の復習は %1 からです。").arg(day);
}

} // namespace

RunPlan selectionPlan(const core::AppState &state) {
    RunPlan plan;
    plan.StartMode = StartMode::BySelection;
    plan.RunLength = core::kStandardRunLength;
    plan.RangeSymbol = core::rangeSymbol(state);
    plan.chooseQuestion = [](core::AppState &s, RunState &run, bool) { return drawNextQuestion(s, run); };
    plan.Recorders = historyRecorders();
    if (core::selectMode(state) == core::SelectionMode::ByExamination) {
        plan.BannerAfterEachBlock = false;
        plan.exhaustedAfter = [](const core::AppState &s, const RunState &run, std::int64_t) {
            return run.YearCursor == s.QuestionBank.count();
        };
        plan.NoQuestionMessage = QStringLiteral("選択した回以降の問題がこの問題集にはありません。\n"
                                                "オプション画面で出題する回を選び直してください。");
    } else {
        plan.BannerAfterEachBlock = true;
        plan.exhaustedAfter = [](const core::AppState &s, const RunState &run, std::int64_t position) {
            return (core::excludeCorrect(s) && s.RemainingCount == 0) || drawCandidates(s, run, position).empty();
        };
        plan.NoQuestionMessage = QStringLiteral("選択したジャンルには出題できる問題がありません。\n"
                                                "オプション画面で出題するジャンルを選び直してください。");
    }
    return plan;
}

RunPlan startNumberPlan(const core::AppState &state) {
    RunPlan plan;
    plan.StartMode = StartMode::FromStartNumber;
    plan.RunLength = core::kStandardRunLength;
    plan.BannerAfterEachBlock = false;
    plan.RangeSymbol = core::rangeSymbol(state);
    plan.chooseQuestion = [](core::AppState &s, RunState &, bool firstOfRun) {
        const std::int64_t count = s.QuestionBank.count();
        if (!firstOfRun) s.StartNumber = s.StartNumber == count ? 1 : s.StartNumber + 1;
        return s.StartNumber;
    };
    plan.exhaustedAfter = [](const core::AppState &, const RunState &, std::int64_t) { return false; };
    plan.NoQuestionMessage = QStringLiteral("開始問題の番号がこの問題集の範囲外です。");
    plan.Recorders = historyRecorders();
    return plan;
}

RunPlan listPlan(std::vector<std::int64_t> questions, const QString &rangeSymbol) {
    RunPlan plan;
    plan.StartMode = StartMode::FromList;
    plan.RunLength = core::kStandardRunLength;
    plan.BannerAfterEachBlock = true;
    plan.RangeSymbol = rangeSymbol;
    const auto listed = std::make_shared<const std::vector<std::int64_t>>(std::move(questions));
    plan.chooseQuestion = [listed](core::AppState &, RunState &run, bool) -> std::int64_t {
        const std::int64_t p = run.Position;
        return p >= 1 && p <= static_cast<std::int64_t>(listed->size()) ? (*listed)[static_cast<size_t>(p - 1)] : 0;
    };
    // Fewer than ten listed: the run ends after the last one, as when no question remains.
    plan.exhaustedAfter = [listed](const core::AppState &, const RunState &, std::int64_t position) {
        return position >= static_cast<std::int64_t>(listed->size());
    };
    plan.NoQuestionMessage = QStringLiteral("一覧に出題できる問題がありません。");
    plan.Recorders = historyRecorders();
    return plan;
}

RunPlan mockReviewPlan(std::vector<std::int64_t> questions, const QString &rangeSymbol) {
    RunPlan plan;
    plan.StartMode = StartMode::MockReview;
    plan.RunLength = core::kStandardRunLength;
    plan.BannerAfterEachBlock = false;
    plan.RangeSymbol = rangeSymbol;
    const auto listed = std::make_shared<const std::vector<std::int64_t>>(std::move(questions));
    // The run's cursor counts the questions asked so far; a copied plan starts afresh.
    plan.chooseQuestion = [listed](core::AppState &, RunState &run, bool) -> std::int64_t {
        if (run.YearCursor < 0 || run.YearCursor >= static_cast<std::int64_t>(listed->size())) return 0;
        return (*listed)[static_cast<size_t>(run.YearCursor++)];
    };
    plan.exhaustedAfter = [listed](const core::AppState &, const RunState &run, std::int64_t) {
        return run.YearCursor >= static_cast<std::int64_t>(listed->size());
    };
    plan.NoQuestionMessage = QStringLiteral("復習する問題がありません。");
    plan.Recorders = historyRecorders();
    return plan;
}

QString listRangeSymbol(const core::AppState &state, const std::vector<std::int64_t> &questions) {
    int genre = -1;
    for (std::int64_t index : questions) {
        if (index < 1 || index > state.QuestionBank.count()) continue;
        const int g = core::genreIndexOfCode(state.QuestionBank.question(index).GENRE);
        if (genre == -1) genre = g;
        if (g != genre || g == 0) return QStringLiteral("+");
    }
    return genre > 0 ? core::GenreTable()[static_cast<size_t>(genre)].letter : QStringLiteral("+");
}

RunPlan reviewPlan(const core::AppState &state) {
    const core::ReviewSchedule &schedule = core::reviewScheduleOf(state);
    const qint64 today = core::todayDay();
    const std::optional<qint64> examination = core::examinationDay(state);
    const std::vector<qint64> due = schedule.dueQuestions(today, examination);
    std::vector<std::int64_t> questions(
        due.begin(),
        due.begin() + std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(due.size()), core::kStandardRunLength));
    const QString symbol = listRangeSymbol(state, questions);
    RunPlan plan = listPlan(std::move(questions), symbol);
    plan.StartMode = StartMode::Review;
    plan.Kind = core::RunKind::Review;
    plan.NoQuestionMessage = nothingDue(schedule, today, examination);
    return plan;
}

} // namespace drill
