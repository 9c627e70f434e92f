#include "core/study_settings.h"

#include <algorithm>

namespace core {

namespace {
const QString kRetentionKey = QStringLiteral("review.retention");
const QString kExaminationDateKey = QStringLiteral("exam.date");
} // namespace

double desiredRetention(const Preferences &preferences)
{
    bool ok = false;
    const double stored = preferences.value(kRetentionKey).toDouble(&ok);
    if (!ok || !(stored >= kMinimumDesiredRetention && stored <= kMaximumDesiredRetention))
        return kDefaultDesiredRetention;
    return stored;
}

void setDesiredRetention(Preferences &preferences, double retention)
{
    const double clamped = std::clamp(retention, kMinimumDesiredRetention, kMaximumDesiredRetention);
    preferences.setValue(kRetentionKey, QString::number(clamped, 'f', 2));
}

std::optional<QDate> examinationDate(const Preferences &preferences)
{
    const QDate date = QDate::fromString(preferences.value(kExaminationDateKey), Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

void setExaminationDate(Preferences &preferences, std::optional<QDate> date)
{
    if (date && date->isValid())
        preferences.setValue(kExaminationDateKey, date->toString(Qt::ISODate));
    else
        preferences.remove(kExaminationDateKey);
}

namespace {
const QString kPrintPaperKey = QStringLiteral("print.paper");
const QString kPrintLayoutKey = QStringLiteral("print.layout");
} // namespace

bool printOnB5(const Preferences &preferences) {
    return preferences.value(kPrintPaperKey) == QLatin1String("B5");
}

void setPrintOnB5(Preferences &preferences, bool b5) {
    preferences.setValue(kPrintPaperKey, b5 ? QStringLiteral("B5") : QStringLiteral("A4"));
}

bool printQuestionsOnly(const Preferences &preferences) {
    return preferences.value(kPrintLayoutKey) == QLatin1String("questions");
}

void setPrintQuestionsOnly(Preferences &preferences, bool questionsOnly) {
    preferences.setValue(kPrintLayoutKey, questionsOnly ? QStringLiteral("questions") : QStringLiteral("explanations"));
}

} // namespace core
