#pragma once
// The candidate's choices for velk's additions, as typed values over "velk.ini". Each accessor gives the
// default for a missing or unreadable value, and each setter clamps to the allowed range, so a hand-edited
// file never reaches the rest of the program out of range.
#include "core/answer_log.h"
#include "core/preferences.h"

#include <QDate>

#include <optional>

namespace core {

// The share of reviews the scheduler aims to have remembered: 0.80 to 0.97, 0.90 by default.
inline constexpr double kDefaultDesiredRetention = 0.90;
inline constexpr double kMinimumDesiredRetention = 0.80;
inline constexpr double kMaximumDesiredRetention = 0.97;
double desiredRetention(const Preferences &preferences);
void setDesiredRetention(Preferences &preferences, double retention);

// The day of the examination; nullopt when none is set.
std::optional<QDate> examinationDate(const Preferences &preferences);
void setExaminationDate(Preferences &preferences, std::optional<QDate> date);

// The answer log's skipped lines, by reason, that the candidate was last told of: told again only when
// more are skipped.
SkippedLines reportedSkippedLines(const Preferences &preferences);
void setReportedSkippedLines(Preferences &preferences, const SkippedLines &skipped);

} // namespace core
