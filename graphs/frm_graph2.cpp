#include "graphs/frm_graph2.h"

#include "assets/art.h"
#include "platform/screen_fit.h"
#include "platform/twips.h"
#include "platform/twips_shapes.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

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

    cmdStudy_ = new QPushButton(QStringLiteral("弱点を復習"), this);
    cmdStudy_->setObjectName(QStringLiteral("cmdStudy"));
    cmdStudy_->setFont(cmdKigo()->font());
    cmdStudy_->setAutoDefault(false);
    cmdStudy_->setToolTip(QStringLiteral("問題ごとの習熟度を見て、苦手な問題を探して復習します（学習状況）。"
                                         "グラフの棒をクリックすると、そのジャンルの問題を表示します"));
    cmdStudy_->setAccessibleName(QStringLiteral("弱点を復習"));
    platform::setGeometryTwips(*cmdStudy_, design.studyButton);
    setTabOrder(cmdKigo(), cmdStudy_);
    connect(cmdStudy_, &QPushButton::clicked, this, [this] { emit weakReviewRequested(); });
}

void FrmGraph2::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton) {
        const QPointF twips = event->position() / platform::fittedFactor(*this) * platform::kTwipsPerPixel;
        if (const int genre = genreAtPoint(graph_, twips); genre != 0) {
            emit studyRequested(genre);
            return;
        }
    }
    GraphWindow::mousePressEvent(event);
}

FrmGraph2 *openGraph2(core::AppState &state, QWidget &menu) {
    return openGraphWindow<FrmGraph2>(state, menu);
}

} // namespace graphs
