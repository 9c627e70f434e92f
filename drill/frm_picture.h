#pragma once
// The figure viewer: one window, reused for every figure request.
#include <QWidget>

namespace core { struct AppState; }

namespace drill {

class FrmPicture;

// Shows PictureFolder + PictureFileName with the caption PictureCaption, opening the one viewer window
// or activating (and so reloading) the open one.
void showFigureViewer(core::AppState &state);

// The open viewer, or nullptr.
FrmPicture *openFigureViewer();

} // namespace drill
