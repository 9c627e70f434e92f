#include "drill/judging.h"

#include "core/text_values.h"

#include <QStringList>

#include <algorithm>

namespace drill {

QString toggleMark(HiddenFields &fields, int index) {
    if (index < 0 || index >= kChoiceCount) return {};
    QString &mark = fields.txtKaito[static_cast<size_t>(index)];
    const bool marked = mark == QLatin1String("0");
    mark = marked ? QStringLiteral("1") : QStringLiteral("0");
    return choiceCaption(index, marked);
}

bool anyMarked(const HiddenFields &fields) {
    for (const QString &mark : fields.txtKaito)
        if (mark == QLatin1String("1")) return true;
    return false;
}

bool judgeExact(const std::array<QString, kChoiceCount> &kaito, const std::array<QString, kChoiceCount> &seikai) {
    return kaito == seikai;
}

bool judgeAnyOne(const std::array<QString, kChoiceCount> &kaito, const std::array<QString, kChoiceCount> &seikai) {
    bool someCorrect = false;
    for (int i = 0; i < kChoiceCount; ++i) {
        const bool isCorrectChoice = seikai[i] != QLatin1String("0");
        if (!isCorrectChoice && kaito[i] == QLatin1String("1")) return false;
        if (isCorrectChoice && kaito[i] == seikai[i]) someCorrect = true;
    }
    return someCorrect;
}

bool judge(const HiddenFields &fields) {
    const QString &rule = fields.txtHanteiHoshiki;
    if (rule.isEmpty() || rule == QLatin1String("0")) return judgeExact(fields.txtKaito, fields.txtSeikai);
    return judgeAnyOne(fields.txtKaito, fields.txtSeikai);
}

QString scoreText(std::int64_t correct, std::int64_t wrong) {
    return QStringLiteral("%1 / %2").arg(correct).arg(wrong);
}

QString correctAnswerMessage(const HiddenFields &fields) {
    QStringList choices;
    for (int n = 1; n <= 5; ++n)
        if (core::numberFromText(fields.txtSeikai[static_cast<size_t>(n - 1)]).value_or(0.0) == 1.0)
            choices.append(QString::number(n));
    const QString text = choices.join(QStringLiteral(", "));
    if (text == QLatin1String("1, 2, 3, 4, 5")) return kAllCorrectText;
    // An empty message would say nothing; the answer of such a question is "解なし".
    if (text.isEmpty() && fields.txtSeikai[kChoiceCount - 1] == QLatin1String("1")) return kNoAnswerCaption;
    return text;
}

int judgmentBand(std::int64_t correct, std::int64_t wrong) {
    const double total = static_cast<double>(correct) + static_cast<double>(wrong);
    if (total <= 0.0) return 1;
    const double r = static_cast<double>(correct) / total;
    if (r < 0.4) return 1;
    if (r < 0.6) return 2;
    if (r < 0.7) return 3;
    if (r < 0.8) return 4;
    if (r < 0.9) return 5;
    if (r < 1.0) return 6;
    return 7;
}

int bannerElement(int band, int pick) {
    band = std::clamp(band, 1, 7);
    pick = std::clamp(pick, 0, 3);
    return 4 * (band - 1) + pick;
}

AnswerMark answerMark(bool key, bool marked) {
    if (key) return AnswerMark::Key;
    return marked ? AnswerMark::WrongChoice : AnswerMark::None;
}

QString answerMarkCaption(AnswerMark mark) {
    switch (mark) {
    case AnswerMark::Key:
        return QStringLiteral("○");
    case AnswerMark::WrongChoice:
        return QStringLiteral("×");
    case AnswerMark::None:
        break;
    }
    return {};
}

} // namespace drill
