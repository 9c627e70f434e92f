#include "graphs/frm_graph2.h"

#include "assets/art.h"
#include "platform/twips_shapes.h"

#include <QLabel>

namespace graphs {

FrmGraph2::FrmGraph2(core::AppState &state, QWidget *menu) : GraphWindow(state, menu), graph_(buildGenreGraph(state)) {
    const GenreGraphDesign &design = graph_.design;
    setObjectName(QStringLiteral("FrmGraph2"));

    // Back to front: here the grid lies behind the bars, and the base strip covers their feet.
    addPicture(QStringLiteral("Image1"), design.picture, art::graphGenreBackground(devicePixelRatioF()));
    addRect(QStringLiteral("Shape2"), design.panel, windowColour());
    addGridLines(graph_.scale, design.gridLeft, design.gridRight);
    addScaleLabels(graph_.scale);
    QFont columnFont = font();
    columnFont.setPointSizeF(9.75);
    for (int k = 0; k < core::kGenreCount; ++k)
        addLabel(elementName("LblCol", k), graph_.columns[k], graph_.columnCaptions[k], Qt::AlignHCenter)
            ->setFont(columnFont);
    for (int k = 0; k < core::kGenreCount; ++k) {
        const GenreBar &bar = graph_.bars[k];
        const QColor colour = QColor::fromRgb(levelRgb(bar.level));
        addRect(elementName("gGraph", k), bar.box, colour, colour)->setVisible(bar.visible);
    }
    addRect(QStringLiteral("Shape3"), design.baseStrip, windowColour());
    addRect(QStringLiteral("gBorder"), design.border, QColor(), textColour());
    addButtons(design.buttons);
}

FrmGraph2 *openGraph2(core::AppState &state, QWidget &menu) {
    return openGraphWindow<FrmGraph2>(state, menu);
}

} // namespace graphs
