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
// A second folder that every backup is also written to (a USB stick, a synced folder); empty when none.
QString backupSecondFolder(const Preferences &preferences);
void setBackupSecondFolder(Preferences &preferences, const QString &folder);

// 文字の大きさ: the question, choices and explanation at 80 % to 200 % of the design; 100 by default.
inline constexpr int kDefaultTextPercent = 100;
inline constexpr int kMinimumTextPercent = 80;
inline constexpr int kMaximumTextPercent = 200;
// One press of Ctrl++ or Ctrl+−.
inline constexpr int kTextPercentStep = 10;
int textPercent(const Preferences &preferences);
void setTextPercent(Preferences &preferences, int percent);

// 図を問題の横に表示: the figure viewer stands beside the question window. Off by default.
bool figureBesideQuestion(const Preferences &preferences);
void setFigureBesideQuestion(Preferences &preferences, bool on);

// 正解に印をつける: after 判定 the choice buttons mark the key (○) and a wrong choice (×). Off by default.
bool markAnswersAfterJudging(const Preferences &preferences);
void setMarkAnswersAfterJudging(Preferences &preferences, bool on);
// The printing of the overview's list: B5 (JIS) paper instead of A4, and the test sheet (問題だけ) instead
// of the questions with their explanations; A4 and the explanations by default.
bool printOnB5(const Preferences &preferences);
void setPrintOnB5(Preferences &preferences, bool b5);
bool printQuestionsOnly(const Preferences &preferences);
void setPrintQuestionsOnly(Preferences &preferences, bool questionsOnly);

} // namespace core
