// Build step: rasterises every picture of velk at 1x and 2x into PNG files (and the menu's pictures at 1x into
// raw pixels): velk-art-raster OUT_DIR

#include "assets/art_source.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>

static bool isOpaque(const QImage &image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

int main(int argc, char **argv) {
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
            QImage image = art::renderSource(picture.name, picture.size, dpr).toImage();
            // An opaque picture is stored without its alpha channel, so that velk uses it as it is decoded.
            if (isOpaque(image)) image = image.convertToFormat(QImage::Format_RGB32);
            const QString path = out.filePath(QStringLiteral("%1@%2x.png").arg(picture.name).arg(dpr));
            if (image.isNull() || !image.save(path, "PNG")) {
                std::fprintf(stderr, "velk-art-raster: cannot write %s\n", qPrintable(path));
                return 1;
            }
            // The menu's pictures are shown at every start: at 1x they are also kept as raw pixels, which
            // velk shows straight from its resources without decoding them.
            if (picture.name.startsWith(QLatin1String("menu_")) && dpr == 1) {
                const QString rawPath = out.filePath(QStringLiteral("%1@1x.rgb32").arg(picture.name));
                QFile raw(rawPath);
                const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
                const auto bytes = static_cast<qint64>(rgb.sizeInBytes());
                if (rgb.bytesPerLine() != rgb.width() * 4 || !raw.open(QIODevice::WriteOnly)
                    || raw.write(reinterpret_cast<const char *>(rgb.constBits()), bytes) != bytes) {
                    std::fprintf(stderr, "velk-art-raster: cannot write %s\n", qPrintable(rawPath));
                    return 1;
                }
            }
        }
    }
    return 0;
}
