// The settings files "set1" and "set2" (the input is set1, then a NUL and set2 when there is one): what is
// saved reads back the same; a file that could not be read is not replaced, nor its partner; and nothing
// they hold reaches the history's fixed columns.
#include "core/bank_file.h"
#include "core/history_file.h"
#include "core/mod_kyotu.h"
#include "tests/fuzz/fuzz_check.h"

#include <cstdint>

namespace {

const QByteArray kHistory("45100011*1100\r\n        *  \r\n");

core::AppState load(const QString &folder) {
    core::AppState state;
    state.WorkingFolder = folder;
    FUZZ_CHECK(core::LoadFiles(state));
    return state;
}

QByteArray bank() {
    QByteArray out;
    for (const QString &line : {QStringLiteral("問題集"), QStringLiteral("2"), QStringLiteral("3"),
                                QStringLiteral("4510001|第45回|300|問①あ②い③う④え⑤お||解説||2||||||")})
        out += *core::EncodeLine(line) + "\r\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    const QByteArrayView input(data, static_cast<qsizetype>(size));
    const qsizetype split = input.indexOf('\0');
    const QByteArrayView set1 = split < 0 ? input : input.first(split);
    const QString folder = fuzz::scratchFolder();
    static const QByteArray bankImage = bank();
    fuzz::writeFile(folder + QStringLiteral("/data"), bankImage);
    fuzz::writeFile(folder + QStringLiteral("/rireki"), kHistory);
    fuzz::writeFile(folder + QStringLiteral("/set1"), set1);
    if (split >= 0) fuzz::writeFile(folder + QStringLiteral("/set2"), input.sliced(split + 1));
    const QByteArray set2Before = fuzz::readFile(folder + QStringLiteral("/set2"));

    core::AppState state = load(folder);
    FUZZ_CHECK(core::SaveAll(state).isEmpty());
    FUZZ_CHECK(fuzz::readFile(folder + QStringLiteral("/rireki")) == kHistory);
    if (state.SettingsUnreadable) {
        FUZZ_CHECK(fuzz::readFile(folder + QStringLiteral("/set1")) == set1);
        FUZZ_CHECK(fuzz::readFile(folder + QStringLiteral("/set2")) == set2Before);
    } else {
        const core::AppState again = load(folder);
        FUZZ_CHECK(!again.SettingsUnreadable);
        FUZZ_CHECK(again.Settings == state.Settings);
        FUZZ_CHECK(again.GenreSelection == state.GenreSelection);
    }

    // An answer written with whatever range symbol was stored reads back in its own columns.
    const auto &question = state.QuestionBank.question(1);
    core::HistoryRecord answer;
    answer.QuestionId = question.MONDAI_ID;
    answer.Result = core::AnswerResult::Correct;
    answer.GenreCode = question.GENRE;
    answer.RangeSymbol = core::historySymbolColumn(state.Settings[core::RangeSymbol]);
    answer.Exclusion = core::ExclusionFlag::Excluded;
    state.QuestionHistory.appendBlock(std::span(&answer, 1));
    FUZZ_CHECK(core::SaveAll(state).isEmpty());
    core::AppState after = load(folder);
    FUZZ_CHECK(after.QuestionHistory.count() == 3);
    const auto &read = after.QuestionHistory.record(3);
    FUZZ_CHECK(read.QuestionId == question.MONDAI_ID && read.Result == core::AnswerResult::Correct);
    FUZZ_CHECK(read.GenreCode == question.GENRE && read.Exclusion == core::ExclusionFlag::Excluded);
    FUZZ_CHECK(read.RangeSymbol >= QLatin1Char(' ') && read.RangeSymbol < QChar(0x7F));
    return 0;
}
