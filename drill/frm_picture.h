#pragma once
// The figure viewer: one window, reused for every figure request.
#include <QSize>
#include <QWidget>

#include <cstdint>

class QLabel;

namespace core {
struct AppState;
}

namespace Ui {
class FrmPicture;
}

namespace drill {

// The viewer's outer size is the figure plus this much, in twips.
constexpr int kViewerExtraWidthTwips = 100;
constexpr int kViewerExtraHeightTwips = 500;

// Outer size in twips of a viewer showing a figure of the given natural size in pixels.
QSize figureViewerOuterSizeTwips(QSize figurePixels);

// The local path of the requested figure, or "" when the request cannot name a figure file
// (no folder located, no file name, or a name that would leave the figure folder).
QString figurePath(const core::AppState &state);

inline const QString kInsertDiscMessage = QStringLiteral("ＣＤ－ＲＯＭを入れてください！");

class FrmPicture : public QWidget {
    Q_OBJECT
public:
    explicit FrmPicture(core::AppState &state);
    ~FrmPicture() override;

    // Loads the requested figure, takes the caption, resizes and centres the window. On failure it
    // shows the disc message and marks the window failed; the next activation then closes it.
    bool loadFigure();

    // What each activation does: close after a failed load, otherwise load the figure again.
    void formActivate();

    bool loadFailed() const { return loadFailed_ != 0; }
    QLabel *imgGazo() const;
    // The outer size of the window as the placement arithmetic counts it.
    QSize outerSizeTwips() const { return outerSizeTwips_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    core::AppState &state_;
    Ui::FrmPicture *ui;
    std::int16_t loadFailed_ = 0;
    QSize outerSizeTwips_;
    bool loading_ = false;
    bool activatedWhileLoading_ = false;
    bool pressedOnFigure_ = false;
};

// Shows PictureFolder + PictureFileName with the caption PictureCaption, opening the one viewer window
// or activating (and so reloading) the open one.
void showFigureViewer(core::AppState &state);

// The open viewer, or nullptr.
FrmPicture *openFigureViewer();

} // namespace drill
