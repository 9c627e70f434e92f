#pragma once
// The figure viewer: one window, reused for every figure request.
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <optional>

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

// 図を問題の横に表示: the top-left corner for a viewer of outer size `viewer` beside the question window
// (outer rectangle `question`) on the usable area `available`: to its right, else to its left, where the
// screen has room; else the first place on the screen that covers none of `answers` (the choice buttons and
// 判定, in screen coordinates); nullopt where there is none.
std::optional<QPoint> viewerBesideQuestion(QSize viewer, const QRect &question, const QRect &answers,
                                           const QRect &available);

// Where the viewer's outer rectangle goes. Off (`beside` false), `centred`: over the question window, at
// every activation. On, the place the candidate gave it (`given`) while it is wholly on the screen, else
// viewerBesideQuestion, else `centred`.
QPoint viewerPlace(bool beside, QSize viewer, const QRect &question, const QRect &answers, const QRect &available,
                   QPoint centred, std::optional<QPoint> given);

// The zoom at which a figure of `figure` pixels opens on a usable area of `room` (the frame taken off):
// 1 where it fits, else the largest that shows it whole.
double openingZoom(QSize figure, QSize room);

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
    // The figure's drawn size over its natural size; the wheel, + and − change it.
    double zoom() const { return zoom_; }
    void zoomBy(double step, QPointF anchor);
    // The window whose keys the viewer passes on (choices, 解なし and Enter); nullptr: none.
    void passKeysTo(QWidget *questionWindow) { keysTo_ = questionWindow; }
    // The outer size of the window as the placement arithmetic counts it.
    QSize outerSizeTwips() const { return outerSizeTwips_; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void place();
    void showAtZoom();
    void keepPanInside();

    core::AppState &state_;
    Ui::FrmPicture *ui;
    std::int16_t loadFailed_ = 0;
    QSize outerSizeTwips_;
    bool loading_ = false;
    bool activatedWhileLoading_ = false;
    bool pressedOnFigure_ = false;
    QImage figure_;
    QString shownPath_;
    double zoom_ = 1.0;
    QPoint pan_;
    QPoint pressedAt_;
    QPoint panAtPress_;
    bool dragged_ = false;
    bool placing_ = false;
    QPointer<QWidget> keysTo_;
};

// Shows PictureFolder + PictureFileName with the caption PictureCaption, opening the one viewer window
// or activating (and so reloading) the open one. With a question window, the viewer passes it the answer
// keys and, with 図を問題の横に表示, stands beside it.
void showFigureViewer(core::AppState &state, QWidget *questionWindow = nullptr);

// The open viewer, or nullptr.
FrmPicture *openFigureViewer();

} // namespace drill
