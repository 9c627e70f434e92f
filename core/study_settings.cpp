#include "core/study_settings.h"

#include <QStringList>

#include <algorithm>

namespace core {

namespace {
const QString kRetentionKey = QStringLiteral("review.retention");
const QString kExaminationDateKey = QStringLiteral("exam.date");
const QString kSkippedLinesKey = QStringLiteral("kaitolog.skipped");
} // namespace

double desiredRetention(const Preferences &preferences) {
    bool ok = false;
    const double stored = preferences.value(kRetentionKey).toDouble(&ok);
    if (!ok || !(stored >= kMinimumDesiredRetention && stored <= kMaximumDesiredRetention))
        return kDefaultDesiredRetention;
    return stored;
}

void setDesiredRetention(Preferences &preferences, double retention) {
    const double clamped = std::clamp(retention, kMinimumDesiredRetention, kMaximumDesiredRetention);
    preferences.setValue(kRetentionKey, QString::number(clamped, 'f', 2));
}

std::optional<QDate> examinationDate(const Preferences &preferences) {
    const QDate date = QDate::fromString(preferences.value(kExaminationDateKey), Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return date;
}

void setExaminationDate(Preferences &preferences, std::optional<QDate> date) {
    if (date && date->isValid())
        preferences.setValue(kExaminationDateKey, date->toString(Qt::ISODate));
    else
        preferences.remove(kExaminationDateKey);
}

SkippedLines reportedSkippedLines(const Preferences &preferences)
{
    SkippedLines skipped{};
    const QStringList counts = preferences.value(kSkippedLinesKey).split(QLatin1Char(','));
    for (int i = 0; i < kSkipReasonCount && i < counts.size(); ++i)
        skipped[static_cast<std::size_t>(i)] = std::max(0, counts[i].toInt());
    return skipped;
}

void setReportedSkippedLines(Preferences &preferences, const SkippedLines &skipped)
{
    QStringList counts;
    for (const int n : skipped) counts.append(QString::number(n));
    preferences.setValue(kSkippedLinesKey, counts.join(QLatin1Char(',')));
}

} // namespace core
