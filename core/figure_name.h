#pragma once
// The one test of a figure name from the bank, shared by the bank tool and the windows that load figures.
#include <QString>

namespace core {

// A figure name names a file inside the figure folder: it holds no path separator and is not "." or "..".
// Dots elsewhere ("a..b.jpg") are part of a plain name.
bool isPlainFigureName(const QString &fileName);

} // namespace core
