#include "core/study_settings.h"

#include <QStringList>

#include <algorithm>

namespace core {

namespace {
const QString kRetentionKey = QStringLiteral("review.retention");
const QString kExaminationDateKey = QStringLiteral("exam.date");
const QString kSkippedLinesKey = QStringLiteral("kaitolog.skipped");
const QString kBackupSecondFolderKey = QStringLiteral("backup.second_folder");

const QString kTextPercentKey = QStringLiteral("text.percent");
const QString kFigureBesideKey = QStringLiteral("figure.beside");
const QString kMarkAnswersKey = QStringLiteral("judging.marks");

bool flag(const Preferences &preferences, const QString &key) {
    return preferences.value(key) == QLatin1String("1");
}

void setFlag(Preferences &preferences, const QString &key, bool on) {
    if (on)
        preferences.setValue(key, QStringLiteral("1"));
    else
        preferences.remove(key);
}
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

SkippedLines reportedSkippedLines(const Preferences &preferences) {
    SkippedLines skipped{};
    const QStringList counts = preferences.value(kSkippedLinesKey).split(QLatin1Char(','));
    for (int i = 0; i < kSkipReasonCount && i < counts.size(); ++i)
        skipped[static_cast<std::size_t>(i)] = std::max(0, counts[i].toInt());
    return skipped;
}

void setReportedSkippedLines(Preferences &preferences, const SkippedLines &skipped) {
    QStringList counts;
    for (const int n : skipped) counts.append(QString::number(n));
    preferences.setValue(kSkippedLinesKey, counts.join(QLatin1Char(',')));
}

QString backupSecondFolder(const Preferences &preferences) {
    return preferences.value(kBackupSecondFolderKey).trimmed();
}

void setBackupSecondFolder(Preferences &preferences, const QString &folder) {
    if (folder.trimmed().isEmpty())
        preferences.remove(kBackupSecondFolderKey);
    else
        preferences.setValue(kBackupSecondFolderKey, folder.trimmed());
}

int textPercent(const Preferences &preferences) {
    bool ok = false;
    const int stored = preferences.value(kTextPercentKey).toInt(&ok);
    if (!ok) return kDefaultTextPercent;
    return std::clamp(stored, kMinimumTextPercent, kMaximumTextPercent);
}

void setTextPercent(Preferences &preferences, int percent) {
    const int clamped = std::clamp(percent, kMinimumTextPercent, kMaximumTextPercent);
    // The default is not written, so that the file of someone who never changed it stays as it was.
    if (clamped == kDefaultTextPercent)
        preferences.remove(kTextPercentKey);
    else
        preferences.setValue(kTextPercentKey, QString::number(clamped));
}

bool figureBesideQuestion(const Preferences &preferences) {
    return flag(preferences, kFigureBesideKey);
}

void setFigureBesideQuestion(Preferences &preferences, bool on) {
    setFlag(preferences, kFigureBesideKey, on);
}

bool markAnswersAfterJudging(const Preferences &preferences) {
    return flag(preferences, kMarkAnswersKey);
}

void setMarkAnswersAfterJudging(Preferences &preferences, bool on) {
    setFlag(preferences, kMarkAnswersKey, on);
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
