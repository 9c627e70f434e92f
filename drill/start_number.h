#pragma once
// The start number typed into FrmBango: which texts are accepted, and what the user is told otherwise.
#include <QString>

#include <cstdint>

namespace drill {

enum class StartNumberVerdict {
    Valid,
    EmptyBank, // there is no question to start from
    NotANumber,
    AboveCount,      // greater than QuestionCount
    NotWholeFromOne, // below 1, or with a fraction
};

struct StartNumberCheck {
    StartNumberVerdict verdict = StartNumberVerdict::NotANumber;
    std::int64_t number = 0; // the start number when Valid
    QString message;         // what to tell the user when not Valid
};

inline const QString kNotANumberMessage = QStringLiteral("数字を入力してください！！");
inline const QString kWholeFromOneMessage = QStringLiteral("1以上の整数を入力してください！！");
inline const QString kEmptyBankMessage = QStringLiteral("出題できる問題がありません！！");
QString aboveCountMessage(std::int64_t questionCount);

// Decimal numerals with an optional sign and decimal point, surrounded by any blanks; the full-width
// digits, sign and point that a Japanese input method types count the same as their ASCII forms.
// The checks run in the order empty bank, not a number, above the count, below 1 or not whole.
StartNumberCheck checkStartNumber(const QString &text, std::int64_t questionCount);

} // namespace drill
