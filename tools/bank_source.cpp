#include "tools/bank_source.h"

#include "core/bank_file.h"
#include "core/figure_name.h"
#include "core/genre_table.h"
#include "core/text_lines.h"
#include "platform/cp932.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace banktool {
namespace {
// Texts from the bank go into messages through one multi-argument arg() (or the last one), so that a "%1"
// in them is never taken for a placeholder.

constexpr int kFirstExam = 42;
constexpr int kLastExam = 49;
// A file with more problems than this is not a bank with a few mistakes; listing millions of lines of a
// damaged file would only bury the first ones.
constexpr qsizetype kProblemLimit = 500;

// The messages about characters are built by appending: a line of text in a wrong encoding has one for
// almost every run of characters, and arg() makes several strings for each.
void appendNumber(QString &out, qsizetype n) {
    char16_t digits[20];
    int count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) out.append(QChar(digits[--count]));
}

// "U+" and at least four upper-case hexadecimal digits.
void appendCodePoint(QString &out, char32_t c) {
    char16_t digits[8];
    int count = 0;
    do {
        digits[count++] = u"0123456789ABCDEF"[c & 0xF];
        c >>= 4;
    } while (c != 0 || count < 4);
    out.append(u"U+");
    while (count > 0) out.append(QChar(digits[--count]));
}

QString codePoint(char32_t c) {
    QString text;
    appendCodePoint(text, c);
    return text;
}

// The width of the character at i: a surrogate pair is one character, one column.
qsizetype characterWidth(QStringView text, qsizetype i) {
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

char32_t characterAt(QStringView text, qsizetype i) {
    return characterWidth(text, i) == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
}

// A run of a line's characters named in a message: at most this many are shown, then "…".
constexpr int kCharactersNamed = 8;

// The code points of text, "U+XXXX U+XXXX …".
void appendCodePoints(QString &out, QStringView text) {
    int named = 0;
    for (qsizetype i = 0; i < text.size(); i += characterWidth(text, i)) {
        if (named == kCharactersNamed) {
            out.append(u" …");
            return;
        }
        if (named++ > 0) out.append(u' ');
        appendCodePoint(out, characterAt(text, i));
    }
}

// 「X」(U+XXXX), for a run 「XY…」(U+XXXX U+YYYY …).
void appendDescription(QString &out, QStringView text) {
    qsizetype shown = 0;
    for (int named = 0; shown < text.size() && named < kCharactersNamed; ++named) shown += characterWidth(text, shown);
    out.append(u'「').append(text.first(shown));
    if (shown < text.size()) out.append(u'…');
    out.append(u"」(");
    appendCodePoints(out, text);
    out.append(u')');
}

bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// The character that `text` becomes when stored and read back; nullopt when it cannot be stored.
std::optional<QString> storedAs(QStringView text) {
    const auto bytes = platform::encodeCp932(text);
    if (!bytes) return std::nullopt;
    return platform::decodeCp932(*bytes);
}

// What one character (a surrogate pair is one) becomes when stored and read back.
enum class Stored : std::uint8_t { Unknown, Same, Not, Other };

// storedAs for one character, remembered: a text of many characters that cannot be stored would otherwise
// ask for each of them again and again. The first 65,536 characters are looked up in a table; only those
// stored as another character keep their text, which goes to `back`.
Stored storedCharacter(QStringView character, QString &back) {
    static std::array<Stored, 0x10000> fates{};
    static QHash<char32_t, std::optional<QString>> texts;
    const char32_t c = characterAt(character, 0);
    Stored *fate = c < fates.size() ? &fates[c] : nullptr;
    if (fate && (*fate == Stored::Same || *fate == Stored::Not)) return *fate;
    auto found = texts.constFind(c);
    if (found == texts.cend()) {
        auto as = storedAs(character);
        const Stored result = !as ? Stored::Not : *as == character ? Stored::Same : Stored::Other;
        if (fate) *fate = result;
        if (fate && result != Stored::Other) return result;
        found = texts.insert(c, std::move(as));
    }
    if (!*found) return Stored::Not;
    if (**found == character) return Stored::Same;
    back = **found;
    return Stored::Other;
}

// Control characters and characters that cannot be stored as they are, with the column of each (what each
// character becomes is looked up, so that the line need not be converted as a whole); a run of
// control characters or of characters that cannot be stored is one problem. Stops where the problems reach
// kProblemLimit and returns the column (0 when the whole line was checked).
qsizetype checkCharacters(const QString &line, qsizetype lineNo, QList<Problem> &problems) {
    enum class Fault { None, Control, NotStored };
    struct Run {
        Fault fault = Fault::None;
        qsizetype from = 0; // index in the line
        qsizetype size = 0; // code units
        qsizetype column = 0;
        qsizetype count = 0; // characters
    } run;
    // Reports the run; false when the limit is reached.
    const auto endRun = [&] {
        if (run.fault == Fault::None) return true;
        if (problems.size() >= kProblemLimit) return false;
        QString message;
        message.reserve(100);
        appendNumber(message, run.column);
        if (run.count > 1) {
            message.append(u'～');
            appendNumber(message, run.column + run.count - 1);
        }
        const QStringView characters = QStringView(line).sliced(run.from, run.size);
        if (run.fault == Fault::Control && run.count == 1) {
            message.append(u"文字目に制御文字 ");
            appendCodePoint(message, characters.front().unicode());
            message.append(u" があります（改行は「†」で書きます。タブなどの制御文字は書けません）");
        } else if (run.fault == Fault::Control) {
            message.append(u"文字目に制御文字が");
            appendNumber(message, run.count);
            message.append(u"個続いています（");
            appendCodePoints(message, characters);
            message.append(u"。改行は「†」で書きます。タブなどの制御文字は書けません）");
        } else {
            message.append(u"文字目の");
            appendDescription(message, characters);
            message.append(u"はシフトJIS（コードページ932）で表せません");
        }
        problems.append({lineNo, std::move(message), run.column});
        run = {};
        return true;
    };
    qsizetype column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        ++column;
        const qsizetype width = characterWidth(line, i);
        const QStringView ch = QStringView(line).sliced(i, width);
        const qsizetype at = i;
        i += width - 1;
        Fault fault = Fault::None;
        Stored stored = Stored::Same;
        QString back;
        if (width == 1 && isControl(ch.front())) {
            fault = Fault::Control;
        } else {
            stored = storedCharacter(ch, back);
            if (stored == Stored::Not) fault = Fault::NotStored;
        }
        if (fault != run.fault && !endRun()) return run.column;
        if (fault != Fault::None) {
            if (run.fault == Fault::None) run = {fault, at, 0, column, 0};
            run.size += width;
            ++run.count;
            continue;
        }
        if (stored != Stored::Other) continue;
        // A character stored as another: each is its own problem, since each becomes something else.
        if (problems.size() >= kProblemLimit) return column;
        QString message;
        message.reserve(100);
        appendNumber(message, column);
        message.append(u"文字目の");
        appendDescription(message, ch);
        message.append(u"は格納すると");
        appendDescription(message, back);
        message.append(u"に変わります（");
        appendDescription(message, back);
        message.append(u"で書いてください）");
        problems.append({lineNo, std::move(message), column});
    }
    return endRun() ? 0 : run.column;
}

// Made once: a damaged bank can have a wrong genre on every line.
const QString &validGenres() {
    static const QString list = [] {
        QStringList codes;
        for (int g = 1; g < static_cast<int>(core::GenreTable().size()); ++g)
            codes.append(QStringLiteral("%1（%2）").arg(core::GenreTable()[g].code, core::GenreTable()[g].name));
        return codes.join(QStringLiteral("、"));
    }();
    return list;
}

// The examination number that an examination text such as "第45回（1999年）午前" names, or 0.
int examOfText(const QString &text) {
    static const QRegularExpression pattern(QStringLiteral("第\\s*(\\d+)\\s*回"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const auto match = pattern.match(text);
    if (!match.hasMatch()) return 0;
    // A number of many digits is no examination either; it is read only as far as that shows.
    constexpr int kFarBeyond = 100000;
    int value = 0;
    for (QChar c : match.capturedView(1)) value = std::min(value * 10 + c.digitValue(), kFarBeyond);
    return value;
}

// The sample's numbering: seven ASCII digits.
bool isSevenDigits(QStringView id) {
    return id.size() == 7 && std::all_of(id.begin(), id.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool looksLikeQuestion(const QString &line) {
    return line.count(QLatin1Char('|')) >= 6;
}

const char *const kHeaderNames[] = {"1行目（題名）", "2行目（版）", "3行目（著作権表示）"};

void checkHeader(const std::vector<const QString *> &lines, QList<Problem> &problems) {
    static const QRegularExpression yearAtEnd(QStringLiteral("[0-9]{4}$")); // compiled once, not per bank
    const qsizetype headerLines = std::min<qsizetype>(3, static_cast<qsizetype>(lines.size()));
    bool questionInHeader = false;
    for (qsizetype i = 0; i < headerLines; ++i) {
        if (!lines[i]) continue;
        const QString &line = *lines[i];
        const auto name = [i] { return QString::fromUtf8(kHeaderNames[i]); }; // only for a message
        if (looksLikeQuestion(line)) {
            problems.append({i + 1, QStringLiteral("見出しの%1があるはずの所に問題の行があります。"
                                                   "先頭の3行は題名・版・著作権表示の見出しで、問題は4行目からです")
                                        .arg(name())});
            questionInHeader = true;
        } else if (line.isEmpty()) {
            problems.append({i + 1, QStringLiteral("見出しの%1が空です（空の行は格納できません）").arg(name())});
        } else if (i == 0 && !yearAtEnd.match(line).hasMatch()) {
            problems.append({1, QStringLiteral("見出しの1行目（題名）の末尾4文字が版の年（例：2004）になっていません"
                                               "（メニューに「2004年版」のように表示されます）")});
        }
    }
    if (lines.size() < 3 && !questionInHeader)
        problems.append({static_cast<qsizetype>(lines.size()) + 1,
                         QStringLiteral("見出しの3行（題名・版・著作権表示）がそろっていません（%1行しかありません）")
                             .arg(lines.size())});
}

struct RecordContext {
    int previousExam = 0;
    QSet<QString> ids;
};

void checkRecord(const QString &line, qsizetype lineNo, RecordContext &context, QList<Problem> &problems) {
    const qsizetype bars = line.count(QLatin1Char('|'));
    if (bars == 0) {
        problems.append({lineNo, QStringLiteral("問題の行に「|」が1つもありません（見出しは先頭の3行だけです。"
                                                "問題は13の項目をそれぞれ「|」で終えて1行に書きます）")});
        return;
    }
    const auto record = core::SplitRecord(line);
    if (!record || bars != core::kRecordFieldCount || !line.endsWith(QLatin1Char('|'))) {
        problems.append(
            {lineNo,
             QStringLiteral("項目数が13ではありません（「|」が%1個。各項目の後に「|」が1つずつ必要です）").arg(bars)});
        if (!record) return;
    }

    // velk needs seven characters (the history keeps ids in a seven-character column) whose first two are
    // the examination; the rest of the sample's numbering (session digit, question number) is a convention.
    const QString &id = record->MONDAI_ID;
    if (id.size() != 7)
        problems.append(
            {lineNo,
             QStringLiteral("問題ID「%1」が7文字ではありません（%2文字。成績ファイルは問題IDを7文字として記録します）")
                 .arg(id, QString::number(id.size()))});
    else if (!isSevenDigits(id))
        problems.append({lineNo,
                         QStringLiteral("問題ID「%1」は同梱の問題集の付け方（半角数字7桁：回2桁・午前1/午後2・"
                                        "問題番号4桁）と違います（velk はこのまま読めます）")
                             .arg(id),
                         0, true});
    if (context.ids.contains(id)) problems.append({lineNo, QStringLiteral("問題ID「%1」が重複しています").arg(id)});
    context.ids.insert(id);

    bool numeric = false;
    const int exam = QStringView(id).left(2).toInt(&numeric);
    if (!numeric || exam < kFirstExam || exam > kLastExam) {
        problems.append({lineNo, QStringLiteral("問題ID「%1」の先頭2文字が第42～49回の回数ではありません").arg(id)});
    } else {
        if (exam < context.previousExam)
            problems.append(
                {lineNo, QStringLiteral("第%1回の問題が第%2回の問題より後にあります（回数の昇順に並べてください）")
                             .arg(exam)
                             .arg(context.previousExam)});
        context.previousExam = std::max(context.previousExam, exam);
        const int named = examOfText(record->SYUTUDAI_NEN);
        if (named == 0)
            problems.append({lineNo, QStringLiteral("出題回の項目「%1」に「第%2回」のような回数がありません")
                                         .arg(record->SYUTUDAI_NEN, QString::number(exam))});
        else if (named != exam)
            problems.append({lineNo, QStringLiteral("問題ID「%1」は第%2回の問題ですが、出題回の項目は「%3」です")
                                         .arg(id, QString::number(exam), record->SYUTUDAI_NEN)});
        const QChar session = id.size() > 2 ? id.at(2) : QChar();
        const bool morning = record->SYUTUDAI_NEN.contains(QStringLiteral("午前"));
        const bool afternoon = record->SYUTUDAI_NEN.contains(QStringLiteral("午後"));
        if (morning != afternoon && session != QLatin1Char(morning ? '1' : '2') && isSevenDigits(id))
            problems.append({lineNo,
                             QStringLiteral("問題ID「%1」の3文字目は、同梱の問題集の付け方では%2の問題なら「%3」"
                                            "です（出題回の項目は「%4」。velk はこのまま読めます）")
                                 .arg(id, morning ? QStringLiteral("午前") : QStringLiteral("午後"),
                                      morning ? QStringLiteral("1") : QStringLiteral("2"), record->SYUTUDAI_NEN),
                             0, true});
    }

    if (core::genreIndexOfCode(record->GENRE) == 0)
        problems.append(
            {lineNo,
             QStringLiteral("ジャンルコード「%1」は使えません（使えるのは %2）").arg(record->GENRE, validGenres())});

    if (record->MONDAI.isEmpty()) {
        problems.append({lineNo, QStringLiteral("問題文（4番目の項目）が空です")});
    } else {
        for (char16_t mark = u'①'; mark <= u'⑤'; ++mark) {
            const char16_t choice[] = {u'　', mark};
            if (!record->MONDAI.contains(QStringView(choice, 2)))
                problems.append(
                    {lineNo,
                     QStringLiteral(
                         "問題文に選択肢「　%1」（全角空白と丸数字）がありません（選択肢は「　①」～「　⑤」で始めます）")
                         .arg(QChar(mark))});
        }
    }

    bool emptySeen = false;
    QSet<QString> answers;
    for (int n = 1; n <= 5; ++n) {
        const QString &value = record->SEIKAI[n];
        if (value.isEmpty()) {
            emptySeen = true;
            continue;
        }
        if (value.size() != 1 || value < QLatin1String("1") || value > QLatin1String("5")) {
            problems.append(
                {lineNo, QStringLiteral("正解%1「%2」は1～5の数字か空でなければなりません").arg(n).arg(value)});
        } else if (emptySeen) {
            problems.append(
                {lineNo, QStringLiteral("正解%1の前に空の正解欄があります（正解は前の欄から詰めてください）").arg(n)});
        } else if (answers.contains(value)) {
            problems.append({lineNo, QStringLiteral("正解「%1」が2回書かれています").arg(value)});
        }
        answers.insert(value);
    }

    const QString &rule = record->HANTEI_HOSHIKI;
    if (!rule.isEmpty() && rule != QLatin1String("0") && rule != QLatin1String("1"))
        problems.append(
            {lineNo,
             QStringLiteral("判定方式「%1」は使えません（空か「0」で完全一致、「1」でいずれか1つ）").arg(rule)});

    for (const QString *name : {&record->M_GAZO_FILE_NAME, &record->K_GAZO_FILE_NAME}) {
        if (!core::isPlainFigureName(*name))
            problems.append({lineNo, QStringLiteral("図のファイル名「%1」にはフォルダーを含められません").arg(*name)});
    }
}

// The checks shared by both forms; a null entry is a line that could not be read (already reported).
QList<Problem> checkLines(const std::vector<const QString *> &lines, QList<Problem> problems) {
    checkHeader(lines, problems);
    RecordContext context;
    for (size_t i = 0; i < lines.size(); ++i) {
        const qsizetype lineNo = static_cast<qsizetype>(i) + 1;
        if (!lines[i]) continue;
        if (problems.size() >= kProblemLimit) {
            problems.append(
                {lineNo,
                 QStringLiteral("エラーと注意が%1件を超えたため、この行から先は調べていません").arg(kProblemLimit)});
            break;
        }
        const QString &line = *lines[i];
        if (const qsizetype stopped = checkCharacters(line, lineNo, problems); stopped != 0) {
            problems.append({lineNo,
                             QStringLiteral("エラーと注意が%1件を超えたため、この行の%2文字目から先は調べていません")
                                 .arg(kProblemLimit)
                                 .arg(stopped),
                             stopped});
            break;
        }
        if (i < 3) continue;
        if (line.isEmpty()) {
            problems.append({lineNo, QStringLiteral("空の行は格納できません")});
            continue;
        }
        checkRecord(line, lineNo, context, problems);
    }
    const auto byLine = [](const Problem &a, const Problem &b) { return a.line < b.line; };
    if (!std::is_sorted(problems.begin(), problems.end(), byLine))
        std::stable_sort(problems.begin(), problems.end(), byLine);
    return problems;
}

// Why a stored line does not decode, with the byte column of the fault.
Problem undecodable(QByteArrayView line, qsizetype lineNo) {
    if (line.isEmpty())
        return {lineNo, QStringLiteral("空の行です（格納形式の行は文字コードの数を空白1つで区切って並べます）")};
    if (line.front() == ' ') return {lineNo, QStringLiteral("行頭に空白があります"), 1};
    qsizetype start = 0;
    while (start < line.size()) {
        qsizetype end = line.indexOf(' ', start);
        if (end < 0) end = line.size();
        const QByteArray piece = line.sliced(start, end - start).toByteArray();
        if (piece.isEmpty()) return {lineNo, QStringLiteral("空白が2つ続いています"), start + 1};
        bool ok = false;
        const qlonglong value = piece.toLongLong(&ok);
        static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
        if (!number.match(QString::fromLatin1(piece)).hasMatch())
            return {lineNo, QStringLiteral("「%1」は数ではありません").arg(QString::fromLatin1(piece.left(20))),
                    start + 1};
        if (!ok || value < -32768 || value > 65535)
            return {lineNo,
                    QStringLiteral("%1 は文字コードの範囲（-32768～65535）の外です")
                        .arg(QString::fromLatin1(piece.left(20))),
                    start + 1};
        const auto code = static_cast<std::uint16_t>(value & 0xFFFF);
        if (platform::cp932Character(code) == platform::kNoCharacter)
            return {lineNo,
                    QStringLiteral("%1（0x%2）はコードページ932の文字を表しません")
                        .arg(QString::fromLatin1(piece))
                        .arg(QString::number(code, 16).toUpper()),
                    start + 1};
        start = end + 1;
        if (start == line.size()) break; // one space after the last number is allowed
    }
    return {lineNo, QStringLiteral("文字コードの列として読めません")};
}

// Decodes every line; failed lines stay empty optionals and are reported.
std::vector<std::optional<QString>> decodeLines(const QByteArray &stored, QList<Problem> &problems) {
    std::vector<std::optional<QString>> decoded;
    core::forEachLine(QByteArrayView(stored), [&](QByteArrayView line) {
        decoded.push_back(core::DecodeLine(line));
        if (!decoded.back() && problems.size() < kProblemLimit)
            problems.append(undecodable(line, static_cast<qsizetype>(decoded.size())));
        return true;
    });
    return decoded;
}

bool isCodeLine(QByteArrayView line) {
    for (char c : line)
        if (!(c == ' ' || c == '-' || (c >= '0' && c <= '9'))) return false;
    return true;
}

} // namespace

bool hasErrors(const QList<Problem> &problems) {
    return std::any_of(problems.begin(), problems.end(), [](const Problem &p) { return !p.warning; });
}

BankForm classify(const QByteArray &bytes, QString *reason) {
    qsizetype codeLines = 0;
    qsizetype otherLines = 0;
    core::forEachLine(QByteArrayView(bytes), [&](QByteArrayView line) {
        if (!line.isEmpty()) ++(isCodeLine(line) ? codeLines : otherLines);
        return true;
    });
    if (codeLines > otherLines) return BankForm::Stored;

    const QString neither =
        QStringLiteral("格納形式（文字コードの数の列）の問題集でも、UTF-8 で書いた読める形式の問題集でもありません");
    const auto isUtf8Text = [](QByteArrayView text) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8.decode(text);
        return !utf8.hasError() && !text.contains('\0');
    };
    qsizetype lineNo = 0;
    qsizetype badLine = 0;
    if (!isUtf8Text(bytes)) {
        core::forEachLine(QByteArrayView(bytes), [&](QByteArrayView line) {
            ++lineNo;
            if (!isUtf8Text(line)) badLine = lineNo;
            return badLine == 0;
        });
        badLine = std::max<qsizetype>(badLine, 1);
    }
    if (badLine != 0) {
        if (reason)
            *reason = neither
                      + QStringLiteral("（%1行目が UTF-8 として読めません。読める形式は UTF-8 で保存してください）")
                            .arg(badLine);
        return BankForm::Neither;
    }
    if (otherLines > 3 && !bytes.contains('|')) {
        if (reason) *reason = neither + QStringLiteral("（「|」で区切った問題の行がありません）");
        return BankForm::Neither;
    }
    return BankForm::Readable;
}

QStringList splitLines(const QString &text) {
    QStringList lines;
    core::forEachLine(QStringView(text), [&](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    return lines;
}

QList<Problem> checkBank(const QStringList &lines) {
    std::vector<const QString *> view;
    view.reserve(static_cast<size_t>(lines.size()));
    for (const QString &line : lines) view.push_back(&line);
    return checkLines(view, {});
}

QList<Problem> checkStored(const QByteArray &stored) {
    QList<Problem> problems;
    const auto decoded = decodeLines(stored, problems);
    std::vector<const QString *> view;
    view.reserve(decoded.size());
    for (const auto &line : decoded) view.push_back(line ? &*line : nullptr);
    return checkLines(view, problems);
}

std::optional<QByteArray> encodeBank(const QStringList &lines, QList<Problem> *problems) {
    QList<Problem> found = checkBank(lines);
    QByteArray out;
    for (qsizetype i = 0; !hasErrors(found) && i < lines.size(); ++i) {
        const auto encoded = core::EncodeLine(lines.at(i));
        if (!encoded) {
            found.append({i + 1, QStringLiteral("この行は格納形式にできません")});
            break;
        }
        out.append(*encoded).append("\r\n", 2);
    }
    if (problems) *problems = found;
    if (hasErrors(found)) return std::nullopt;
    return out;
}

std::optional<QStringList> decodeBank(const QByteArray &stored, QList<Problem> *problems) {
    QList<Problem> found;
    const auto decoded = decodeLines(stored, found);
    QStringList lines;
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (!decoded[i]) continue;
        const QString &line = *decoded[i];
        for (qsizetype c = 0; c < line.size(); ++c) {
            if (!isControl(line.at(c))) continue;
            found.append(
                {static_cast<qsizetype>(i) + 1,
                 QStringLiteral("%1文字目が制御文字 %2 になります（読める形式では行が変わってしまうため、戻せません）")
                     .arg(c + 1)
                     .arg(codePoint(line.at(c).unicode())),
                 c + 1});
            break;
        }
        lines.append(line);
    }
    std::stable_sort(found.begin(), found.end(), [](const Problem &a, const Problem &b) { return a.line < b.line; });
    if (problems) *problems = found;
    if (!found.isEmpty()) return std::nullopt;
    return lines;
}

qsizetype firstNonCanonicalLine(const QByteArray &stored, const QStringList &lines) {
    qsizetype lineNo = 0;
    qsizetype offset = 0;
    for (const QString &line : lines) {
        ++lineNo;
        const auto encoded = core::EncodeLine(line);
        const QByteArray expected = (encoded ? *encoded : QByteArray()) + "\r\n";
        if (QByteArrayView(stored).sliced(offset, std::min(stored.size() - offset, expected.size())) != expected)
            return lineNo;
        offset += expected.size();
    }
    return offset == stored.size() ? 0 : lineNo + 1;
}

} // namespace banktool
