#include "drill/answer_log_recorder.h"

#include "platform/clock.h"

#include <QStringList>

#include <algorithm>

namespace drill {

QString markedChoicesText(const RunState &run, std::int64_t position) {
    if (position < 1 || position > kMaxRunLength) return {};
    QStringList marked;
    for (int choice = 1; choice <= kChoiceCount; ++choice)
        if (run.Marks[static_cast<size_t>(position)][static_cast<size_t>(choice)] == 1)
            marked.append(QString::number(choice));
    return marked.join(QLatin1Char(','));
}

void AnswerLogRecorder::verdictGiven(core::AppState &state, const RunState &run, std::int64_t position) {
    if (position < 1 || position > kMaxRunLength) return;
    const auto p = static_cast<size_t>(position);
    const std::int64_t question = run.QuestionIndex[p];
    if (question < 1 || question > state.QuestionBank.count()) return;
    const QString answer = markedChoicesText(run, position);
    if (answer.isEmpty()) return;
    const std::int64_t spent = (platform::clock().elapsedMilliseconds() - run.QuestionShownAt + 500) / 1000;
    lastVerdict_ = state.AnswerLog.appendVerdict(
        static_cast<std::int32_t>(question), state.QuestionBank.question(question).MONDAI_ID, answer,
        run.Results[p] == 1, static_cast<std::int32_t>(std::clamp<std::int64_t>(spent, 0, 86400)), run.Plan.Kind);
}

bool AnswerLogRecorder::lastVerdictUnsure(const core::AppState &state) const {
    const core::AnswerEntry *entry = lastVerdict_ != 0 ? state.AnswerLog.entry(lastVerdict_) : nullptr;
    return entry && entry->unsure;
}

bool AnswerLogRecorder::setLastVerdictUnsure(core::AppState &state, bool unsure) {
    return lastVerdict_ != 0 && state.AnswerLog.markUnsure(lastVerdict_, unsure);
}

AnswerLogRecorder *answerLogRecorder(const RunPlan &plan) {
    for (const auto &recorder : plan.Recorders)
        if (auto *log = dynamic_cast<AnswerLogRecorder *>(recorder.get())) return log;
    return nullptr;
}

} // namespace drill
