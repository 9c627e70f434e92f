#pragma once
// The stored files are lines ended by CR LF; LF alone is accepted too, and the last line may lack its end.
#include <QByteArrayView>
#include <QStringView>

namespace core {

// Calls fn(line) for each line of text, without its line end, until fn returns false. False then.
template <typename View, typename Fn> bool forEachLine(View text, Fn &&fn) {
    using Char = typename View::value_type;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf(Char('\n'), start);
        if (end < 0) end = text.size();
        qsizetype lineEnd = end;
        if (lineEnd > start && text.at(lineEnd - 1) == Char('\r')) --lineEnd;
        if (!fn(text.sliced(start, lineEnd - start))) return false;
        start = end + 1;
    }
    return true;
}

} // namespace core
