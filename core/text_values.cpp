#include "core/text_values.h"

#include <QRegularExpression>

#include <cmath>

namespace core {
namespace {

const QRegularExpression &numberPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    return pattern;
}

const QRegularExpression &leadingPattern() {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+))"));
    return pattern;
}

} // namespace

bool isNumericText(const QString &text) {
    return numberPattern().match(text).hasMatch();
}

std::optional<double> numberFromText(const QString &text) {
    if (!isNumericText(text)) return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double leadingNumber(const QString &text) {
    const auto match = leadingPattern().match(text);
    if (!match.hasMatch()) return 0.0;
    bool ok = false;
    const double value = match.captured(0).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

std::optional<std::int64_t> wholeNumberFromText(const QString &text) {
    const auto value = numberFromText(text);
    if (!value || std::floor(*value) != *value || std::fabs(*value) > 1e15) return std::nullopt;
    return static_cast<std::int64_t>(*value);
}

std::optional<std::int64_t> wholeNumberInRange(const QString &text, std::int64_t lo, std::int64_t hi) {
    const auto value = wholeNumberFromText(text);
    if (!value || *value < lo || *value > hi) return std::nullopt;
    return value;
}

} // namespace core
