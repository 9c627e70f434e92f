#include "core/review_schedule.h"

#include <algorithm>

namespace core {

std::optional<qint64> examinationInForce(std::optional<qint64> examinationDay, qint64 today) {
    if (examinationDay && today <= *examinationDay) return examinationDay;
    return std::nullopt;
}

qint64 cappedDueDay(const CardMemory &memory, std::optional<qint64> examinationDay, qint64 today) {
    const std::optional<qint64> examination = examinationInForce(examinationDay, today);
    if (!examination) return memory.dueDay;
    const qint64 lastDay = *examination - 1;
    if (memory.lastReviewDay < lastDay && memory.dueDay > lastDay) return lastDay;
    return memory.dueDay;
}

ReviewSchedule::ReviewSchedule(qint64 questionCount, double desiredRetention)
    : scheduler_(desiredRetention), memory_(static_cast<size_t>(std::max<qint64>(0, questionCount)) + 1),
      firstGrade_(memory_.size(), 0) {}

ReviewSchedule::ReviewSchedule(qint64 questionCount, double desiredRetention, std::span<const ReviewEvent> reviews)
    : ReviewSchedule(questionCount, desiredRetention) {
    // The questions of a log come in no order, so each review's memory is fetched a few reviews ahead.
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < reviews.size(); ++i) {
        if (i + kAhead < reviews.size()) {
            const qint64 ahead = reviews[i + kAhead].question;
            if (ahead >= 1 && ahead <= this->questionCount()) __builtin_prefetch(&memory_[static_cast<size_t>(ahead)]);
        }
        add(reviews[i]);
    }
}

void ReviewSchedule::add(const ReviewEvent &review) {
    if (review.question < 1 || review.question > questionCount()) {
        ++ignored_;
        lastQuestion_ = 0;
        return;
    }
    CardMemory &memory = memory_[static_cast<size_t>(review.question)];
    qint8 &firstGrade = firstGrade_[static_cast<size_t>(review.question)];
    lastQuestion_ = review.question;
    lastMemoryBefore_ = memory;
    lastFirstGradeBefore_ = firstGrade;
    if (!memory.reviewed) firstGrade = static_cast<qint8>(review.grade);
    memory = scheduler_.review(memory, review.grade, review.day);
    if (review.seededDueDay) memory.dueDay = *review.seededDueDay;
}

bool ReviewSchedule::replaceLast(const ReviewEvent &review) {
    if (lastQuestion_ == 0 || review.question != lastQuestion_) return false;
    memory_[static_cast<size_t>(lastQuestion_)] = lastMemoryBefore_;
    firstGrade_[static_cast<size_t>(lastQuestion_)] = lastFirstGradeBefore_;
    add(review);
    return true;
}

const CardMemory &ReviewSchedule::memory(qint64 question) const {
    if (question < 1 || question > questionCount()) return memory_[0];
    return memory_[static_cast<size_t>(question)];
}

std::optional<Grade> ReviewSchedule::firstGrade(qint64 question) const {
    if (question < 1 || question > questionCount() || firstGrade_[static_cast<size_t>(question)] == 0)
        return std::nullopt;
    return static_cast<Grade>(firstGrade_[static_cast<size_t>(question)]);
}

qint64 ReviewSchedule::dueCount(qint64 today, std::optional<qint64> examinationDay) const {
    const std::optional<qint64> examination = examinationInForce(examinationDay, today);
    qint64 count = 0;
    for (size_t q = 1; q < memory_.size(); ++q)
        if (memory_[q].reviewed && cappedDueDay(memory_[q], examination, today) <= today) ++count;
    return count;
}

std::vector<qint64> ReviewSchedule::dueQuestions(qint64 today, std::optional<qint64> examinationDay) const {
    struct Due {
        double recall;
        qint64 question;
    };
    std::vector<Due> due;
    for (size_t q = 1; q < memory_.size(); ++q) {
        const CardMemory &memory = memory_[q];
        if (memory.reviewed && cappedDueDay(memory, examinationDay, today) <= today)
            due.push_back({recall(memory, today), static_cast<qint64>(q)});
    }
    std::sort(due.begin(), due.end(), [](const Due &a, const Due &b) {
        if (a.recall != b.recall) return a.recall < b.recall;
        return a.question < b.question;
    });
    std::vector<qint64> questions;
    questions.reserve(due.size());
    for (const Due &each : due) questions.push_back(each.question);
    return questions;
}

std::optional<qint64> ReviewSchedule::nextDueDay(qint64 today, std::optional<qint64> examinationDay) const {
    std::optional<qint64> next;
    for (size_t q = 1; q < memory_.size(); ++q) {
        if (!memory_[q].reviewed) continue;
        const qint64 day = cappedDueDay(memory_[q], examinationDay, today);
        if (day > today && (!next || day < *next)) next = day;
    }
    return next;
}

std::array<qint64, kForecastDays> ReviewSchedule::forecast(qint64 today, std::optional<qint64> examinationDay) const {
    std::array<qint64, kForecastDays> counts{};
    for (size_t q = 1; q < memory_.size(); ++q) {
        if (!memory_[q].reviewed) continue;
        const qint64 offset = std::max<qint64>(0, cappedDueDay(memory_[q], examinationDay, today) - today);
        if (offset < kForecastDays) ++counts[static_cast<size_t>(offset)];
    }
    return counts;
}

} // namespace core
