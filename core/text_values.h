#pragma once
// How the bank's and the settings' text values are read as numbers.
#include <QString>

#include <cstdint>
#include <optional>

namespace core {

// A plain decimal number with optional sign, decimal point and surrounding blanks ("2", " -1.5 ").
bool isNumericText(const QString &text);

// The value of such a number; nullopt for any other text.
std::optional<double> numberFromText(const QString &text);

// The leading number of a text, 0 when it starts with none ("45" -> 45, "4x" -> 4, "" -> 0).
double leadingNumber(const QString &text);

// A numeric text that names a whole number, e.g. a choice number; nullopt otherwise.
std::optional<std::int64_t> wholeNumberFromText(const QString &text);

// Such a whole number when it lies in lo..hi; nullopt otherwise, also for one beyond any integer.
std::optional<std::int64_t> wholeNumberInRange(const QString &text, std::int64_t lo, std::int64_t hi);

} // namespace core
