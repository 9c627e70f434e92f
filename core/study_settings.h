#pragma once
// The candidate's choices for velk's additions, as typed values over "velk.ini". Each accessor gives the
// default for a missing or unreadable value, and each setter clamps to the allowed range, so a hand-edited
// file never reaches the rest of the program out of range.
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

// The printing of the overview's list: B5 (JIS) paper instead of A4, and the test sheet (問題だけ) instead
// of the questions with their explanations; A4 and the explanations by default.
bool printOnB5(const Preferences &preferences);
void setPrintOnB5(Preferences &preferences, bool b5);
bool printQuestionsOnly(const Preferences &preferences);
void setPrintQuestionsOnly(Preferences &preferences, bool questionsOnly);

} // namespace core
