// Build step: draws velk's icon at each size of the desktop's icon theme from its one SVG source:
// velk-icon-raster SOURCE.svg OUT_DIR SIZE... writes OUT_DIR/SIZExSIZE/apps/<source's base name>.png, and
// beside it the same pixels raw (.argb32, premultiplied, the machine's byte order), which the program's
// windows show without decoding anything.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: velk-icon-raster SOURCE.svg OUT_DIR SIZE...\n");
        return 2;
    }
    QSvgRenderer renderer(args[0]);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "velk-icon-raster: cannot read %s\n", qPrintable(args[0]));
        return 1;
    }
    const QString baseName = QFileInfo(args[0]).completeBaseName();
    const QString name = baseName + QStringLiteral(".png");
    for (const QString &sizeText : args.mid(2)) {
        const int size = sizeText.toInt();
        const QDir folder(QStringLiteral("%1/%2x%2/apps").arg(args[1]).arg(size));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QFile raw(folder.filePath(baseName + QStringLiteral(".argb32")));
        const auto rawBytes = static_cast<qint64>(image.sizeInBytes());
        if (size <= 0 || !QDir().mkpath(folder.path()) || !image.save(folder.filePath(name), "PNG")
            || !raw.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || raw.write(reinterpret_cast<const char *>(image.constBits()), rawBytes) != rawBytes) {
            std::fprintf(stderr, "velk-icon-raster: cannot write %s at %s\n", qPrintable(name), qPrintable(sizeText));
            return 1;
        }
    }
    return 0;
}
