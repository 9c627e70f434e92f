#pragma once
// The readable form of a question bank and its checks, for the people who write banks.
#include <QString>
#include <QStringList>

#include <optional>

namespace banktool {

struct Problem {
    qsizetype line; // 1-based
    QString message;
};

// Every problem of a decoded bank text (header lines and record lines), in line order.
QList<Problem> checkBank(const QStringList &lines);

// Splits a text file image into lines (CR LF or LF); a final line end adds no empty line.
QStringList splitLines(const QString &text);

// The stored form of the lines ("data"); on failure, the problem of the first bad line.
std::optional<QByteArray> encodeBank(const QStringList &lines, Problem *problem);

// The readable lines of a stored bank; on failure, the problem of the first bad line.
std::optional<QStringList> decodeBank(const QByteArray &stored, Problem *problem);

} // namespace banktool
