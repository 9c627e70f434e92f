#pragma once
// The two score graphs as plain geometry: where every element of the windows goes, in twips, and what
// it shows, counted from the answer history. The windows only place and draw what these return.
#include "core/app_state.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <cstdint>

namespace graphs {

// The four score levels by correct-answer rate, shared by both graphs.
enum class ScoreLevel { AtLeast80 = 1, From70 = 2, From60 = 3, Under60 = 4 };

// 0xRRGGBB of a level: cyan, green, yellow, pink.
std::uint32_t levelRgb(ScoreLevel level);

// The level of a whole percentage (0..59 pink, 60..69 yellow, 70..79 green, 80 and above cyan).
ScoreLevel levelOfPercent(std::int64_t percent);

// correct / answered as a whole percentage, a half rounded up, computed exactly (159 of 200 is 80).
// 0 when nothing was answered.
std::int64_t roundedPercent(std::int64_t correct, std::int64_t answered);

// Buttons of both graph windows.
struct ButtonsDesign {
    QRectF kigo{6120, 7560, 1575, 495};  // cmdKigo
    QRectF help{7920, 7560, 1575, 495};  // cmdHelp
    QRectF close{9720, 7560, 1575, 495}; // cmdClose
};

// The percentage scale: grid lines and their labels, on a plot area.
struct Scale {
    std::int64_t bottom = 0;               // nint of the plot area's bottom edge
    std::int64_t step = 0;                 // nint of a tenth of its height
    std::array<double, 9> gridY{};         // gLine(k): the 10 % line (k = 0) up to the 90 % line
    std::array<QRectF, 11> rowLabels{};    // LblRow(k), 10·k percent
    std::array<QString, 11> rowCaptions{}; // "0%" .. "100%"
};

Scale buildScale(const QRectF &plotArea, double labelLeft, QSizeF labelSize);

struct TimeGraphDesign {
    QRectF picture{240, 0, 10950, 7500};   // Image1
    QRectF panel{2280, 2280, 7215, 4935};  // Shape2
    QRectF border{2880, 2400, 6135, 4455}; // gBorder, the plot area
    double bandLeft = 3000;                // gShape1..gShape4
    double bandWidth = 5895;
    double gridLeft = 2880; // gLine
    double gridRight = 9000;
    QSizeF rowLabel{495, 255};                 // LblRow
    QRectF strip{2280, 6960, 7215, 375};       // Label1
    QRectF stripCaption{2400, 7080, 495, 375}; // Label2
    double columnTop = 7080;                   // gLabelRireki
    double columnHeight = 255;
    double meanLeft = 3000; // gLineHeikin; fixes the spacing of the points
    double meanRight = 8880;
    ButtonsDesign buttons;
};

// The chronological graph of the latest twenty runs.
struct TimeGraph {
    static constexpr int kGroups = 20;
    static constexpr int kSegments = 19;

    TimeGraphDesign design;
    Scale scale;
    std::array<QRectF, 4> bands{};         // gShape1..gShape4, by level
    std::array<QRectF, kGroups> columns{}; // gLabelRireki(i)
    std::array<QString, kGroups> columnCaptions{};
    double baseline = 0;
    std::array<QLineF, kSegments> segments{}; // gLineRireki(i)
    QLineF mean;                              // gLineHeikin

    // What was counted: group 1 is the newest run, group 20 the oldest shown.
    std::array<std::int64_t, kGroups + 1> groupCount{};
    std::array<std::int64_t, kGroups + 1> groupCorrect{};
    std::array<QString, kGroups + 1> groupSymbol{};
    std::int64_t totalCount = 0;
    std::int64_t totalCorrect = 0;
};

TimeGraph buildTimeGraph(const core::AppState &state, const TimeGraphDesign &design = {});

struct GenreGraphDesign {
    QRectF picture{240, 0, 10980, 7515};  // Image1
    QRectF panel{2280, 2400, 6975, 4935}; // Shape2
    double gridLeft = 2880;               // gLine
    double gridRight = 8880;
    QSizeF rowLabel{495, 255}; // LblRow
    double columnTop = 7080;   // LblCol
    double columnHeight = 255;
    QRectF firstBar{3000, 2520, 375, 4455}; // gGraph(0); a full bar is 100 %
    double barPitch = 600;
    QRectF baseStrip{2880, 6960, 6015, 135}; // Shape3, over the bars' feet
    QRectF border{2880, 2520, 6015, 4455};   // gBorder, the plot area
    ButtonsDesign buttons;
    // "弱点を復習": in the button row, left of cmdKigo at the row's own spacing, over nothing else.
    QRectF studyButton{4320, 7560, 1575, 495};
};

struct GenreBar {
    QRectF box;           // Top and Height are not rounded
    bool visible = false; // a genre without a correct answer has no bar at all
    std::int64_t answered = 0;
    std::int64_t correct = 0;
    std::int64_t percent = 0; // the rounded percentage that picks the colour
    ScoreLevel level = ScoreLevel::AtLeast80;
};

// The correct-answer rate of each genre over the whole history.
struct GenreGraph {
    GenreGraphDesign design;
    Scale scale;
    std::array<QRectF, core::kGenreCount> columns{};         // LblCol(k), genre k + 1
    std::array<QString, core::kGenreCount> columnCaptions{}; // the genres' short marks
    std::array<GenreBar, core::kGenreCount> bars{};          // gGraph(k)
};

GenreGraph buildGenreGraph(const core::AppState &state, const GenreGraphDesign &design = {});

// The genre (1..10) whose column of the plot area, its label included, holds a point in twips; 0 for none.
int genreAtPoint(const GenreGraph &graph, QPointF twips);

} // namespace graphs
