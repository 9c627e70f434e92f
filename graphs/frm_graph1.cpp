#include "graphs/frm_graph1.h"

#include "assets/art.h"
#include "platform/twips_shapes.h"

#include <QLabel>

namespace graphs {

namespace {

QColor levelColour(ScoreLevel level) {
    return QColor::fromRgb(levelRgb(level));
}

} // namespace

FrmGraph1::FrmGraph1(core::AppState &state, QWidget *menu) : GraphWindow(state, menu), graph_(buildTimeGraph(state)) {
    const TimeGraphDesign &design = graph_.design;
    setObjectName(QStringLiteral("FrmGraph1"));

    // Back to front.
    addPicture(QStringLiteral("Image1"), design.picture, art::graphTimeBackground(devicePixelRatioF()));
    addRect(QStringLiteral("Shape2"), design.panel, windowColour());
    // The green band lies under the cyan one, which overlaps it a little. The pink band reaches 5 twips
    // below the plot area; cut there, it shows no sliver under the frame when pixels are small.
    addRect(QStringLiteral("gShape2"), graph_.bands[1], levelColour(ScoreLevel::From70));
    addRect(QStringLiteral("gShape1"), graph_.bands[0], levelColour(ScoreLevel::AtLeast80));
    addRect(QStringLiteral("gShape3"), graph_.bands[2], levelColour(ScoreLevel::From60));
    addRect(QStringLiteral("gShape4"), graph_.bands[3].intersected(design.border), levelColour(ScoreLevel::Under60));
    addScaleLabels(graph_.scale);
    addGridLines(graph_.scale, design.gridLeft, design.gridRight);
    addRect(QStringLiteral("gBorder"), design.border, QColor(), textColour());
    for (int i = 0; i < TimeGraph::kSegments; ++i)
        addLine(elementName("gLineRireki", i), graph_.segments[i], textColour(), 3);
    addRect(QStringLiteral("Label1"), design.strip, QColor(192, 192, 192));
    QLabel *runs = addLabel(QStringLiteral("Label2"), design.stripCaption, QStringLiteral("回数"), Qt::AlignHCenter);
    QFont runsFont = runs->font();
    runsFont.setPointSizeF(9.75);
    runs->setFont(runsFont);
    for (int i = 0; i < TimeGraph::kGroups; ++i)
        addLabel(elementName("gLabelRireki", i), graph_.columns[i], graph_.columnCaptions[i], Qt::AlignHCenter);
    addLine(QStringLiteral("gLineHeikin"), graph_.mean, QColor(0, 0, 255), 3);
    addButtons(design.buttons);
}

FrmGraph1 *openGraph1(core::AppState &state, QWidget &menu) {
    return openGraphWindow<FrmGraph1>(state, menu);
}

} // namespace graphs
