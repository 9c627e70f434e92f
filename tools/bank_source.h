#pragma once
// The two forms of a question bank and their checks, for the people who write banks: the readable form
// (UTF-8 text, one question per line) and the stored form "data" (decimal code-page-932 codes) that velk reads.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace banktool {

struct Problem {
    qsizetype line; // 1-based; 0 for the file as a whole
    QString message;
    qsizetype column = 0; // 1-based character (stored form: byte) position in the line; 0 for the whole line
    // Something velk reads well but that departs from the sample's conventions: reported, never refused.
    bool warning = false;
};

// Whether any of `problems` is an error rather than a warning.
bool hasErrors(const QList<Problem> &problems);

enum class BankForm { Readable, Stored, Neither };

// Which form a file holds: stored when most of its lines are made only of digits, "-" and spaces;
// readable when it is UTF-8 text that looks like a bank; otherwise neither (why, in *reason).
BankForm classify(const QByteArray &bytes, QString *reason = nullptr);

// Splits a text file image into lines (CR LF or LF); a final line end adds no empty line.
QStringList splitLines(const QString &text);

// Every error and warning of a readable bank (header lines and question lines), in line order.
QList<Problem> checkBank(const QStringList &lines);

// Every problem of a stored bank, read the way velk reads it: each line must decode, and the decoded
// lines must pass the same checks as the readable form.
QList<Problem> checkStored(const QByteArray &stored);

// The stored form of a readable bank, refused (with every problem) when checkBank finds an error;
// warnings alone do not stop it.
std::optional<QByteArray> encodeBank(const QStringList &lines, QList<Problem> *problems);

// The readable lines of a stored bank. Refused (with every problem) when a line does not decode or
// decodes to a control character, since the readable form could not give the same lines back.
std::optional<QStringList> decodeBank(const QByteArray &stored, QList<Problem> *problems);

// The first line (1-based) at which `stored` differs from the canonical stored form of `lines`
// (what encode writes), or 0 when it is that form byte for byte.
qsizetype firstNonCanonicalLine(const QByteArray &stored, const QStringList &lines);

} // namespace banktool

Q_DECLARE_TYPEINFO(banktool::Problem, Q_RELOCATABLE_TYPE);
