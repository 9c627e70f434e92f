// velk-bank: encode, decode and check question banks.
#include "platform/durable_file.h"
#include "tools/bank_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

// One stderr stream, created on first use and shared by every message in the tool, so all
// diagnostics go through the same buffer in the order they were written.
QTextStream &err() {
    static QTextStream stream(stderr);
    return stream;
}

QTextStream &out() {
    static QTextStream stream(stdout);
    return stream;
}

const char *const kUsage =
    "使い方：\n"
    "  velk-bank check  <問題集>                  "
    "エラーと注意を行番号つきですべて表示する（読める形式・格納形式のどちらでも）\n"
    "  velk-bank encode <読める形式.txt> <data>   UTF-8 の問題集を格納形式 \"data\" にする（エラーがあれば書かない）\n"
    "  velk-bank decode <data> <読める形式.txt>   格納形式を UTF-8 の問題集に戻す\n";

// Prints why to stderr and returns nullopt when the file cannot be opened or a read fails. An
// empty file gives an empty array, not nullopt.
std::optional<QByteArray> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": 開けません（" << file.errorString() << "）" << Qt::endl;
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        err() << path << ": 読めません（" << file.errorString() << "）" << Qt::endl;
        return std::nullopt;
    }
    return bytes;
}

// The actual write is left to platform::writeFileDurably; this only turns its error text into a
// message on stderr.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QString error;
    if (!platform::writeFileDurably(path, bytes, &error)) {
        err() << path << ": 書き込めません（" << error << "）" << Qt::endl;
        return false;
    }
    return true;
}

QStringList readableLines(const QByteArray &bytes) {
    QString text = QString::fromUtf8(bytes);
    // QString::fromUtf8 keeps a leading byte order mark as U+FEFF, so it is dropped here;
    // otherwise the first line would start with that character.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return banktool::splitLines(text);
}

// Each problem prints as path[:line][:column]: message, leaving out a line or column of 0. Totals
// appear only when a kind has more than one entry: 1 error and 3 warnings print only "注意が3件".
void report(const QString &path, const QList<banktool::Problem> &problems) {
    qsizetype warnings = 0;
    for (const auto &problem : problems) {
        err() << path;
        if (problem.line > 0) err() << ':' << problem.line;
        if (problem.column > 0) err() << ':' << problem.column;
        err() << ": " << (problem.warning ? "注意：" : "") << problem.message << Qt::endl;
        warnings += problem.warning ? 1 : 0;
    }
    const qsizetype errors = problems.size() - warnings;
    if (errors > 1) err() << "エラーが" << errors << "件あります" << Qt::endl;
    if (warnings > 1) err() << "注意が" << warnings << "件あります" << Qt::endl;
}

// The readable lines of a source file, or nullopt after saying why the file is not one.
std::optional<QStringList> readSource(const QString &path) {
    const auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    QString reason;
    switch (banktool::classify(*bytes, &reason)) {
    case banktool::BankForm::Readable:
        return readableLines(*bytes);
    case banktool::BankForm::Stored:
        err() << path << ": これは格納形式の問題集です（読める形式に戻すには velk-bank decode を使います）" << Qt::endl;
        return std::nullopt;
    case banktool::BankForm::Neither:
        err() << path << ": " << reason << Qt::endl;
        return std::nullopt;
    }
    // Reached only if classify returns a value outside the three enumerators; the switch has no
    // default, so the function still needs a return here.
    return std::nullopt;
}

int encode(const QString &source, const QString &target) {
    const auto lines = readSource(source);
    if (!lines) return 1;
    QList<banktool::Problem> problems;
    const auto stored = banktool::encodeBank(*lines, &problems);
    // Reported before the result is tested, so warnings are shown even when the encode succeeds.
    report(source, problems);
    if (!stored) {
        err() << target << " は書き出していません" << Qt::endl;
        return 1;
    }
    return writeFile(target, *stored) ? 0 : 1;
}

int decode(const QString &stored, const QString &target) {
    const auto bytes = readFile(stored);
    if (!bytes) return 1;
    QString reason;
    // The form is checked first, so a readable file is refused with a hint instead of having every
    // line fail to decode.
    switch (banktool::classify(*bytes, &reason)) {
    case banktool::BankForm::Stored:
        break;
    case banktool::BankForm::Readable:
        err() << stored << ": これは読める形式の問題集です（decode には格納形式の \"data\" を指定します）" << Qt::endl;
        return 1;
    case banktool::BankForm::Neither:
        err() << stored << ": " << reason << Qt::endl;
        return 1;
    }
    QList<banktool::Problem> problems;
    const auto lines = banktool::decodeBank(*bytes, &problems);
    if (!lines) {
        report(stored, problems);
        err() << target << " は書き出していません" << Qt::endl;
        return 1;
    }
    QByteArray text;
    // Every line ends in LF, including the last. splitLines drops a final line end, so reading
    // this file back gives the same lines with no empty one added.
    for (const QString &line : *lines) text.append(line.toUtf8()).append('\n');
    if (!writeFile(target, text)) return 1;
    // Runs after the readable file is written and only warns: decode still returns 0 when the
    // stored bytes differ from what encode would write.
    if (const qsizetype line = banktool::firstNonCanonicalLine(*bytes, *lines))
        err() << stored << ':' << line
              << ": 注意：この行から先は encode が書く標準の形（2バイト文字は符号付きの数、数の区切りは空白1つ、行末は "
                 "CR LF）と"
                 "書き方が違います。文字は同じですが、encode し直したファイルは元のファイルとバイト単位では一致しません"
              << Qt::endl;
    return 0;
}

int check(const QString &path) {
    const auto bytes = readFile(path);
    if (!bytes) return 1;
    QString reason;
    const banktool::BankForm form = banktool::classify(*bytes, &reason);
    QList<banktool::Problem> problems;
    qsizetype lineCount = 0;
    switch (form) {
    case banktool::BankForm::Neither:
        err() << path << ": " << reason << Qt::endl;
        return 1;
    case banktool::BankForm::Stored:
        problems = banktool::checkStored(*bytes);
        // Counts a final unterminated line: "a\nb" gives 1 + 1 = 2, and "a\nb\n" gives 2 + 0 = 2.
        lineCount = bytes->count('\n') + (bytes->endsWith('\n') ? 0 : 1);
        break;
    case banktool::BankForm::Readable: {
        const QStringList lines = readableLines(*bytes);
        problems = banktool::checkBank(lines);
        lineCount = lines.size();
        break;
    }
    }
    report(path, problems);
    if (banktool::hasErrors(problems)) return 1;
    // The question count is the line count less three, so 13 lines report 10 questions.
    out() << path << ": エラーなし（" << (form == banktool::BankForm::Stored ? "格納形式" : "読める形式") << "、"
          << lineCount - 3 << "問";
    // hasErrors was false just above, so any problems left here are all warnings.
    if (!problems.isEmpty()) out() << "、注意" << problems.size() << "件";
    out() << "）" << Qt::endl;
    return 0;
}

} // namespace

// The exit status is 0 on success, 1 when a command fails, and 2 when the usage text is printed.
int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program name. Each command must then match exactly, with the right argument
    // count; anything else falls through to the usage text.
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("encode")) return encode(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("decode")) return decode(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("check")) return check(args[1]);
    std::fputs(kUsage, stderr);
    return 2;
}
