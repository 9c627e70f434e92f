#include "graphs/graph_build.h"

#include "core/genre_table.h"
#include "platform/twips.h"

#include <algorithm>

namespace graphs {

using platform::nint;

std::uint32_t levelRgb(ScoreLevel level) {
    switch (level) {
    case ScoreLevel::AtLeast80:
        return 0x00FFFF;
    case ScoreLevel::From70:
        return 0x00FF00;
    case ScoreLevel::From60:
        return 0xFFFF00;
    case ScoreLevel::Under60:
        return 0xFF8080;
    }
    return 0x00FFFF;
}

ScoreLevel levelOfPercent(std::int64_t percent) {
    if (percent <= 59) return ScoreLevel::Under60;
    if (percent <= 69) return ScoreLevel::From60;
    if (percent <= 79) return ScoreLevel::From70;
    return ScoreLevel::AtLeast80;
}

std::int64_t roundedPercent(std::int64_t correct, std::int64_t answered) {
    if (answered <= 0) return 0;
    // floor(100·c/a + 1/2) in whole numbers, so an exact half is never lost to floating point.
    return (200 * correct + answered) / (2 * answered);
}

Scale buildScale(const QRectF &plotArea, double labelLeft, QSizeF labelSize) {
    Scale scale;
    scale.bottom = nint(plotArea.top() + plotArea.height());
    scale.step = nint(plotArea.height() / 10);

    double y = static_cast<double>(scale.bottom);
    for (double &line : scale.gridY) {
        y -= static_cast<double>(scale.step);
        line = y;
    }
    y = static_cast<double>(scale.bottom);
    for (int k = 0; k <= 10; ++k) {
        scale.rowCaptions[k] = QString::number(10 * k) + QLatin1Char('%');
        scale.rowLabels[k] = QRectF(labelLeft, y - labelSize.height() / 3, labelSize.width(), labelSize.height());
        y -= static_cast<double>(scale.step);
    }
    return scale;
}

TimeGraph buildTimeGraph(const core::AppState &state, const TimeGraphDesign &design) {
    TimeGraph graph;
    graph.design = design;
    const QRectF &b = design.border;
    graph.scale = buildScale(b, design.panel.left(), design.rowLabel);
    const auto step = static_cast<double>(graph.scale.step);

    // Each band overlaps the next by a little, so no gap shows between them.
    graph.bands[0] = QRectF(design.bandLeft, b.top(), design.bandWidth, 2 * step + 10);
    graph.bands[1] = QRectF(design.bandLeft, b.top() + 2 * step, design.bandWidth, step + 15);
    graph.bands[2] = QRectF(design.bandLeft, b.top() + 3 * step, design.bandWidth, step + 15);
    graph.bands[3] = QRectF(design.bandLeft, b.top() + 4 * step, design.bandWidth, 6 * step);

    const auto x0 = static_cast<double>(nint(b.left()));
    const auto w = static_cast<double>(nint(b.width() / TimeGraph::kGroups));
    for (int n = 0; n < TimeGraph::kGroups; ++n)
        graph.columns[TimeGraph::kGroups - 1 - n] = QRectF(x0 + n * w, design.columnTop, w, design.columnHeight);

    const auto dx = static_cast<double>(nint((design.meanRight - design.meanLeft) / TimeGraph::kSegments));
    const double foot = b.top() + b.height();
    graph.baseline = foot - 40;
    for (int n = 0; n < TimeGraph::kSegments; ++n) {
        const double x1 = design.meanLeft + n * dx + 10;
        graph.segments[TimeGraph::kSegments - 1 - n] = QLineF(x1, graph.baseline, x1 + dx - 10, graph.baseline);
    }
    graph.mean = QLineF(design.meanLeft, graph.baseline, design.meanRight, graph.baseline);

    // Groups of ten, counted back from the newest entry; at most twenty groups are read.
    std::int64_t position = 1;
    int g = 1;
    const auto records = state.QuestionHistory.records();
    for (auto e = records.rbegin(); e != records.rend(); ++e) {
        const core::HistoryRecord &record = *e;
        ++graph.totalCount;
        ++graph.groupCount[g];
        if (record.isCorrect()) {
            ++graph.totalCorrect;
            ++graph.groupCorrect[g];
        }
        if (position == 10) {
            graph.groupSymbol[g] = QString(record.RangeSymbol);
            position = 0;
            if (++g > TimeGraph::kGroups) break;
        }
        ++position;
    }

    auto heightOf = [&](std::int64_t correct, std::int64_t total) {
        return foot - static_cast<double>(correct) * b.height() / static_cast<double>(total);
    };
    if (graph.totalCorrect != 0) {
        const double y = heightOf(graph.totalCorrect, graph.totalCount) - 20;
        graph.mean.setP1(QPointF(design.meanLeft, y));
        graph.mean.setP2(QPointF(design.meanRight, y));
    }
    for (int i = 1; i <= TimeGraph::kSegments; ++i) {
        QLineF &segment = graph.segments[i - 1];
        if (graph.groupCorrect[i] != 0)
            segment.setP2(QPointF(segment.x2(), heightOf(graph.groupCorrect[i], graph.groupCount[i])));
        if (graph.groupCorrect[i + 1] != 0)
            segment.setP1(QPointF(segment.x1(), heightOf(graph.groupCorrect[i + 1], graph.groupCount[i + 1])));
        graph.columnCaptions[i - 1] = graph.groupSymbol[i];
    }
    graph.columnCaptions[TimeGraph::kGroups - 1] = graph.groupSymbol[TimeGraph::kGroups];
    return graph;
}

GenreGraph buildGenreGraph(const core::AppState &state, const GenreGraphDesign &design) {
    GenreGraph graph;
    graph.design = design;
    const QRectF &b = design.border;
    graph.scale = buildScale(b, design.panel.left(), design.rowLabel);

    auto x = static_cast<double>(nint(b.left()));
    const auto w = static_cast<double>(nint(b.width() / core::kGenreCount));
    for (int k = 0; k < core::kGenreCount; ++k) {
        graph.columns[k] = QRectF(x, design.columnTop, w, design.columnHeight);
        graph.columnCaptions[k] = core::GenreTable()[k + 1].shortMark;
        x += w;
    }

    for (const core::HistoryRecord &record : state.QuestionHistory.records()) {
        const int g = core::genreIndexOfCode(record.GenreCode);
        if (g == 0) continue;
        GenreBar &bar = graph.bars[g - 1];
        ++bar.answered;
        if (record.isCorrect()) ++bar.correct;
    }

    for (int k = 0; k < core::kGenreCount; ++k) {
        GenreBar &bar = graph.bars[k];
        const QRectF full = design.firstBar.translated(k * design.barPitch, 0);
        if (bar.answered != 0 && bar.correct != 0) {
            // The bar grows up from its foot to the height of its exact rate.
            const double r = static_cast<double>(bar.correct) / static_cast<double>(bar.answered);
            const double foot = full.top() + full.height();
            bar.box = QRectF(full.left(), foot - r * full.height(), full.width(), r * full.height());
            bar.visible = true;
        } else {
            bar.box = QRectF(full.left(), 0, full.width(), 0);
        }
        bar.percent = roundedPercent(bar.correct, bar.answered);
        bar.level = levelOfPercent(bar.percent);
    }
    return graph;
}

int genreAtPoint(const GenreGraph &graph, QPointF twips) {
    const double top = graph.design.border.top();
    for (int k = 0; k < core::kGenreCount; ++k) {
        const QRectF &column = graph.columns[static_cast<size_t>(k)];
        if (twips.x() >= column.left() && twips.x() < column.right() && twips.y() >= top && twips.y() < column.bottom())
            return k + 1;
    }
    return 0;
}

} // namespace graphs
