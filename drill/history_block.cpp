#include "drill/history_block.h"

#include "core/option_values.h"
#include "drill/question_selection.h"

#include <algorithm>

namespace drill {

core::HistoryRecord placeholderRecord(const QString &rangeSymbol) {
    core::HistoryRecord record;
    record.QuestionId = QString(7, QLatin1Char(' '));
    record.Result = QStringLiteral(" ");
    record.GenreCode = QStringLiteral(" ");
    record.RangeSymbol = rangeSymbol;
    record.ExclusionFlag = QStringLiteral(" ");
    return record;
}

namespace {

void makeRoom(core::AppState &state, std::int64_t blockLength) {
    const std::int64_t excess = state.HistoryCount + blockLength - core::kHistoryCapacity;
    if (excess <= 0) return;
    const std::int64_t drop = std::min(state.HistoryCount, (excess + core::kStandardRunLength - 1)
                                                               / core::kStandardRunLength * core::kStandardRunLength);
    auto &history = state.QuestionHistory;
    const auto first = history.begin() + 1;
    std::move(first + drop, first + state.HistoryCount, first);
    std::fill(first + (state.HistoryCount - drop), first + state.HistoryCount, core::HistoryRecord{});
    state.HistoryCount -= drop;
}

} // namespace

void appendHistoryBlock(core::AppState &state, const RunState &run, std::int64_t answered) {
    const std::int64_t length = std::clamp<std::int64_t>(state.RunLength, 1, kMaxRunLength);
    answered = std::clamp<std::int64_t>(answered, 0, length);
    makeRoom(state, length);

    // A run from the study overview's list names its own range; the options' symbol stays as it is.
    const QString rangeSymbol =
        runOrder(state) == RunOrder::FromList ? state.ListRangeSymbol : core::rangeSymbol(state);
    const std::int64_t start = state.HistoryCount + 1;
    state.HistoryCount += length;
    for (std::int64_t k = 1; k <= length; ++k) {
        core::HistoryRecord record;
        if (k <= answered) {
            const auto &question = questionAt(state, run.QuestionIndex[static_cast<size_t>(k)]);
            record.QuestionId = question.MONDAI_ID;
            record.Result = QString::number(run.Results[static_cast<size_t>(k)]);
            record.GenreCode = question.GENRE;
            record.RangeSymbol = rangeSymbol;
            record.ExclusionFlag = QStringLiteral("1");
        } else {
            record = placeholderRecord(rangeSymbol);
        }
        state.QuestionHistory[static_cast<size_t>(start + k - 1)] = std::move(record);
    }
}

PastResults pastResults(const core::AppState &state, const QString &mondaiId) {
    PastResults results;
    if (mondaiId.trimmed().isEmpty()) return results;
    for (std::int64_t h = 1; h <= state.HistoryCount; ++h) {
        const auto &record = state.QuestionHistory[static_cast<size_t>(h)];
        if (record.QuestionId != mondaiId) continue;
        ++results.total;
        if (record.Result == QLatin1String("1")) ++results.correct;
    }
    return results;
}

QString pastResultsText(const core::AppState &state, std::int64_t index) {
    const auto results = pastResults(state, questionAt(state, index).MONDAI_ID);
    return QStringLiteral("%1 / %2").arg(results.correct).arg(results.total);
}

} // namespace drill
