#include "graphs/frm_kigo.h"

#include "core/app_state.h"
#include "core/genre_table.h"
#include "core/window_navigation.h"
#include "platform/japanese_ui.h"
#include "platform/twips_shapes.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <array>
#include <vector>

namespace graphs {

namespace {

constexpr int kClientWidth = 6375;
constexpr int kClientHeight = 5520;
const QColor kNavy(0, 0, 128);
const QColor kPanel(192, 255, 255);

// One of the two tables: its panel, columns and rows (row 0 is the header).
struct LegendTable {
    const char *name;
    double left;
    double symbolWidth;
    double divider; // x of the column divider, where the text column starts
    double textWidth;
    double panelWidth;
    double panelHeight;
    double dividerBottom;
    double rowRight; // right end of the row dividers
    int rowDividers;
    std::vector<std::array<QString, 2>> rows;
};

constexpr double kTableTop = 600;
constexpr double kFirstRowDivider = 960;
constexpr double kRowPitch = 360;
constexpr double kFirstText = 720;
constexpr double kTextHeight = 255;

const std::array<LegendTable, 2> &legendTables() {
    static const std::array<LegendTable, 2> tables = [] {
        std::array<LegendTable, 2> made{{
            {"Genre",
             240,
             1215,
             1440,
             2055,
             3255,
             4695,
             5280,
             3480,
             12,
             {{QStringLiteral("記　号"), QStringLiteral("ジャンル")},
              // rows 1 to 10, the genres, are added from the genre table
              {QStringLiteral("＊"), QStringLiteral("全問題から出題")},
              {QStringLiteral("＋"), QStringLiteral("複数領域から出題")}}},
            {"Nenji",
             3720,
             1095,
             4800,
             1335,
             2415,
             3255,
             3840,
             6120,
             8,
             {{QStringLiteral("記　号"), QStringLiteral("年　次")},
              {QStringLiteral("２"), QStringLiteral("４２回試験")},
              {QStringLiteral("３"), QStringLiteral("４３回試験")},
              {QStringLiteral("４"), QStringLiteral("４４回試験")},
              {QStringLiteral("５"), QStringLiteral("４５回試験")},
              {QStringLiteral("６"), QStringLiteral("４６回試験")},
              {QStringLiteral("７"), QStringLiteral("４７回試験")},
              {QStringLiteral("８"), QStringLiteral("４８回試験")},
              {QStringLiteral("９"), QStringLiteral("４９回試験")}}},
        }};
        auto &rows = made[0].rows;
        const auto &genres = core::GenreTable();
        for (int g = core::kGenreCount; g >= 1; --g) {
            // The letter in its full-width form: "Ａ ／ 生".
            const QChar letter(genres[g].letter.front().unicode() - u'A' + u'Ａ');
            rows.insert(rows.begin() + 1, {letter + QStringLiteral(" ／ ") + genres[g].shortMark, genres[g].name});
        }
        return made;
    }();
    return tables;
}

QFont mincho(double points) {
    return platform::formFont(platform::kMinchoFont, points, true);
}

QPointer<FrmKigo> theLegend;

} // namespace

FrmKigo::FrmKigo(const core::AppState &state) : QWidget(nullptr) {
    setObjectName(QStringLiteral("FrmKigo"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open legend must not keep the program alive once the menu has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("グラフの説明"));
    platform::useClosingWindowKeys(*this);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    platform::setFixedClientSizeTwips(*this, kClientWidth, kClientHeight);

    const QColor text = palette().color(QPalette::Text);
    auto label = [this](const QString &name, const QRectF &box, const QString &caption, const QFont &font,
                        const QColor &colour) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(name);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFont(font);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colour);
        l->setPalette(p);
        // The whole window answers a click.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        platform::setGeometryTwips(*l, box);
    };
    auto line = [this](const QString &name, const QLineF &ends, const QColor &colour) {
        auto *l = new platform::TwipsLine(this);
        l->setObjectName(name);
        l->setPen(colour, 1);
        l->setEndsTwips(ends);
    };

    label(QStringLiteral("lblTitle"), QRectF(0, 120, 6495, 495), QStringLiteral("成績グラフに表示されている記号の意味"),
          mincho(12.75), kNavy);
    line(QStringLiteral("linTitle"), QLineF(720, 360, 5760, 360), kNavy);

    const QFont body = mincho(9.75);
    for (const LegendTable &table : legendTables()) {
        const QString name = QLatin1String(table.name);
        auto *panel = new platform::TwipsRect(this);
        panel->setObjectName(QStringLiteral("shp") + name);
        panel->setFill(kPanel);
        panel->setOutline(Qt::black);
        panel->setBoxTwips(QRectF(table.left, kTableTop, table.panelWidth, table.panelHeight));
        line(QStringLiteral("lin%1Col").arg(name), QLineF(table.divider, kTableTop, table.divider, table.dividerBottom),
             text);
        for (int i = 0; i < table.rowDividers; ++i) {
            const double y = kFirstRowDivider + kRowPitch * i;
            line(QStringLiteral("lin%1Row_%2").arg(name).arg(i), QLineF(table.left, y, table.rowRight, y), text);
        }
        for (int r = 0; r < static_cast<int>(table.rows.size()); ++r) {
            const double top = kFirstText + kRowPitch * r;
            const QColor colour = r == 0 ? kNavy : QColor(Qt::black);
            label(QStringLiteral("lbl%1Kigo_%2").arg(name).arg(r),
                  QRectF(table.left, top, table.symbolWidth, kTextHeight), table.rows[r][0], body, colour);
            label(QStringLiteral("lbl%1_%2").arg(name).arg(r), QRectF(table.divider, top, table.textWidth, kTextHeight),
                  table.rows[r][1], body, colour);
        }
    }

    core::centreSmallWindow(*this, state);
}

void FrmKigo::mousePressEvent(QMouseEvent *event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void FrmKigo::mouseReleaseEvent(QMouseEvent *event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) close();
}

FrmKigo *showLegend(const core::AppState &state) {
    if (!theLegend) theLegend = new FrmKigo(state);
    theLegend->setWindowState(theLegend->windowState() & ~Qt::WindowMinimized);
    theLegend->show();
    theLegend->raise();
    theLegend->activateWindow();
    return theLegend;
}

void closeLegend() {
    if (theLegend) theLegend->close();
}

} // namespace graphs
