// Build step: rasterises every picture of velk at 1x and 2x into PNG files: velk-art-raster OUT_DIR

#include "assets/art_source.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: velk-art-raster OUT_DIR\n");
        return 2;
    }
    const QDir out(app.arguments().at(1));
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "velk-art-raster: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    for (const auto &picture : art::pictureSources()) {
        for (int dpr : {1, 2}) {
            const QPixmap pixmap = art::renderSource(picture.name, picture.size, dpr);
            const QString path = out.filePath(QStringLiteral("%1@%2x.png").arg(picture.name).arg(dpr));
            if (pixmap.isNull() || !pixmap.save(path, "PNG")) {
                std::fprintf(stderr, "velk-art-raster: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
