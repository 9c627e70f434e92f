#include "core/review_today.h"

#include "core/answer_log.h"
#include "core/app_state.h"
#include "platform/clock.h"

#include <algorithm>

namespace core {

namespace {

ReviewEvent reviewOf(const AnswerEntry &entry) {
    ReviewEvent review;
    review.question = entry.question;
    review.day = entry.day;
    review.grade = gradeOf(entry);
    if (entry.seeded) review.seededDueDay = entry.seededDueDay;
    return review;
}

// What a replay depends on in an entry: which verdict it is and its grade.
std::int64_t keyOf(const AnswerEntry &entry) {
    return entry.serial * 4 + (entry.right ? 2 : 0) + (entry.unsure ? 1 : 0);
}

// A replay of 250,000 answers takes tens of milliseconds, and the menu asks at every activation: the schedule
// is kept and hears only the answers given since, or the last one again after 迷った. Anything else (another
// log, a cleared one, an earlier verdict regraded, another retention or bank) replays it all.
struct KeptSchedule {
    qint64 questionCount = -1;
    double retention = 0;
    std::vector<std::int64_t> heard; // keyOf each entry heard, in order
    ReviewSchedule schedule;
};

} // namespace

qint64 todayDay() {
    return platform::clock().now().date().toJulianDay();
}

std::optional<qint64> examinationDay(const AppState &state) {
    const std::optional<QDate> date = examinationDate(state.Preferences);
    if (!date) return std::nullopt;
    return date->toJulianDay();
}

Grade gradeOf(const AnswerEntry &entry) {
    if (!entry.right) return Grade::Again;
    return entry.unsure ? Grade::Hard : Grade::Good;
}

const ReviewSchedule &reviewScheduleOf(const AppState &state) {
    static KeptSchedule kept;
    const std::vector<AnswerEntry> &entries = state.AnswerLog.entries();
    const qint64 count = state.QuestionBank.count();
    const double retention = desiredRetention(state.Preferences);

    const bool sameBasis =
        kept.questionCount == count && kept.retention == retention && kept.heard.size() <= entries.size();
    size_t same = 0;
    if (sameBasis)
        while (same < kept.heard.size() && kept.heard[same] == keyOf(entries[same])) ++same;
    // 迷った on the verdict just given: the last one heard again with its new grade.
    if (sameBasis && same + 1 == kept.heard.size() && (kept.heard[same] >> 2) == entries[same].serial
        && kept.schedule.replaceLast(reviewOf(entries[same]))) {
        kept.heard[same] = keyOf(entries[same]);
        ++same;
    }
    if (!sameBasis || same != kept.heard.size()) {
        kept = KeptSchedule{count, retention, {}, ReviewSchedule(count, retention)};
        kept.heard.reserve(entries.size());
        same = 0;
    }
    for (size_t k = same; k < entries.size(); ++k) {
        kept.schedule.add(reviewOf(entries[k]));
        kept.heard.push_back(keyOf(entries[k]));
    }
    return kept.schedule;
}

qint64 reviewsDueToday(const AppState &state) {
    return reviewScheduleOf(state).dueCount(todayDay(), examinationDay(state));
}

} // namespace core
