// velk-bank: encode, decode and check question banks.
#include "tools/bank_source.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

QTextStream &err() {
    static QTextStream stream(stderr);
    return stream;
}

const char *const kUsage =
    "使い方:\n"
    "  velk-bank encode <読める形式.txt> <data>   UTF-8 の問題集を格納形式 \"data\" にする\n"
    "  velk-bank decode <data> <読める形式.txt>   格納形式を UTF-8 の問題集に戻す\n"
    "  velk-bank check <読める形式.txt>           問題点を行番号つきですべて表示する\n";

std::optional<QByteArray> readFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err() << path << ": 開けません: " << file.errorString() << Qt::endl;
        return std::nullopt;
    }
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err() << path << ": 書き込めません: " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

std::optional<QStringList> readSource(const QString &path) {
    const auto bytes = readFile(path);
    if (!bytes) return std::nullopt;
    QString text = QString::fromUtf8(*bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    if (text.contains(QChar::ReplacementCharacter)) {
        err() << path << ": UTF-8 として読めない箇所があります" << Qt::endl;
        return std::nullopt;
    }
    return banktool::splitLines(text);
}

void report(const QString &path, const banktool::Problem &problem) {
    err() << path << ':' << problem.line << ": " << problem.message << Qt::endl;
}

int encode(const QString &source, const QString &target) {
    const auto lines = readSource(source);
    if (!lines) return 1;
    banktool::Problem problem;
    const auto stored = banktool::encodeBank(*lines, &problem);
    if (!stored) {
        report(source, problem);
        return 1;
    }
    return writeFile(target, *stored) ? 0 : 1;
}

int decode(const QString &stored, const QString &target) {
    const auto bytes = readFile(stored);
    if (!bytes) return 1;
    banktool::Problem problem;
    const auto lines = banktool::decodeBank(*bytes, &problem);
    if (!lines) {
        report(stored, problem);
        return 1;
    }
    QByteArray text;
    for (const QString &line : *lines) text.append(line.toUtf8()).append('\n');
    return writeFile(target, text) ? 0 : 1;
}

int check(const QString &source) {
    const auto lines = readSource(source);
    if (!lines) return 1;
    const auto problems = banktool::checkBank(*lines);
    for (const auto &problem : problems) report(source, problem);
    if (!problems.isEmpty()) {
        err() << problems.size() << " 件の問題があります" << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << source << ": 問題なし（" << lines->size() - 3 << " 問）" << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("encode")) return encode(args[1], args[2]);
    if (args.size() == 3 && args[0] == QLatin1String("decode")) return decode(args[1], args[2]);
    if (args.size() == 2 && args[0] == QLatin1String("check")) return check(args[1]);
    std::fputs(kUsage, stderr);
    return 2;
}
