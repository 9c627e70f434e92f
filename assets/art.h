#pragma once

// The program's own pictures, drawn from SVG sources compiled into the
// executable. Each function renders on demand at the requested device pixel
// ratio; the result's deviceIndependentSize() is the picture's logical size.
// A QGuiApplication must exist. Bad arguments give a null pixmap and a warning.

#include "assets/picture_catalogue.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace art {

// Any picture of the catalogue by its name ("menu_title", "banner_07"); null for an unknown name.
QPixmap picture(const QString &name, qreal dpr = 1.0);

QPixmap banner(int element, qreal dpr = 1.0);  // 0..BannerCount - 1, 610 x 110
QPixmap verdictBoard(qreal dpr = 1.0);         // 103 x 103, before judging
QPixmap verdictCross(qreal dpr = 1.0);         // 103 x 103, wrong
QPixmap verdictCircle(qreal dpr = 1.0);        // 103 x 103, correct
QPixmap menuTitle(qreal dpr = 1.0);            // 522 x 522
QPixmap menuSmall(qreal dpr = 1.0);            // 160 x 150, a blank sign for the remaining count
QPixmap menuSmallStudy(qreal dpr = 1.0);       // 160 x 150, the same scene when no count is shown
QPixmap graphTimeBackground(qreal dpr = 1.0);  // 730 x 500
QPixmap graphGenreBackground(qreal dpr = 1.0); // 732 x 501

// velk's icon for its windows, the one the desktop shows for it.
QIcon windowIcon();

} // namespace art
