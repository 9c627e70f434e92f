#include "tools/bank_source.h"

#include "core/bank_file.h"
#include "core/figure_name.h"
#include "core/genre_table.h"
#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QSet>

namespace banktool {
namespace {

QString describe(QChar c) {
    return QStringLiteral("「%1」(U+%2)").arg(c).arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

void checkRepresentable(const QString &text, qsizetype line, QList<Problem> &problems) {
    if (platform::encodeCp932(text)) return;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!platform::encodeCp932(QStringView(text).sliced(i, width))) {
            problems.append({line, QStringLiteral("%1文字目の%2はシフトJIS（コードページ932）で表せません")
                                       .arg(i + 1)
                                       .arg(width == 1 ? describe(text.at(i)) : text.mid(i, 2))});
        }
        i += width - 1;
    }
}

} // namespace

QStringList splitLines(const QString &text) {
    QStringList lines;
    core::forEachLine(QStringView(text), [&](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

QList<Problem> checkBank(const QStringList &lines) {
    QList<Problem> problems;
    if (lines.size() < 3) {
        problems.append({lines.size() + 1, QStringLiteral("見出しの3行（題名・版・著作権表示）がそろっていません")});
        return problems;
    }
    if (!lines.at(0).isEmpty() && lines.at(0).right(4).toInt() == 0)
        problems.append({1, QStringLiteral("題名の末尾4文字が版の年（例: 2004）になっていません")});

    int previousExam = 0;
    QSet<QString> ids;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qsizetype lineNo = i + 1;
        const QString &line = lines.at(i);
        if (line.isEmpty()) {
            problems.append({lineNo, QStringLiteral("空の行は格納できません")});
            continue;
        }
        checkRepresentable(line, lineNo, problems);
        if (i < 3) continue;

        const qsizetype bars = line.count(QLatin1Char('|'));
        const auto record = core::SplitRecord(line);
        if (!record || bars != core::kRecordFieldCount || !line.endsWith(QLatin1Char('|'))) {
            problems.append({lineNo, QStringLiteral("項目数が13ではありません（「|」が%1個。各項目の後に「|」が1つずつ必要です）").arg(bars)});
            if (!record) continue;
        }
        const QString &id = record->MONDAI_ID;
        if (id.size() != 7)
            problems.append({lineNo, QStringLiteral("問題ID「%1」が7文字ではありません").arg(id)});
        if (ids.contains(id))
            problems.append({lineNo, QStringLiteral("問題ID「%1」が重複しています").arg(id)});
        ids.insert(id);
        bool numeric = false;
        const int exam = id.left(2).toInt(&numeric);
        if (!numeric || exam < 42 || exam > 49) {
            problems.append({lineNo, QStringLiteral("問題ID「%1」の先頭2文字が第42～49回の回数ではありません").arg(id)});
        } else {
            if (exam < previousExam)
                problems.append({lineNo, QStringLiteral("第%1回の問題が第%2回の問題より後にあります（回数の昇順に並べてください）")
                                             .arg(exam).arg(previousExam)});
            previousExam = std::max(previousExam, exam);
        }
        if (core::genreIndexOfCode(record->GENRE) == 0)
            problems.append({lineNo, QStringLiteral("ジャンルコード「%1」は使えません").arg(record->GENRE)});
        bool emptySeen = false;
        QSet<QString> answers;
        for (int n = 1; n <= 5; ++n) {
            const QString &value = record->SEIKAI[n];
            if (value.isEmpty()) {
                emptySeen = true;
                continue;
            }
            if (value.size() != 1 || value < QLatin1String("1") || value > QLatin1String("5")) {
                problems.append({lineNo, QStringLiteral("正解%1「%2」は1～5の数字か空でなければなりません").arg(n).arg(value)});
            } else if (emptySeen) {
                problems.append({lineNo, QStringLiteral("正解%1の前に空の正解欄があります（正解は前の欄から詰めてください）").arg(n)});
            } else if (answers.contains(value)) {
                problems.append({lineNo, QStringLiteral("正解「%1」が2回書かれています").arg(value)});
            }
            answers.insert(value);
        }
        for (const QString *name : {&record->M_GAZO_FILE_NAME, &record->K_GAZO_FILE_NAME}) {
            if (!core::isPlainFigureName(*name))
                problems.append({lineNo, QStringLiteral("図のファイル名「%1」にはフォルダーを含められません").arg(*name)});
        }
    }
    return problems;
}

std::optional<QByteArray> encodeBank(const QStringList &lines, Problem *problem) {
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto encoded = core::EncodeLine(lines.at(i));
        if (!encoded) {
            if (problem) {
                QList<Problem> found;
                checkRepresentable(lines.at(i), i + 1, found);
                *problem = found.isEmpty() ? Problem{i + 1, QStringLiteral("空の行は格納できません")} : found.first();
            }
            return std::nullopt;
        }
        out.append(*encoded);
        out.append("\r\n", 2);
    }
    return out;
}

std::optional<QStringList> decodeBank(const QByteArray &stored, Problem *problem) {
    QStringList lines;
    const bool ok = core::forEachLine(QByteArrayView(stored), [&](QByteArrayView line) {
        const auto text = core::DecodeLine(line);
        if (text) lines.append(*text);
        else if (problem) *problem = {lines.size() + 1, QStringLiteral("文字コードの列として読めません")};
        return text.has_value();
    });
    if (!ok) return std::nullopt;
    return lines;
}

} // namespace banktool
