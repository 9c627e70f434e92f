#pragma once
// What the two graph windows share: the frame, the percentage scale, the three buttons, and going back to
// the menu. Each graph adds its elements back to front; a later element is drawn over an earlier one.
#include "core/window_navigation.h"
#include "graphs/graph_build.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace core {
struct AppState;
}
namespace platform {
class TwipsLine;
class TwipsRect;
} // namespace platform

namespace graphs {

class GraphWindow : public QWidget {
    Q_OBJECT
public:
    QPushButton *cmdKigo() const { return cmdKigo_; }
    QPushButton *cmdHelp() const { return cmdHelp_; }
    QPushButton *cmdClose() const { return cmdClose_; }

protected:
    GraphWindow(core::AppState &state, QWidget *menu);

    QLabel *addPicture(const QString &name, const QRectF &box, const QPixmap &picture);
    platform::TwipsRect *addRect(const QString &name, const QRectF &box, const QColor &fill,
                                 const QColor &outline = {});
    platform::TwipsLine *addLine(const QString &name, const QLineF &ends, const QColor &colour, int widthPixels);
    // Plain text at the top of its box, on a transparent ground unless a background is given.
    QLabel *addLabel(const QString &name, const QRectF &box, const QString &text, Qt::Alignment alignment,
                     const QColor &background = {});

    void addGridLines(const Scale &scale, double left, double right);
    void addScaleLabels(const Scale &scale);
    void addButtons(const ButtonsDesign &design);

    // The system's window and text colours, which panels, grid lines and outlines use.
    QColor windowColour() const;
    QColor textColour() const;

    void closeEvent(QCloseEvent *event) override;

private:
    void cmdKigo_Click();
    void cmdHelp_Click();

    core::AppState &state_;
    QPointer<QWidget> menu_;
    QPushButton *cmdKigo_ = nullptr;
    QPushButton *cmdHelp_ = nullptr;
    QPushButton *cmdClose_ = nullptr;
};

// Object names of control arrays: "gLine_3".
QString elementName(const char *array, int index);

// Shows a graph in place of the menu (not modal) and hides the menu; the menu comes back where the graph
// is closed.
template <typename Graph> Graph *openGraphWindow(core::AppState &state, QWidget &menu) {
    auto *window = new Graph(state, &menu);
    core::showInPlaceOfMenu(*window, &menu);
    return window;
}

} // namespace graphs
