// Renders every picture of velk and patch, labelled, into one PNG so that the
// artwork can be looked over at a glance: velk-contact-sheet OUT.png [DPR]

#include "assets/art.h"
#include "assets/art_source.h"
#include "assets/patch_art.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Entry {
    QString label;
    QPixmap pixmap;
};

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: velk-contact-sheet OUT.png [DEVICE_PIXEL_RATIO]\n");
        return 2;
    }
    qreal dpr = 1.0;
    if (args.size() == 3) {
        bool ok = false;
        dpr = args.at(2).toDouble(&ok);
        if (!ok || dpr <= 0.0 || dpr > 8.0) {
            std::fprintf(stderr, "velk-contact-sheet: the device pixel ratio must be a number above 0 and at most 8\n");
            return 2;
        }
    }

    static const char *const bandNames[] = {"0-3/10", "4-5/10", "6/10", "7/10", "8/10", "9/10", "10/10"};
    std::vector<Entry> entries;
    for (const art::PictureSource &source : art::pictureSources()) {
        QString label = source.name;
        if (source.name.startsWith(QLatin1String("banner_"))) {
            const int i = source.name.mid(7).toInt();
            label += QStringLiteral("  band %1 (%2)").arg(i / 4 + 1).arg(QLatin1String(bandNames[i / 4]));
        }
        entries.push_back({label, art::picture(source.name, dpr)});
    }
    entries.push_back({QStringLiteral("patchArt::background"), patchArt::background(dpr)});

    // Flow layout in logical pixels: left to right, wrapping at the sheet width.
    const int sheetWidth = 1270, gap = 14, labelHeight = 18;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, rowHeight = 0;
    for (const Entry &e : entries) {
        const QSize s = e.pixmap.isNull() ? QSize(200, 40) : e.pixmap.deviceIndependentSize().toSize();
        if (x + s.width() + gap > sheetWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places.push_back({x, y});
        x += s.width() + gap;
        rowHeight = std::max(rowHeight, s.height() + labelHeight);
    }
    const int sheetHeight = y + rowHeight + gap;

    QImage sheet(qRound(sheetWidth * dpr), qRound(sheetHeight * dpr), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    sheet.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter p(&sheet);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(13);
    p.setFont(font);
    int failures = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry &e = entries[i];
        const Place &at = places[i];
        p.setPen(Qt::black);
        p.drawText(at.x, at.y + 13, e.label);
        if (e.pixmap.isNull()) {
            p.setPen(Qt::red);
            p.drawText(at.x, at.y + labelHeight + 20, QStringLiteral("not rendered"));
            ++failures;
            continue;
        }
        p.drawPixmap(at.x, at.y + labelHeight, e.pixmap);
    }
    p.end();
    if (!sheet.save(args.at(1), "PNG")) {
        std::fprintf(stderr, "velk-contact-sheet: cannot write %s\n", qUtf8Printable(args.at(1)));
        return 1;
    }
    if (failures) {
        std::fprintf(stderr, "velk-contact-sheet: %d picture(s) could not be rendered\n", failures);
        return 1;
    }
    return 0;
}
