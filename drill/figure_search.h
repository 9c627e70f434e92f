#pragma once
// Finding the figure folder on drives C to Z and loading the figures of a question.
#include "core/app_state.h"

#include <QImage>
#include <QString>

namespace drill {

// The one way figures are read, thumbnail and viewer alike: turned as the file's EXIF orientation says.
// A null image when the file cannot be loaded.
QImage readPicture(const QString &localPath);

// The picture at a Windows-style path, through the drive map of the working folder; a null image when it
// cannot be loaded.
QImage loadPicture(const core::AppState &state, const QString &windowsPath);

// True when the picture at the Windows-style path can be loaded.
bool isFigureFile(const core::AppState &state, const QString &windowsPath);

// The first drive C..Z whose figure folder holds a loadable `fileName`: the letter followed by
// PictureFolderTail; "" when none does (or the name is not a plain file name).
QString figureFolder(const core::AppState &state, const QString &fileName);

// Searches the figure folder while none is known yet; true when PictureFolder is known afterwards.
bool ensurePictureFolder(core::AppState &state, const QString &fileName);

// Points the figure viewer at a question's figure, or its explanation's: the folder searched while none is
// known, the name and the caption (図, 画像解説) set. False when the question has no such figure that a
// viewer could show.
bool pointPictureAt(core::AppState &state, const core::QuestionRecord &question, bool explanation);

// True when figures are shown: the NoFigures option is off.
bool figuresWanted(const core::AppState &state);

} // namespace drill
