#include "graphs/graph_window.h"

#include "core/app_state.h"
#include "core/window_navigation.h"
#include "graphs/frm_kigo.h"
#include "help/help_window.h"
#include "platform/japanese_ui.h"
#include "platform/twips_shapes.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace graphs {

namespace {

QFont pGothic(double points) {
    return platform::formFont(platform::kPGothicFont, points);
}

} // namespace

QString elementName(const char *array, int index) {
    return QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(index);
}

GraphWindow::GraphWindow(core::AppState &state, QWidget *menu) : QWidget(nullptr), state_(state), menu_(menu) {
    setAttribute(Qt::WA_DeleteOnClose);
    core::applyFormStyle(*this);
    platform::useClosingWindowKeys(*this);
    setFont(pGothic(9));

    setWindowTitle(state_.TitleText);
    platform::setFixedClientSizeTwips(*this, core::kMainClientWidth, core::kMainClientHeight);
    core::placeMainWindow(*this, state_);
}

QColor GraphWindow::windowColour() const {
    return palette().color(QPalette::Base);
}
QColor GraphWindow::textColour() const {
    return palette().color(QPalette::Text);
}

QLabel *GraphWindow::addPicture(const QString &name, const QRectF &box, const QPixmap &picture) {
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    platform::setGeometryTwips(*label, box);
    return label;
}

platform::TwipsRect *GraphWindow::addRect(const QString &name, const QRectF &box, const QColor &fill,
                                          const QColor &outline) {
    auto *rect = new platform::TwipsRect(this);
    rect->setObjectName(name);
    rect->setFill(fill);
    rect->setOutline(outline);
    rect->setBoxTwips(box);
    return rect;
}

platform::TwipsLine *GraphWindow::addLine(const QString &name, const QLineF &ends, const QColor &colour,
                                          int widthPixels) {
    auto *line = new platform::TwipsLine(this);
    line->setObjectName(name);
    line->setPen(colour, widthPixels);
    line->setEndsTwips(ends);
    return line;
}

QLabel *GraphWindow::addLabel(const QString &name, const QRectF &box, const QString &text, Qt::Alignment alignment,
                              const QColor &background) {
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setText(text);
    if (background.isValid()) {
        QPalette ground = label->palette();
        ground.setColor(QPalette::Window, background);
        label->setPalette(ground);
        label->setAutoFillBackground(true);
    }
    platform::setGeometryTwips(*label, box);
    return label;
}

void GraphWindow::addGridLines(const Scale &scale, double left, double right) {
    for (int k = 0; k < static_cast<int>(scale.gridY.size()); ++k) {
        const double y = scale.gridY[k];
        addLine(elementName("gLine", k), QLineF(left, y, right, y), textColour(), 1);
    }
}

void GraphWindow::addScaleLabels(const Scale &scale) {
    for (int k = 0; k < static_cast<int>(scale.rowLabels.size()); ++k)
        addLabel(elementName("LblRow", k), scale.rowLabels[k], scale.rowCaptions[k], Qt::AlignRight, Qt::white);
}

void GraphWindow::addButtons(const ButtonsDesign &design) {
    auto button = [this](const char *name, const QRectF &box, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(pGothic(9.75));
        b->setAutoDefault(false);
        platform::setGeometryTwips(*b, box);
        return b;
    };
    cmdKigo_ = button("cmdKigo", design.kigo, QStringLiteral("記号の意味"));
    cmdHelp_ = button("cmdHelp", design.help, QStringLiteral("ヘルプ"));
    cmdClose_ = button("cmdClose", design.close, QStringLiteral("閉じる"));
    setTabOrder(cmdClose_, cmdHelp_);
    setTabOrder(cmdHelp_, cmdKigo_);
    cmdClose_->setFocus();

    connect(cmdKigo_, &QPushButton::clicked, this, &GraphWindow::cmdKigo_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &GraphWindow::cmdHelp_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
}

void GraphWindow::cmdKigo_Click() {
    core::storeWindowPosition(state_, *this);
    showLegend(state_);
}

void GraphWindow::cmdHelp_Click() {
    help::openHelp(this);
}

void GraphWindow::closeEvent(QCloseEvent *event) {
    closeLegend();
    core::returnToMenu(state_, *this, menu_);
    event->accept();
}

} // namespace graphs
