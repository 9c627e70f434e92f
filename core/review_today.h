#pragma once
// The review schedule of the candidate's answers: the verdicts of the answer log replayed through the
// scheduler at the desired retention of 学習の設定, asked on platform::clock()'s today with its examination
// date. What 今日の復習, the menu's count and 学習記録 ask.
#include "core/review_schedule.h"

#include <optional>

namespace core {

struct AppState;
struct AnswerEntry;

// platform::clock()'s local date as a day number (QDate::toJulianDay).
qint64 todayDay();

// The examination date of 学習の設定 as a day number; nullopt when none is set.
std::optional<qint64> examinationDay(const AppState &state);

// The grade a logged verdict gives: Again when wrong, Hard when right and 迷った, else Good.
Grade gradeOf(const AnswerEntry &entry);

// Every logged verdict heard in order, at the desired retention. The schedule is kept between calls and
// hears only what the log gained since, so asking again is cheap; the reference holds until the next call.
const ReviewSchedule &reviewScheduleOf(const AppState &state);

// The number of questions due today.
qint64 reviewsDueToday(const AppState &state);

} // namespace core
