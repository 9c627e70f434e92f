#pragma once
// FrmKigo: the legend of the one-character range symbols under the chronological graph's points.
// Its content is fixed; a click anywhere in it closes it.
#include <QWidget>

namespace core {
struct AppState;
}

namespace graphs {

class FrmKigo : public QWidget {
    Q_OBJECT
public:
    // Centred over the main-window rectangle at the shared position.
    explicit FrmKigo(const core::AppState &state);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool pressed_ = false;
};

// Opens the legend not modal. At most one exists: a second call brings it to the front where it is.
FrmKigo *showLegend(const core::AppState &state);

// Closes the open legend, if any: it goes with the graph it explains.
void closeLegend();

} // namespace graphs
