#include "core/figure_name.h"

namespace core {

bool isPlainFigureName(const QString &fileName) {
    return !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))
           && fileName != QLatin1String(".") && fileName != QLatin1String("..");
}

} // namespace core
