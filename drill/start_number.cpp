#include "drill/start_number.h"

#include <optional>

namespace drill {

namespace {

struct Decimal {
    bool negative = false;
    QString whole;            // digits before the point, without leading zeros
    bool hasFraction = false; // a digit other than 0 after the point
};

QChar halfWidth(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'０' && u <= u'９') return QChar(u'0' + (u - u'０'));
    switch (u) {
    case u'＋':
        return QLatin1Char('+');
    case u'－': // full-width hyphen-minus, as the input method types it
    case u'−':  // minus sign
        return QLatin1Char('-');
    case u'．':
        return QLatin1Char('.');
    default:
        return c;
    }
}

std::optional<Decimal> parseDecimal(const QString &text) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) s.append(halfWidth(c));
    s = s.trimmed(); // QString::trimmed also removes the ideographic space

    Decimal d;
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        d.negative = s[i] == QLatin1Char('-');
        ++i;
    }
    bool anyDigit = false;
    bool leading = true;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) {
        anyDigit = true;
        if (leading && s[i] == QLatin1Char('0')) continue;
        leading = false;
        d.whole.append(s[i]);
    }
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        for (++i; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) {
            anyDigit = true;
            if (s[i] != QLatin1Char('0')) d.hasFraction = true;
        }
    }
    if (!anyDigit || i != s.size()) return std::nullopt;
    if (d.whole.isEmpty() && !d.hasFraction) d.negative = false; // -0 is 0
    return d;
}

} // namespace

QString aboveCountMessage(std::int64_t questionCount) {
    return QString::number(questionCount) + QStringLiteral("以内の数字を入力してください！！");
}

StartNumberCheck checkStartNumber(const QString &text, std::int64_t questionCount) {
    StartNumberCheck check;
    if (questionCount < 1) {
        check.verdict = StartNumberVerdict::EmptyBank;
        check.message = kEmptyBankMessage;
        return check;
    }
    const std::optional<Decimal> d = parseDecimal(text);
    if (!d) {
        check.verdict = StartNumberVerdict::NotANumber;
        check.message = kNotANumberMessage;
        return check;
    }

    // Compared as digits, so that no typed length can overflow.
    const QString count = QString::number(questionCount);
    bool above = false;
    if (!d->negative) {
        if (d->whole.size() != count.size())
            above = d->whole.size() > count.size();
        else
            above = d->whole > count || (d->whole == count && d->hasFraction);
    }
    if (above) {
        check.verdict = StartNumberVerdict::AboveCount;
        check.message = aboveCountMessage(questionCount);
        return check;
    }

    if (d->negative || d->whole.isEmpty() || d->hasFraction) {
        check.verdict = StartNumberVerdict::NotWholeFromOne;
        check.message = kWholeFromOneMessage;
        return check;
    }
    check.verdict = StartNumberVerdict::Valid;
    check.number = d->whole.toLongLong();
    return check;
}

} // namespace drill
