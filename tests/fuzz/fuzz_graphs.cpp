// Both score graphs from any history: whatever "rireki" holds, building them never fails, every count adds
// up and every element lies where a number can say.
#include "core/app_state.h"
#include "core/history_file.h"
#include "graphs/graph_build.h"
#include "tests/fuzz/fuzz_check.h"

#include <cmath>
#include <cstdint>

namespace {

bool finite(const QRectF &r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size) {
    core::AppState state;
    core::readHistoryImage(state,
                           {true, QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))});

    const graphs::TimeGraph time = graphs::buildTimeGraph(state);
    FUZZ_CHECK(time.totalCorrect >= 0 && time.totalCorrect <= time.totalCount);
    FUZZ_CHECK(time.totalCount <= state.QuestionHistory.count());
    std::int64_t grouped = 0;
    for (int g = 1; g <= graphs::TimeGraph::kGroups; ++g) {
        FUZZ_CHECK(time.groupCorrect[g] >= 0 && time.groupCorrect[g] <= time.groupCount[g]);
        grouped += time.groupCount[g];
    }
    FUZZ_CHECK(grouped <= state.QuestionHistory.count());
    for (const QRectF &column : time.columns) FUZZ_CHECK(finite(column));
    for (const QLineF &segment : time.segments) FUZZ_CHECK(std::isfinite(segment.y1()) && std::isfinite(segment.y2()));
    FUZZ_CHECK(std::isfinite(time.mean.y1()) && std::isfinite(time.baseline));

    const graphs::GenreGraph genres = graphs::buildGenreGraph(state);
    std::int64_t answered = 0;
    for (const graphs::GenreBar &bar : genres.bars) {
        FUZZ_CHECK(bar.correct >= 0 && bar.correct <= bar.answered);
        FUZZ_CHECK(bar.percent >= 0 && bar.percent <= 100);
        FUZZ_CHECK(!bar.visible || bar.correct > 0);
        FUZZ_CHECK(finite(bar.box));
        // A bar never reaches above the plot area's top.
        FUZZ_CHECK(!bar.visible || bar.box.top() >= genres.design.border.top() - 1);
        answered += bar.answered;
    }
    FUZZ_CHECK(answered <= state.QuestionHistory.count());
    return 0;
}
