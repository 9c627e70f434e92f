// Draws the figures of the bundled sample bank.
// Usage: velk-sample-figures <output folder>
//
// Every figure is drawn from fixed numbers (and a fixed random seed), so a rebuild
// gives the same pictures. The file names are the ones the sample bank refers to.

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

QFont jpFont(double px, bool bold = false) {
    QFont f;
    f.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
    f.setPixelSize(int(std::lround(px)));
    f.setBold(bold);
    return f;
}

// The w x h box of which `at` is the corner or centre that `align` names.
QRectF boxAt(QPointF at, double w, double h, Qt::Alignment align) {
    double x = at.x(), y = at.y();
    if (align & Qt::AlignHCenter)
        x -= w / 2;
    else if (align & Qt::AlignRight)
        x -= w;
    if (align & Qt::AlignVCenter)
        y -= h / 2;
    else if (align & Qt::AlignBottom)
        y -= h;
    return {x, y, w, h};
}

// Draws text so that the point `at` is the given corner/centre of its box.
void text(QPainter &p, QPointF at, const QString &s, Qt::Alignment align = Qt::AlignCenter) {
    const QRectF br = QFontMetricsF(p.font()).boundingRect(s);
    const double w = br.width() + 2, h = QFontMetricsF(p.font()).height();
    const QRectF box = boxAt(at, w, h, align);
    p.drawText(box, Qt::AlignCenter, s);
}

// Text on a white patch, for labels placed over grids.
void boxedText(QPainter &p, QPointF at, const QString &s, Qt::Alignment align = Qt::AlignCenter) {
    const QFontMetricsF fm(p.font());
    const double w = fm.horizontalAdvance(s) + 10, h = fm.height() + 4;
    const QRectF box = boxAt(at, w, h, align);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRect(box);
    p.restore();
    p.drawText(box, Qt::AlignCenter, s);
}

void arrowHead(QPainter &p, QPointF tip, QPointF from, double size = 8) {
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len < 1e-6) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip - u * size + n * size * 0.45 << tip - u * size - n * size * 0.45;
    p.save();
    p.setBrush(p.pen().color());
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
    p.restore();
}

// A two-headed dimension arrow.
void dimension(QPainter &p, QPointF a, QPointF b, double size = 7) {
    p.drawLine(a, b);
    arrowHead(p, a, b, size);
    arrowHead(p, b, a, size);
}

// A filled canvas with an antialiased painter on it; take() ends the painting and
// hands the picture over.
class Sheet {
public:
    Sheet(int w, int h, QColor bg = Qt::white) : m_img(w, h, QImage::Format_RGB32) {
        m_img.fill(bg);
        m_painter.begin(&m_img);
        m_painter.setRenderHint(QPainter::Antialiasing);
    }
    QPainter &painter() { return m_painter; }
    QImage take() {
        m_painter.end();
        return m_img;
    }

private:
    QImage m_img;
    QPainter m_painter;
};

// Draws points picked by `pick` until `n` are taken or `maxTries` picks are spent; a point
// closer than `minGap` to one already taken, or refused by `fits`, is dropped. `take` sees
// each point as it is taken, so anything it draws from the same generator keeps its turn.
void scatter(size_t n, int maxTries, double minGap, const std::function<QPointF()> &pick,
             const std::function<bool(QPointF)> &fits, const std::function<void(QPointF)> &take) {
    std::vector<QPointF> taken;
    int tries = 0;
    while (taken.size() < n && tries++ < maxTries) {
        const QPointF pt = pick();
        bool ok = !fits || fits(pt);
        for (const QPointF &q : taken)
            if (std::hypot(pt.x() - q.x(), pt.y() - q.y()) < minGap) ok = false;
        if (!ok) continue;
        taken.push_back(pt);
        take(pt);
    }
}

double gauss(double t, double mu, double sigma, double amp) {
    const double z = (t - mu) / sigma;
    return amp * std::exp(-0.5 * z * z);
}

// Gaussian with different widths on each side (T waves rise slower than they fall).
double skewGauss(double t, double mu, double sLeft, double sRight, double amp) {
    return gauss(t, mu, t < mu ? sLeft : sRight, amp);
}

// ---------------------------------------------------------------------------
// ECG paper: 1 mm = kMm px, 25 mm/s, 10 mm/mV.

constexpr double kMm = 5.0;

struct EcgPaper {
    int width;
    int height;
    double x0;       // x of t = 0
    double baseline; // y of 0 mV
    double xAt(double t) const { return x0 + t * 25.0 * kMm; }
    double yAt(double mv) const { return baseline - mv * 10.0 * kMm; }
};

void drawEcgGrid(QPainter &p, const EcgPaper &e) {
    p.fillRect(QRect(0, 0, e.width, e.height), QColor(255, 243, 243));
    for (int i = 0; i * kMm <= e.width; ++i) {
        const bool major = i % 5 == 0;
        p.setPen(QPen(major ? QColor(232, 130, 140) : QColor(250, 196, 200), major ? 1.2 : 0.6));
        p.drawLine(QPointF(i * kMm, 0), QPointF(i * kMm, e.height));
    }
    for (int i = 0; i * kMm <= e.height; ++i) {
        const bool major = i % 5 == 0;
        p.setPen(QPen(major ? QColor(232, 130, 140) : QColor(250, 196, 200), major ? 1.2 : 0.6));
        p.drawLine(QPointF(0, i * kMm), QPointF(e.width, i * kMm));
    }
}

void drawEcgTrace(QPainter &p, const EcgPaper &e, double tStart, double tEnd, const std::function<double(double)> &mv) {
    QPainterPath path;
    const double dt = 1.0 / (25.0 * kMm * 2.0); // half a pixel
    bool first = true;
    for (double t = tStart; t <= tEnd; t += dt) {
        const QPointF pt(e.xAt(t), e.yAt(mv(t)));
        if (first) {
            path.moveTo(pt);
            first = false;
        } else
            path.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 20, 30), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// 1 mV calibration pulse, 0.2 s wide, starting at t.
void drawCalibration(QPainter &p, const EcgPaper &e, double t) {
    QPolygonF pulse;
    pulse << QPointF(e.xAt(t - 0.08), e.yAt(0)) << QPointF(e.xAt(t), e.yAt(0)) << QPointF(e.xAt(t), e.yAt(1.0))
          << QPointF(e.xAt(t + 0.2), e.yAt(1.0)) << QPointF(e.xAt(t + 0.2), e.yAt(0))
          << QPointF(e.xAt(t + 0.28), e.yAt(0));
    p.setPen(QPen(QColor(20, 20, 30), 1.8, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPolyline(pulse);
}

void ecgCaption(QPainter &p, const EcgPaper &e, const QString &lead) {
    p.setPen(QColor(20, 20, 30));
    p.setFont(jpFont(20, true));
    boxedText(p, QPointF(8, 8), lead, Qt::AlignLeft | Qt::AlignTop);
    p.setFont(jpFont(14));
    boxedText(p, QPointF(e.width - 8, e.height - 8), QStringLiteral("25 mm/s　10 mm/mV"),
              Qt::AlignRight | Qt::AlignBottom);
}

// The T wave peaks kTPeak after R and is over by kTEnd: with QRS onset 0.045 s before R, QT is
// about 0.38 s, a normal QTc at the strips' RR of 0.8 s.
constexpr double kTPeak = 0.24;
constexpr double kTEnd = kTPeak + 3 * 0.032;

double tWave(double t, double r, double amp) {
    return skewGauss(t, r + kTPeak, 0.05, 0.032, amp);
}

double normalBeat(double t, double r, double pAmp = 0.15) {
    return gauss(t, r - 0.17, 0.022, pAmp)     // P
           + gauss(t, r - 0.028, 0.008, -0.12) // Q
           + gauss(t, r, 0.0105, 1.3)          // R
           + gauss(t, r + 0.028, 0.009, -0.3)  // S
           + tWave(t, r, 0.32);
}

// A lead II strip: paper, calibration pulse, the trace of `mv` (millivolts against
// seconds) and the caption; `marks` adds what one figure points out on top.
QImage ecgStrip(const EcgPaper &e, const std::function<double(double)> &mv,
                const std::function<void(QPainter &)> &marks = {}) {
    Sheet sheet(e.width, e.height);
    QPainter &p = sheet.painter();
    drawEcgGrid(p, e);
    drawCalibration(p, e, 0.16);
    drawEcgTrace(p, e, 0.44, 6.4, mv);
    if (marks) marks(p);
    ecgCaption(p, e, QStringLiteral("Ⅱ誘導"));
    return sheet.take();
}

bool saveJpeg(const QImage &img, const QString &dir, const QString &name) {
    const QString path = QDir(dir).filePath(name);
    if (!img.save(path, "JPEG", 90)) {
        QTextStream(stderr) << "velk-sample-figures: cannot write " << path << '\n';
        return false;
    }
    return true;
}

QImage ecgNormal() {
    const EcgPaper e{800, 360, 0, 200};
    const std::vector<double> rs{0.9, 1.7, 2.5, 3.3, 4.1, 4.9, 5.7};
    const auto trace = [&](double t) {
        double v = 0;
        for (double r : rs) v += normalBeat(t, r);
        return v;
    };
    return ecgStrip(e, trace, [&](QPainter &p) {
        // Name the waves on the second beat.
        const double r = 1.7;
        p.setPen(QColor(0, 60, 170));
        p.setFont(jpFont(18, true));
        text(p, QPointF(e.xAt(r - 0.17), e.yAt(0.15) - 16), QStringLiteral("P"));
        text(p, QPointF(e.xAt(r), e.yAt(1.3) - 16), QStringLiteral("QRS"));
        text(p, QPointF(e.xAt(r + kTPeak), e.yAt(0.32) - 16), QStringLiteral("T"));

        // PQ and QT intervals under the beat.
        p.setPen(QPen(QColor(0, 60, 170), 1.4));
        p.setFont(jpFont(14));
        const double yPq = e.yAt(-0.42), yQt = e.yAt(-1.12);
        const double pOn = r - 0.225, qOn = r - 0.045, tEnd = r + kTEnd;
        for (double t : {pOn, qOn, tEnd}) {
            QPen dash(QColor(0, 60, 170), 1, Qt::DashLine);
            p.save();
            p.setPen(dash);
            p.drawLine(QPointF(e.xAt(t), e.yAt(0) + 4), QPointF(e.xAt(t), yQt + 4));
            p.restore();
        }
        dimension(p, QPointF(e.xAt(pOn), yPq), QPointF(e.xAt(qOn), yPq));
        boxedText(p, QPointF(e.xAt((pOn + qOn) / 2), yPq + 6), QStringLiteral("PQ時間"),
                  Qt::AlignHCenter | Qt::AlignTop);
        dimension(p, QPointF(e.xAt(qOn), yQt), QPointF(e.xAt(tEnd), yQt));
        boxedText(p, QPointF(e.xAt((qOn + tEnd) / 2), yQt + 6), QStringLiteral("QT時間"),
                  Qt::AlignHCenter | Qt::AlignTop);

        // RR interval between the third and fourth beats.
        const double yRr = e.yAt(1.3) - 12;
        dimension(p, QPointF(e.xAt(2.5), yRr), QPointF(e.xAt(3.3), yRr));
        boxedText(p, QPointF(e.xAt(2.9), yRr - 4), QStringLiteral("RR間隔"), Qt::AlignHCenter | Qt::AlignBottom);
    });
}

QImage ecgAf() {
    const EcgPaper e{800, 320, 0, 190};
    const std::vector<double> gaps{0.62, 0.88, 0.47, 0.97, 0.55, 0.74, 0.5, 0.83, 0.66, 0.58};
    std::vector<double> rs;
    for (double r = 0.85, i = 0; r < 6.5; r += gaps[size_t(i) % gaps.size()], ++i) rs.push_back(r);
    return ecgStrip(e, [&](double t) {
        // Fibrillation waves: irregular in size and shape, about 6 to 9 per second.
        double v = 0.055 * std::sin(2 * kPi * 6.3 * t) + 0.04 * std::sin(2 * kPi * 8.7 * t + 1.0)
                   + 0.03 * std::sin(2 * kPi * 5.1 * t + 2.3);
        v *= 0.8 + 0.35 * std::sin(2 * kPi * 0.37 * t + 0.5);
        for (double r : rs) v += normalBeat(t, r, 0.0) - tWave(t, r, 0.12);
        return v;
    });
}

QImage ecgStElevation() {
    const EcgPaper e{800, 320, 0, 200};
    const std::vector<double> rs{0.95, 1.7, 2.45, 3.2, 3.95, 4.7, 5.45, 6.2};
    return ecgStrip(e, [&](double t) {
        double v = 0;
        for (double r : rs) {
            const double s = t - r;
            v += gauss(t, r - 0.17, 0.022, 0.13)    // P
                 + gauss(t, r - 0.03, 0.009, -0.22) // q
                 + gauss(t, r, 0.0105, 1.05)        // R
                 + gauss(t, r + 0.026, 0.008, -0.12);
            // Convex ST segment raised from the J point and running into the T wave.
            const double rise = 1.0 / (1.0 + std::exp(-(s - 0.035) / 0.006));
            const double fall = 1.0 / (1.0 + std::exp((s - 0.30) / 0.028));
            v += 0.38 * rise * fall + skewGauss(t, r + 0.24, 0.06, 0.04, 0.22);
        }
        return v;
    });
}

QImage ecgVf() {
    const EcgPaper e{800, 320, 0, 170};
    // Pre-integrate an oscillator whose rate and size wander irregularly.
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 1.0);
    const double dt = 0.001;
    std::vector<double> wave;
    double phase = 0, f = 5.2, a = 0.45;
    for (double t = 0; t <= 6.5; t += dt) {
        f += (5.2 - f) * 0.004 + noise(rng) * 0.09;
        f = std::clamp(f, 3.5, 7.0);
        a += (0.42 - a) * 0.002 + noise(rng) * 0.016;
        a = std::clamp(a, 0.1, 0.8);
        phase += 2 * kPi * f * dt;
        wave.push_back(a * (std::sin(phase) + 0.35 * std::sin(2.1 * phase + 0.7) + 0.15 * std::sin(3.3 * phase)));
    }
    return ecgStrip(e, [&](double t) {
        const size_t i = std::min(wave.size() - 1, size_t(std::max(0.0, t) / dt));
        return wave[i];
    });
}

QImage ecgPvc() {
    const EcgPaper e{800, 340, 0, 200};
    // Sinus rhythm every 0.8 s; the premature beat at 2.32 s is followed by a full
    // compensatory pause: the sinus beats around it are 1.6 s (two cycles) apart.
    const std::vector<double> rs{0.95, 1.75, 3.35, 4.15, 4.95, 5.75};
    const double pvc = 2.32;
    return ecgStrip(e, [&](double t) {
        double v = 0;
        for (double r : rs) v += normalBeat(t, r);
        v += gauss(t, pvc, 0.032, 1.45) + gauss(t, pvc + 0.075, 0.03, -0.55) // wide, bizarre QRS
             + skewGauss(t, pvc + 0.36, 0.07, 0.05, -0.45);                  // T opposite to QRS
        return v;
    });
}

// ---------------------------------------------------------------------------
// Plots

struct Plot {
    QRectF area;
    double x0, x1, y0, y1;
    QPointF at(double x, double y) const {
        return {area.left() + (x - x0) / (x1 - x0) * area.width(),
                area.bottom() - (y - y0) / (y1 - y0) * area.height()};
    }
};

void axes(QPainter &p, const Plot &pl) {
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(pl.area.bottomLeft(), pl.area.bottomRight() + QPointF(8, 0));
    p.drawLine(pl.area.bottomLeft(), pl.area.topLeft() - QPointF(0, 8));
    arrowHead(p, pl.area.bottomRight() + QPointF(14, 0), pl.area.bottomLeft(), 9);
    arrowHead(p, pl.area.topLeft() - QPointF(0, 14), pl.area.bottomLeft(), 9);
}

// Faint lines across the plot at x = from, from + step, ... up to the right edge.
void verticalGrid(QPainter &p, const Plot &pl, double from, double step, QColor col) {
    p.setPen(QPen(col, 1));
    for (double x = from; x <= pl.x1 + 1e-9; x += step) p.drawLine(pl.at(x, pl.y0), pl.at(x, pl.y1));
}

// A scale number under the x axis, or left of the y axis, `gap` px away.
void xLabel(QPainter &p, const Plot &pl, double x, double gap, const QString &s) {
    text(p, pl.at(x, pl.y0) + QPointF(0, gap), s, Qt::AlignHCenter | Qt::AlignTop);
}

void yLabel(QPainter &p, const Plot &pl, double y, double gap, const QString &s) {
    text(p, pl.at(pl.x0, y) - QPointF(gap, 0), s, Qt::AlignRight | Qt::AlignVCenter);
}

// y = f(x) from `from` to `to` as one unfilled line.
void drawCurve(QPainter &p, const Plot &pl, double from, double to, double step, const std::function<double(double)> &f,
               const QPen &pen) {
    QPainterPath path;
    path.moveTo(pl.at(from, f(from)));
    for (double x = from; x <= to; x += step) path.lineTo(pl.at(x, f(x)));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The names of the axes: the x name centred `xGap` px under the plot, the y name
// turned upright and centred on x = yNameX.
void axisNames(QPainter &p, const Plot &pl, double px, const QString &xName, double xGap, const QString &yName,
               double yNameX) {
    p.setPen(Qt::black);
    p.setFont(jpFont(px));
    text(p, QPointF(pl.area.center().x(), pl.area.bottom() + xGap), xName, Qt::AlignHCenter | Qt::AlignTop);
    p.save();
    p.translate(yNameX, pl.area.center().y());
    p.rotate(-90);
    text(p, QPointF(0, 0), yName);
    p.restore();
}

// A bold heading whose top centre is `at`.
void heading(QPainter &p, QPointF at, const QString &s, double px = 20) {
    p.setPen(Qt::black);
    p.setFont(jpFont(px, true));
    text(p, at, s, Qt::AlignHCenter | Qt::AlignTop);
}

QImage normalDistribution() {
    Sheet sheet(720, 500);
    QPainter &p = sheet.painter();
    const Plot pl{QRectF(40, 70, 640, 270), -4, 4, 0, 0.42};
    auto pdf = [](double z) { return std::exp(-0.5 * z * z) / std::sqrt(2 * kPi); };

    const QColor bands[3] = {QColor(70, 120, 200), QColor(140, 175, 225), QColor(200, 218, 242)};
    for (int k = 3; k >= 1; --k) {
        QPainterPath area;
        area.moveTo(pl.at(-k, 0));
        for (double z = -k; z <= k + 1e-9; z += 0.02) area.lineTo(pl.at(z, pdf(z)));
        area.lineTo(pl.at(k, 0));
        area.closeSubpath();
        p.fillPath(area, bands[k - 1]);
    }
    drawCurve(p, pl, -4, 4 + 1e-9, 0.02, pdf, QPen(QColor(10, 30, 90), 2.2));

    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(pl.at(-4, 0), pl.at(4, 0));
    p.setFont(jpFont(15));
    const QStringList names{QStringLiteral("－3SD"),  QStringLiteral("－2SD"), QStringLiteral("－1SD"),
                            QStringLiteral("平均値"), QStringLiteral("＋1SD"), QStringLiteral("＋2SD"),
                            QStringLiteral("＋3SD")};
    for (int k = -3; k <= 3; ++k) {
        p.setPen(QPen(Qt::black, 1.2));
        p.drawLine(pl.at(k, 0), pl.at(k, 0) + QPointF(0, 6));
        if (k == 0) {
            p.setPen(QPen(QColor(10, 30, 90), 1.2, Qt::DashLine));
            p.drawLine(pl.at(0, 0), pl.at(0, pdf(0)));
        }
        p.setPen(Qt::black);
        xLabel(p, pl, k, 9, names[k + 3]);
    }

    const char *pct[3] = {"68.3%", "95.5%", "99.7%"};
    p.setFont(jpFont(15, true));
    for (int k = 1; k <= 3; ++k) {
        const double y = pl.area.bottom() + 32 + 35 * k;
        p.setPen(QPen(QColor(30, 60, 140), 1.2, Qt::DotLine));
        p.drawLine(QPointF(pl.at(-k, 0).x(), pl.area.bottom() + 28), QPointF(pl.at(-k, 0).x(), y));
        p.drawLine(QPointF(pl.at(k, 0).x(), pl.area.bottom() + 28), QPointF(pl.at(k, 0).x(), y));
        p.setPen(QPen(QColor(30, 60, 140), 1.5));
        dimension(p, QPointF(pl.at(-k, 0).x(), y), QPointF(pl.at(k, 0).x(), y));
        p.setPen(QColor(30, 60, 140));
        boxedText(p, QPointF(pl.at(0, 0).x(), y), QString::fromLatin1(pct[k - 1]));
    }

    heading(p, QPointF(360, 14), QStringLiteral("正規分布"), 22);
    p.setFont(jpFont(14));
    text(p, QPointF(680, 44), QStringLiteral("SD：標準偏差"), Qt::AlignRight | Qt::AlignTop);
    return sheet.take();
}

QImage leveyJennings() {
    Sheet sheet(760, 440);
    QPainter &p = sheet.painter();
    // Control serum, mean 100 mg/dL, SD 2 mg/dL.
    // Sixteen days: the chart ends on the day that the question asks about.
    constexpr int kDays = 16;
    const Plot pl{QRectF(90, 70, 580, 300), 0, kDays + 1, 92, 108};
    p.fillRect(pl.area, QColor(252, 252, 255));
    struct Level {
        double sd;
        QColor color;
        Qt::PenStyle style;
        QString name;
    };
    const Level levels[] = {
        {3, QColor(200, 30, 30), Qt::SolidLine, QStringLiteral("＋3SD")},
        {2, QColor(220, 130, 0), Qt::DashLine, QStringLiteral("＋2SD")},
        {0, QColor(0, 100, 0), Qt::SolidLine, QStringLiteral("平均値")},
        {-2, QColor(220, 130, 0), Qt::DashLine, QStringLiteral("－2SD")},
        {-3, QColor(200, 30, 30), Qt::SolidLine, QStringLiteral("－3SD")},
    };
    p.setFont(jpFont(14, true));
    for (const Level &l : levels) {
        const double y = pl.at(0, 100 + 2 * l.sd).y();
        p.setPen(QPen(l.color, 1.6, l.style));
        p.drawLine(QPointF(pl.area.left(), y), QPointF(pl.area.right(), y));
        p.setPen(l.color);
        text(p, QPointF(pl.area.right() + 8, y), l.name, Qt::AlignLeft | Qt::AlignVCenter);
    }
    p.setFont(jpFont(13));
    p.setPen(Qt::black);
    for (int v = 94; v <= 106; v += 2) {
        const QPointF a = pl.at(0, v);
        p.drawLine(a, a - QPointF(5, 0));
        yLabel(p, pl, v, 8, QString::number(v));
    }
    p.setPen(QPen(Qt::black, 1.4));
    p.drawRect(pl.area);
    for (int d = 1; d <= kDays; ++d) {
        const QPointF a = pl.at(d, 92);
        p.drawLine(a, a + QPointF(0, 5));
        if (d == 1 || d % 5 == 0 || d == kDays) xLabel(p, pl, d, 8, QString::number(d));
    }
    const double z[kDays] = {0.3, -0.6, 1.1, -1.2, 0.5, 0.1, -0.8, 1.4, -0.3, 0.7, -1.5, 0.4, 1.0, -0.4, 0.2, 3.4};
    QPolygonF line;
    for (int d = 1; d <= kDays; ++d) line << pl.at(d, 100 + 2 * z[d - 1]);
    p.setPen(QPen(QColor(30, 30, 120), 1.4));
    p.drawPolyline(line);
    p.setBrush(QColor(30, 30, 120));
    for (const QPointF &pt : line) p.drawEllipse(pt, 4.2, 4.2);

    axisNames(p, pl, 14, QStringLiteral("測定日"), 30, QStringLiteral("測定値（mg/dL）"), 22);
    heading(p, QPointF(380, 16), QStringLiteral("精度管理図（Levey-Jennings管理図）"));
    p.setFont(jpFont(13));
    text(p, QPointF(380, 44), QStringLiteral("管理試料：平均値 100 mg/dL、標準偏差 2 mg/dL"),
         Qt::AlignHCenter | Qt::AlignTop);
    return sheet.take();
}

QImage calibrationCurve() {
    Sheet sheet(640, 440);
    QPainter &p = sheet.painter();
    const Plot pl{QRectF(90, 60, 500, 330), 0, 600, 0, 1.0};
    auto absorb = [](double c) {
        return c <= 300 ? 0.002 * c : 0.6 + 0.002 * (c - 300) * std::exp(-(c - 300) / 260.0);
    };
    verticalGrid(p, pl, 100, 100, QColor(225, 225, 225));
    for (double a = 0.2; a <= 1.0001; a += 0.2) p.drawLine(pl.at(0, a), pl.at(600, a));
    axes(p, pl);
    p.setFont(jpFont(13));
    p.setPen(Qt::black);
    for (int c = 0; c <= 600; c += 100) xLabel(p, pl, c, 6, QString::number(c));
    for (int k = 0; k <= 5; ++k) yLabel(p, pl, 0.2 * k, 8, QString::number(0.2 * k, 'f', 1));

    // The straight line continued beyond the limit, for comparison.
    p.setPen(QPen(QColor(120, 120, 120), 1.4, Qt::DashLine));
    p.drawLine(pl.at(300, 0.6), pl.at(480, 0.96));

    drawCurve(p, pl, 0, 600, 2, absorb, QPen(QColor(0, 70, 160), 2.4));
    p.setBrush(Qt::white);
    for (int c = 0; c <= 600; c += 50) p.drawEllipse(pl.at(c, absorb(c)), 4.5, 4.5);

    p.setPen(QPen(QColor(190, 30, 30), 1.4, Qt::DotLine));
    p.drawLine(pl.at(300, 0), pl.at(300, 0.6));
    p.setPen(QPen(QColor(190, 30, 30), 1.6));
    const QPointF lim = pl.at(300, 0.6);
    p.drawLine(lim + QPointF(40, 70), lim + QPointF(6, 8));
    arrowHead(p, lim + QPointF(4, 4), lim + QPointF(40, 70), 10);
    p.setFont(jpFont(16, true));
    p.setPen(QColor(190, 30, 30));
    boxedText(p, lim + QPointF(40, 72), QStringLiteral("直線性の上限"), Qt::AlignLeft | Qt::AlignTop);

    axisNames(p, pl, 15, QStringLiteral("濃度（mg/dL）"), 30, QStringLiteral("吸光度"), 26);
    heading(p, QPointF(340, 14), QStringLiteral("検量線"));
    return sheet.take();
}

// ---------------------------------------------------------------------------
// Microscope fields

void microscopeFrame(QPainter &p, int w, int h, QPointF c, double r, const QString &caption) {
    QPainterPath outside;
    outside.addRect(0, 0, w, h);
    QPainterPath field;
    field.addEllipse(c, r, r);
    p.fillPath(outside.subtracted(field), QColor(12, 12, 14));
    // Slight darkening towards the rim of the field.
    QRadialGradient vignette(c, r);
    vignette.setColorAt(0.78, QColor(0, 0, 0, 0));
    vignette.setColorAt(1.0, QColor(0, 0, 0, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(vignette);
    p.drawEllipse(c, r, r);
    p.setPen(QColor(235, 235, 235));
    p.setFont(jpFont(15));
    text(p, QPointF(w - 10, h - 8), caption, Qt::AlignRight | Qt::AlignBottom);
}

void smearBackground(QPainter &p, QPointF c, double r, QColor base, std::mt19937 &rng) {
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawEllipse(c, r, r);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int i = 0; i < 260; ++i) {
        const QPointF pt = c + QPointF(u(rng) * r, u(rng) * r);
        QColor col = base.darker(104 + int(6 * std::abs(u(rng))));
        col.setAlpha(90);
        p.setBrush(col);
        p.drawEllipse(pt, 3 + 9 * std::abs(u(rng)), 2 + 6 * std::abs(u(rng)));
    }
}

void coccus(QPainter &p, QPointF at, double r) {
    QRadialGradient g(at - QPointF(r * 0.35, r * 0.35), r * 1.3);
    g.setColorAt(0, QColor(125, 80, 175));
    g.setColorAt(0.6, QColor(70, 25, 115));
    g.setColorAt(1, QColor(40, 10, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

// A Gram-stained smear seen through the eyepiece: the smear, what `draw` puts on it
// (clipped to the field of view, given its centre, radius and the smear's generator),
// then the dark surround and the caption.
QImage gramField(unsigned seed, QColor smear,
                 const std::function<void(QPainter &, QPointF, double, std::mt19937 &)> &draw) {
    const int w = 600, h = 450;
    Sheet sheet(w, h, Qt::black);
    QPainter &p = sheet.painter();
    const QPointF c(300, 222);
    const double fieldR = 210;
    std::mt19937 rng(seed);
    smearBackground(p, c, fieldR, smear, rng);
    p.setClipRegion(
        QRegion(QRect(int(c.x() - fieldR), int(c.y() - fieldR), int(2 * fieldR), int(2 * fieldR)), QRegion::Ellipse));
    draw(p, c, fieldR, rng);
    p.setClipping(false);
    microscopeFrame(p, w, h, c, fieldR, QStringLiteral("グラム染色　×1,000"));
    return sheet.take();
}

QImage gramPositiveCocci() {
    return gramField(11, QColor(246, 222, 230), [](QPainter &p, QPointF, double, std::mt19937 &rng) {
        std::uniform_real_distribution<double> u(0, 1);
        const double r = 6.5;
        auto cluster = [&](QPointF centre, int n, double spread) {
            scatter(
                size_t(n), 4000, 2 * r * 0.92,
                [&] {
                    const double a = u(rng) * 2 * kPi, d = std::sqrt(u(rng)) * spread;
                    return centre + QPointF(std::cos(a) * d, std::sin(a) * d);
                },
                nullptr, [&](QPointF pt) { coccus(p, pt, r); });
        };
        cluster(QPointF(210, 150), 26, 40);
        cluster(QPointF(370, 120), 14, 28);
        cluster(QPointF(330, 280), 32, 46);
        cluster(QPointF(170, 300), 12, 24);
        cluster(QPointF(440, 240), 18, 32);
        cluster(QPointF(260, 215), 6, 14);
        cluster(QPointF(410, 345), 8, 18);
        // A few singles and pairs between the clusters.
        const QPointF singles[] = {{150, 220}, {300, 90}, {460, 170}, {250, 370}, {120, 260}, {380, 200}};
        for (const QPointF &s : singles) {
            coccus(p, s, r);
            if (u(rng) < 0.6) coccus(p, s + QPointF(2 * r * 0.95, 2), r);
        }
    });
}

QImage gramNegativeRods() {
    return gramField(23, QColor(248, 232, 236), [](QPainter &p, QPointF c, double fieldR, std::mt19937 &rng) {
        std::uniform_real_distribution<double> u(0, 1);
        auto rod = [&](QPointF at, double angle, double len) {
            p.save();
            p.translate(at);
            p.rotate(angle);
            const double wd = 7.5;
            QLinearGradient g(0, -wd / 2, 0, wd / 2);
            g.setColorAt(0, QColor(235, 110, 150));
            g.setColorAt(0.5, QColor(205, 55, 105));
            g.setColorAt(1, QColor(160, 30, 75));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawRoundedRect(QRectF(-len / 2, -wd / 2, len, wd), wd / 2, wd / 2);
            p.restore();
        };
        scatter(
            70, 5000, 30,
            [&] {
                const double a = u(rng) * 2 * kPi, d = std::sqrt(u(rng)) * (fieldR - 12);
                return c + QPointF(std::cos(a) * d, std::sin(a) * d);
            },
            nullptr,
            [&](QPointF pt) {
                const double angle = u(rng) * 180, len = 20 + 9 * u(rng);
                rod(pt, angle, len);
                if (u(rng) < 0.25) { // a pair still joined end to end
                    const double rad = angle * kPi / 180;
                    rod(pt + QPointF(std::cos(rad), std::sin(rad)) * (len + 1), angle + (u(rng) - 0.5) * 16,
                        18 + 8 * u(rng));
                }
            });
    });
}

// ---------------------------------------------------------------------------
// Blood cells (1 µm ≈ 4.8 px; an erythrocyte is 7.5 µm across)

constexpr double kRbcR = 18.0;

void erythrocyte(QPainter &p, QPointF at, double r = kRbcR, double pallor = 0.45) {
    QRadialGradient g(at, r);
    g.setColorAt(0, QColor(246, 206, 206));
    g.setColorAt(pallor, QColor(240, 180, 184));
    g.setColorAt(0.85, QColor(220, 120, 132));
    g.setColorAt(1, QColor(205, 100, 115));
    p.setPen(QPen(QColor(190, 90, 105), 0.8));
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

void panelBackground(QPainter &p, const QRectF &r, std::mt19937 &rng, const std::vector<QPointF> &avoid, double avoidR,
                     double rbcR) {
    p.save();
    p.setClipRect(r);
    p.fillRect(r, QColor(250, 242, 240));
    std::uniform_real_distribution<double> u(0, 1);
    scatter(
        12, 600, 2 * rbcR + 4, [&] { return QPointF(r.left() + u(rng) * r.width(), r.top() + u(rng) * r.height()); },
        [&](QPointF pt) {
            if (std::hypot(pt.x() - r.left() - 20, pt.y() - r.top() - 20) <= rbcR + 18)
                return false; // keep the number clear
            for (const QPointF &a : avoid)
                if (std::hypot(pt.x() - a.x(), pt.y() - a.y()) < avoidR + rbcR + 4) return false;
            return true;
        },
        [&](QPointF pt) { erythrocyte(p, pt, rbcR * (0.95 + 0.1 * u(rng))); });
    p.restore();
}

// The frame round a panel and its number in a circle at the top left.
void framePanel(QPainter &p, const QRectF &r, int n) {
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    const QPointF c = r.topLeft() + QPointF(20, 20);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(c, 14, 14);
    p.setFont(jpFont(18, true));
    text(p, c, QString::number(n));
}

// Names the stain under a row of blood-smear panels; `at` is the caption's bottom right.
void smearCaption(QPainter &p, QPointF at) {
    p.setPen(QColor(60, 60, 60));
    p.setFont(jpFont(13));
    text(p, at, QStringLiteral("末梢血塗抹標本　ライト・ギムザ染色"), Qt::AlignRight | Qt::AlignBottom);
}

void cytoplasm(QPainter &p, QPointF at, double r, QColor inner, QColor edge) {
    QRadialGradient g(at, r);
    g.setColorAt(0, inner);
    g.setColorAt(0.85, inner);
    g.setColorAt(1, edge);
    p.setPen(QPen(edge.darker(115), 1));
    p.setBrush(g);
    p.drawEllipse(at, r, r);
}

void granules(QPainter &p, QPointF at, double r, int n, double size, QColor col, std::mt19937 &rng) {
    std::uniform_real_distribution<double> u(0, 1);
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    for (int i = 0; i < n; ++i) {
        const double a = u(rng) * 2 * kPi, d = std::sqrt(u(rng)) * (r - size - 1);
        p.drawEllipse(at + QPointF(std::cos(a) * d, std::sin(a) * d), size * (0.7 + 0.5 * u(rng)),
                      size * (0.7 + 0.5 * u(rng)));
    }
}

// A stained nucleus with a faint chromatin pattern.
void nucleus(QPainter &p, const QPainterPath &shape, QColor col, std::mt19937 &rng, int speckles = 60) {
    p.setPen(QPen(col.darker(130), 1));
    p.setBrush(col);
    p.drawPath(shape);
    p.save();
    p.setClipPath(shape);
    std::uniform_real_distribution<double> u(0, 1);
    const QRectF b = shape.boundingRect();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < speckles; ++i) {
        QColor c = u(rng) < 0.5 ? col.darker(135) : col.lighter(125);
        c.setAlpha(150);
        p.setBrush(c);
        p.drawEllipse(QPointF(b.left() + u(rng) * b.width(), b.top() + u(rng) * b.height()), 1.5 + 2 * u(rng),
                      1.2 + 1.5 * u(rng));
    }
    p.restore();
}

QPainterPath lobedNucleus(const std::vector<QPointF> &lobes, double rx, double ry, double strand) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const QPointF &c : lobes) path.addEllipse(c, rx, ry);
    for (size_t i = 1; i < lobes.size(); ++i) {
        QPainterPathStroker s;
        s.setWidth(strand);
        s.setCapStyle(Qt::RoundCap);
        QPainterPath line;
        line.moveTo(lobes[i - 1]);
        line.lineTo(lobes[i]);
        path.addPath(s.createStroke(line));
    }
    return path.simplified();
}

QImage leukocytes() {
    Sheet sheet(800, 560);
    QPainter &p = sheet.painter();
    std::mt19937 rng(5);
    // Cells are drawn at 1 µm ≈ 4.8 px and enlarged by S about their centres.
    const double S = 1.45, rbcR = kRbcR * S;
    struct Cell {
        QPointF at;
        std::function<void(QPointF)> draw;
    };
    // A numbered panel of red cells, kept clearR µm clear of the white cells, which are
    // then drawn enlarged about their own centres.
    auto cellPanel = [&](const QRectF &r, int n, double clearR, const std::vector<Cell> &cells) {
        std::vector<QPointF> centres;
        for (const Cell &c : cells) centres.push_back(c.at);
        panelBackground(p, r, rng, centres, clearR * S, rbcR);
        for (const Cell &c : cells) {
            p.save();
            p.translate(c.at);
            p.scale(S, S);
            p.translate(-c.at);
            c.draw(c.at);
            p.restore();
        }
        framePanel(p, r, n);
    };
    const double gap = 10, rowH = 254;
    const QRectF r1(gap, gap, 520 - 1.5 * gap, rowH);
    const QRectF r2(520 + 0.5 * gap, gap, 280 - 1.5 * gap, rowH);
    const double w3 = (800 - 4 * gap) / 3;
    const QRectF r3(gap, 2 * gap + rowH, w3, rowH);
    const QRectF r4(2 * gap + w3, 2 * gap + rowH, w3, rowH);
    const QRectF r5(3 * gap + 2 * w3, 2 * gap + rowH, w3, rowH);

    // 1: neutrophils, a band form and a segmented form.
    const auto bandForm = [&](QPointF band) {
        cytoplasm(p, band, 30, QColor(238, 212, 222), QColor(215, 180, 198));
        granules(p, band, 30, 140, 1.1, QColor(190, 130, 170, 160), rng);
        QPainterPath arc;
        arc.moveTo(band + QPointF(-12, -16));
        arc.cubicTo(band + QPointF(-26, 4), band + QPointF(-6, 26), band + QPointF(12, 14));
        arc.cubicTo(band + QPointF(20, 8), band + QPointF(18, -6), band + QPointF(10, -14));
        QPainterPathStroker s;
        s.setWidth(9.5);
        s.setCapStyle(Qt::RoundCap);
        nucleus(p, s.createStroke(arc).simplified(), QColor(95, 45, 125), rng, 40);
    };
    const auto segmented = [&](QPointF seg) {
        cytoplasm(p, seg, 31, QColor(238, 212, 222), QColor(215, 180, 198));
        granules(p, seg, 31, 150, 1.1, QColor(190, 130, 170, 160), rng);
        nucleus(
            p,
            lobedNucleus({seg + QPointF(-13, -8), seg + QPointF(1, -14), seg + QPointF(13, -1), seg + QPointF(0, 13)},
                         8.5, 7.5, 2.2),
            QColor(95, 45, 125), rng, 50);
    };
    cellPanel(r1, 1, 34, {{r1.center() + QPointF(-110, 8), bandForm}, {r1.center() + QPointF(110, 8), segmented}});

    // 2: eosinophil, two lobes and coarse orange granules.
    cellPanel(r2, 2, 34, {{r2.center() + QPointF(0, 6), [&](QPointF eo) {
                               cytoplasm(p, eo, 32, QColor(240, 200, 190), QColor(220, 160, 150));
                               // Granules fill the cytoplasm; the two lobes lie on top, with only a few granules over
                               // them.
                               std::uniform_real_distribution<double> u(0, 1);
                               auto granule = [&](QPointF g) {
                                   QRadialGradient gr(g - QPointF(0.6, 0.6), 2.6);
                                   gr.setColorAt(0, QColor(255, 170, 110));
                                   gr.setColorAt(1, QColor(225, 95, 55));
                                   p.setPen(QPen(QColor(190, 80, 40, 200), 0.5));
                                   p.setBrush(gr);
                                   p.drawEllipse(g, 2.3, 2.3);
                               };
                               std::vector<QPointF> gs;
                               for (int i = 0; i < 230; ++i) {
                                   const double a = u(rng) * 2 * kPi, d = std::sqrt(u(rng)) * 28.5;
                                   gs.push_back(eo + QPointF(std::cos(a) * d, std::sin(a) * d));
                               }
                               for (size_t i = 0; i < gs.size(); ++i)
                                   if (i % 9) granule(gs[i]);
                               nucleus(p, lobedNucleus({eo + QPointF(-13, -4), eo + QPointF(13, -4)}, 10, 12, 4),
                                       QColor(100, 50, 130), rng, 50);
                               for (size_t i = 0; i < gs.size(); i += 9) granule(gs[i]);
                           }}});

    // 3: basophil, nucleus hidden under coarse dark granules.
    cellPanel(r3, 3, 30, {{r3.center() + QPointF(0, 8), [&](QPointF ba) {
                               cytoplasm(p, ba, 28, QColor(225, 205, 230), QColor(195, 170, 205));
                               nucleus(p, lobedNucleus({ba + QPointF(-8, -4), ba + QPointF(9, 4)}, 12, 11, 8),
                                       QColor(150, 110, 170), rng, 20);
                               granules(p, ba, 28, 55, 3.2, QColor(55, 15, 75, 230), rng);
                           }}});

    // 4: monocyte, large with a folded nucleus and grey-blue vacuolated cytoplasm.
    cellPanel(r4, 4, 46, {{r4.center() + QPointF(0, 8), [&](QPointF mo) {
                               cytoplasm(p, mo, 44, QColor(200, 200, 222), QColor(170, 170, 200));
                               granules(p, mo, 44, 120, 1.0, QColor(175, 140, 175, 120), rng);
                               std::uniform_real_distribution<double> u(0, 1);
                               p.setPen(QPen(QColor(170, 170, 200), 0.8));
                               p.setBrush(QColor(238, 238, 248));
                               for (int i = 0; i < 7; ++i) {
                                   const double a = u(rng) * 2 * kPi, d = 30 + 8 * u(rng);
                                   p.drawEllipse(mo + QPointF(std::cos(a) * d, std::sin(a) * d), 2.5 + 2 * u(rng),
                                                 2.5 + 2 * u(rng));
                               }
                               QPainterPath kidney;
                               kidney.moveTo(mo + QPointF(-26, -14));
                               kidney.cubicTo(mo + QPointF(-18, -34), mo + QPointF(22, -34), mo + QPointF(28, -8));
                               kidney.cubicTo(mo + QPointF(34, 14), mo + QPointF(14, 30), mo + QPointF(-4, 24));
                               kidney.cubicTo(mo + QPointF(6, 10), mo + QPointF(-4, 0), mo + QPointF(-14, 4));
                               kidney.cubicTo(mo + QPointF(-28, 8), mo + QPointF(-32, -2), mo + QPointF(-26, -14));
                               nucleus(p, kidney, QColor(135, 95, 165), rng, 140);
                           }}});

    // 5: small lymphocyte, round dense nucleus with a thin rim of blue cytoplasm.
    cellPanel(r5, 5, 22, {{r5.center() + QPointF(0, 8), [&](QPointF ly) {
                               cytoplasm(p, ly, 21, QColor(160, 195, 235), QColor(120, 160, 215));
                               QPainterPath n;
                               n.addEllipse(ly + QPointF(2, 1), 17, 16.5);
                               nucleus(p, n, QColor(70, 35, 110), rng, 80);
                           }}});

    smearCaption(p, QPointF(792, 556));
    return sheet.take();
}

QImage rbcMorphology() {
    Sheet sheet(800, 300);
    QPainter &p = sheet.painter();
    const double gap = 8, pw = (800 - 6 * gap) / 5, ph = 300 - 2 * gap - 26;
    auto panel = [&](int i) { return QRectF(gap + i * (pw + gap), gap, pw, ph); };
    // The i-th panel's rectangle, its plasma already laid down.
    auto blankPanel = [&](int i) {
        const QRectF r = panel(i);
        p.fillRect(r, QColor(250, 244, 242));
        return r;
    };
    auto dense = [](QPainter &pp, const QPainterPath &shape, QPointF c, double r) {
        QRadialGradient g(c, r);
        g.setColorAt(0, QColor(222, 110, 125));
        g.setColorAt(1, QColor(190, 70, 90));
        pp.setPen(QPen(QColor(170, 60, 80), 0.8));
        pp.setBrush(g);
        pp.drawPath(shape);
    };

    // 1: normal discocytes with central pallor.
    {
        const QRectF r = blankPanel(0);
        const QPointF cs[] = {{50, 90}, {105, 75}, {80, 140}, {130, 150}, {45, 195}, {110, 210}};
        for (const QPointF &c : cs) erythrocyte(p, r.topLeft() + c, kRbcR * 1.15, 0.42);
    }
    // 2: spherocytes, small and dense, without pallor.
    {
        const QRectF r = blankPanel(1);
        const QPointF cs[] = {{55, 85}, {110, 90}, {75, 145}, {125, 160}, {50, 205}, {105, 215}};
        for (const QPointF &c : cs) {
            QPainterPath s;
            s.addEllipse(r.topLeft() + c, 14.5, 14.5);
            dense(p, s, r.topLeft() + c, 14.5);
        }
    }
    // 3: target cells, a dark centre inside the pale ring.
    {
        const QRectF r = blankPanel(2);
        const QPointF cs[] = {{52, 88}, {112, 80}, {82, 148}, {128, 200}, {50, 208}};
        for (const QPointF &c0 : cs) {
            const QPointF c = r.topLeft() + c0;
            const double R = kRbcR * 1.2;
            QRadialGradient g(c, R);
            g.setColorAt(0.0, QColor(212, 100, 118));
            g.setColorAt(0.28, QColor(214, 108, 124));
            g.setColorAt(0.40, QColor(248, 222, 222));
            g.setColorAt(0.62, QColor(246, 214, 216));
            g.setColorAt(0.75, QColor(215, 112, 128));
            g.setColorAt(1.0, QColor(195, 85, 102));
            p.setPen(QPen(QColor(180, 80, 95), 0.8));
            p.setBrush(g);
            p.drawEllipse(c, R, R);
        }
    }
    // 4: schistocytes, helmet, triangular and irregular fragments.
    {
        const QRectF r = blankPanel(3);
        auto at = [&](double x, double y) { return r.topLeft() + QPointF(x, y); };
        QPainterPath helmet;
        helmet.moveTo(at(30, 100));
        helmet.quadTo(at(55, 55), at(85, 90));
        helmet.lineTo(at(80, 96));
        helmet.quadTo(at(60, 86), at(38, 104));
        helmet.closeSubpath();
        dense(p, helmet, at(58, 85), 30);
        QPainterPath tri;
        tri.moveTo(at(105, 125));
        tri.quadTo(at(125, 110), at(142, 128));
        tri.lineTo(at(120, 158));
        tri.closeSubpath();
        dense(p, tri, at(122, 135), 22);
        QPainterPath frag;
        frag.moveTo(at(40, 170));
        frag.quadTo(at(62, 150), at(80, 172));
        frag.quadTo(at(70, 182), at(76, 196));
        frag.quadTo(at(52, 205), at(40, 170));
        dense(p, frag, at(60, 180), 24);
        QPainterPath small;
        small.addEllipse(at(120, 210), 9, 6.5);
        dense(p, small, at(120, 210), 9);
        QPainterPath crescent;
        crescent.moveTo(at(105, 60));
        crescent.quadTo(at(130, 40), at(148, 70));
        crescent.quadTo(at(128, 60), at(112, 72));
        crescent.closeSubpath();
        dense(p, crescent, at(128, 60), 22);
        erythrocyte(p, at(40, 235), kRbcR * 1.1);
    }
    // 5: sickle cells, elongated crescents with pointed ends.
    {
        const QRectF r = blankPanel(4);
        auto sickle = [&](QPointF c, double angle, double len) {
            p.save();
            p.translate(c);
            p.rotate(angle);
            QPainterPath s;
            s.moveTo(-len / 2, 0);
            s.cubicTo(-len / 3, -24, len / 3, -24, len / 2, 0);
            s.cubicTo(len / 4, -7, -len / 4, -7, -len / 2, 0);
            QLinearGradient g(0, -18, 0, -4);
            g.setColorAt(0, QColor(190, 70, 90));
            g.setColorAt(1, QColor(222, 110, 125));
            p.setPen(QPen(QColor(170, 60, 80), 0.8));
            p.setBrush(g);
            p.drawPath(s);
            p.restore();
        };
        sickle(r.topLeft() + QPointF(70, 80), -15, 64);
        sickle(r.topLeft() + QPointF(90, 140), 160, 58);
        sickle(r.topLeft() + QPointF(60, 200), 30, 54);
        sickle(r.topLeft() + QPointF(125, 215), -70, 50);
        erythrocyte(p, r.topLeft() + QPointF(130, 95), kRbcR * 1.1);
    }
    for (int i = 0; i < 5; ++i) framePanel(p, panel(i), i + 1);
    smearCaption(p, QPointF(792, 296));
    return sheet.take();
}

// ---------------------------------------------------------------------------
// Serum protein fractions (cellulose acetate, anode on the left)

struct Fraction {
    double pos;
    double sigma;
    double height;
};

QImage serumProtein(bool mProtein) {
    Sheet sheet(700, 470);
    QPainter &p = sheet.painter();
    const Plot pl{QRectF(60, 150, 580, 240), 0, 1, 0, 1.1};

    std::vector<Fraction> fr;
    if (!mProtein) {
        // Integrated between the troughs: Alb 66 %, α1 2.7 %, α2 7.6 %, β 8.5 %, γ 15 %.
        fr = {{0.17, 0.036, 1.0},
              {0.305, 0.020, 0.072},
              {0.415, 0.026, 0.158},
              {0.54, 0.030, 0.145},
              {0.76, 0.080, 0.108}};
    } else {
        fr = {{0.17, 0.036, 0.72},  {0.31, 0.022, 0.09}, {0.41, 0.028, 0.21},
              {0.535, 0.032, 0.15}, {0.75, 0.085, 0.06}, {0.71, 0.014, 0.98}};
    }
    auto density = [&](double x) {
        double v = 0;
        for (const Fraction &f : fr) v += gauss(x, f.pos, f.sigma, f.height);
        return v;
    };

    // The stained strip as it looks after electrophoresis.
    const QRectF strip(pl.area.left(), 62, pl.area.width(), 44);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(QColor(246, 246, 250));
    p.drawRect(strip);
    for (int i = 0; i < int(strip.width()); ++i) {
        const double x = double(i) / strip.width();
        const double d = std::min(1.0, std::pow(density(x), 0.6) * 1.05);
        QColor c(int(246 - d * 200), int(246 - d * 205), int(250 - d * 140));
        p.setPen(c);
        p.drawLine(QPointF(strip.left() + i, strip.top() + 6), QPointF(strip.left() + i, strip.bottom() - 6));
    }
    p.setPen(Qt::black);
    p.setFont(jpFont(14));
    text(p, QPointF(strip.left() - 6, strip.center().y()), QStringLiteral("(＋)"), Qt::AlignRight | Qt::AlignVCenter);
    text(p, QPointF(strip.right() + 6, strip.center().y()), QStringLiteral("(－)"), Qt::AlignLeft | Qt::AlignVCenter);

    // The densitometer tracing.
    QPainterPath curve, fill;
    fill.moveTo(pl.at(0, 0));
    for (double x = 0; x <= 1.0001; x += 0.002) {
        const QPointF pt = pl.at(x, density(x));
        if (x == 0)
            curve.moveTo(pt);
        else
            curve.lineTo(pt);
        fill.lineTo(pt);
    }
    fill.lineTo(pl.at(1, 0));
    fill.closeSubpath();
    p.fillPath(fill, QColor(215, 228, 248));
    // Fraction boundaries on the troughs, where a densitometer divides the tracing.
    p.setPen(QPen(QColor(100, 120, 160), 1, Qt::DashLine));
    for (size_t i = 0; i + 1 < 5; ++i) {
        double trough = fr[i].pos;
        for (double x = fr[i].pos; x <= fr[i + 1].pos; x += 0.001)
            if (density(x) < density(trough)) trough = x;
        p.drawLine(pl.at(trough, 0), pl.at(trough, density(trough)));
    }
    p.setPen(QPen(QColor(0, 40, 120), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    p.setPen(QPen(Qt::black, 1.4));
    p.drawLine(pl.at(0, 0), pl.at(1, 0));

    p.setFont(jpFont(17, true));
    p.setPen(Qt::black);
    const QString names[] = {QStringLiteral("Alb"), QStringLiteral("α1"), QStringLiteral("α2"), QStringLiteral("β"),
                             QStringLiteral("γ")};
    const double centres[] = {0.17, 0.31, 0.415, 0.545, 0.80};
    for (int i = 0; i < 5; ++i) xLabel(p, pl, centres[i], 8, names[i]);

    p.setFont(jpFont(14));
    text(p, QPointF(pl.area.left(), pl.area.bottom() + 40), QStringLiteral("← 陽極側"), Qt::AlignLeft | Qt::AlignTop);
    text(p, QPointF(pl.area.right(), pl.area.bottom() + 40), QStringLiteral("陰極側 →"), Qt::AlignRight | Qt::AlignTop);
    heading(p, QPointF(350, 14), QStringLiteral("血清蛋白分画（セルロースアセテート膜電気泳動）"));
    return sheet.take();
}

QImage rbcHistogram() {
    Sheet sheet(700, 460);
    QPainter &p = sheet.painter();
    const Plot pl{QRectF(80, 70, 560, 300), 0, 250, 0, 1.1};
    // Log-normal shapes, as size distributions of red cells are skewed to the right.
    auto logNormal = [](double v, double mode, double s) {
        if (v <= 0) return 0.0;
        const double mu = std::log(mode) + s * s;
        const double z = (std::log(v) - mu) / s;
        const double peak = std::exp(-mu + s * s / 2);
        return std::exp(-0.5 * z * z) / v / peak;
    };
    verticalGrid(p, pl, 50, 50, QColor(228, 228, 228));
    axes(p, pl);
    p.setPen(Qt::black);
    p.setFont(jpFont(14));
    for (int v = 0; v <= 250; v += 50) {
        p.drawLine(pl.at(v, 0), pl.at(v, 0) + QPointF(0, 5));
        xLabel(p, pl, v, 8, QString::number(v));
    }
    for (int v = 10; v < 250; v += 10)
        if (v % 50) p.drawLine(pl.at(v, 0), pl.at(v, 0) + QPointF(0, 3));

    auto draw = [&](double mode, double s, QPen pen) {
        drawCurve(
            p, pl, 0, 250, 1, [&](double v) { return logNormal(v, mode, s); }, pen);
    };
    draw(90, 0.13, QPen(QColor(0, 70, 170), 2.6));
    draw(70, 0.17, QPen(QColor(200, 40, 40), 2.6, Qt::DashLine));
    p.setFont(jpFont(22, true));
    p.setPen(QColor(0, 70, 170));
    text(p, pl.at(90, 1.0) + QPointF(26, -14), QStringLiteral("A"));
    p.setPen(QColor(200, 40, 40));
    text(p, pl.at(70, 1.0) + QPointF(-24, -14), QStringLiteral("B"));

    axisNames(p, pl, 15, QStringLiteral("赤血球容積（fL）"), 34, QStringLiteral("相対頻度"), 34);
    heading(p, QPointF(350, 16), QStringLiteral("赤血球粒度分布"));
    return sheet.take();
}

QImage spirogram() {
    Sheet sheet(800, 460);
    QPainter &p = sheet.painter();

    // Left: slow vital capacity. Volumes in mL above an arbitrary zero, inspiration upwards.
    const Plot pl{QRectF(100, 70, 420, 320), 0, 42, 0, 4800};
    const double frc = 1700, tidal = 500, maxIn = 4500, maxEx = 600;
    auto tidalBreath = [&](double t) { return frc + tidal / 2 - tidal / 2 * std::cos(2 * kPi * t / 4.0); };
    auto ease = [](double a, double b, double s) { return a + (b - a) * (0.5 - 0.5 * std::cos(kPi * s)); };
    auto volume = [&](double t) {
        if (t < 12) return tidalBreath(t);
        if (t < 15) return ease(frc, maxIn, (t - 12) / 3);
        if (t < 21) return ease(maxIn, maxEx, (t - 15) / 6);
        if (t < 24) return ease(maxEx, frc, (t - 21) / 3);
        return tidalBreath(t - 24);
    };
    const double levels[] = {maxIn, frc + tidal, frc, maxEx};
    const QString levelNames[] = {QStringLiteral("最大吸気位"), QStringLiteral("安静吸気位"),
                                  QStringLiteral("安静呼気位"), QStringLiteral("最大呼気位")};
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
        p.drawLine(pl.at(0, levels[i]), pl.at(36, levels[i]));
        p.setPen(QColor(80, 80, 80));
        p.setFont(jpFont(12));
        yLabel(p, pl, levels[i], 6, levelNames[i]);
    }
    drawCurve(p, pl, 0, 28, 0.05, volume, QPen(QColor(0, 60, 150), 2.4));
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(pl.area.bottomLeft(), pl.area.topLeft());
    p.drawLine(pl.area.bottomLeft(), pl.at(36, 0));

    // The vital capacity, then its three parts, to the right of the tracing.
    p.setPen(QPen(QColor(180, 0, 0), 1.6));
    dimension(p, pl.at(29.5, maxIn), pl.at(29.5, maxEx));
    {
        // Written vertically, one character under the other, beside its arrow.
        const QString vc = QStringLiteral("肺活量");
        const QPointF mid = pl.at(29.5, (maxIn + maxEx) / 2) + QPointF(11, 0);
        p.setFont(jpFont(15, true));
        p.setPen(QColor(180, 0, 0));
        for (int i = 0; i < vc.size(); ++i) text(p, mid + QPointF(0, (i - 1) * 18.0), vc.mid(i, 1));
    }
    p.setFont(jpFont(15, true));
    auto part = [&](double lo, double hi, const QString &name, QColor col) {
        p.setPen(QPen(col, 1.6));
        dimension(p, pl.at(32, hi), pl.at(32, lo), hi - lo < 700 ? 5 : 7);
        p.setPen(col);
        text(p, QPointF(pl.at(32, 0).x() + 6, pl.at(0, (lo + hi) / 2).y()), name, Qt::AlignLeft | Qt::AlignVCenter);
    };
    part(frc + tidal, maxIn, QStringLiteral("予備吸気量"), QColor(0, 110, 60));
    part(frc, frc + tidal, QStringLiteral("1回換気量"), QColor(160, 60, 0));
    part(maxEx, frc, QStringLiteral("予備呼気量"), QColor(120, 0, 140));

    p.setPen(Qt::black);
    p.setFont(jpFont(14));
    text(p, QPointF(pl.at(18, 0).x(), pl.area.bottom() + 8), QStringLiteral("時間 →"), Qt::AlignHCenter | Qt::AlignTop);
    p.setFont(jpFont(13));
    text(p, QPointF(pl.area.left(), pl.area.top() - 10), QStringLiteral("↑ 吸気"), Qt::AlignHCenter | Qt::AlignBottom);
    text(p, QPointF(pl.area.left(), pl.area.bottom() + 8), QStringLiteral("↓ 呼気"), Qt::AlignHCenter | Qt::AlignTop);
    heading(p, QPointF(pl.at(18, 0).x(), 16), QStringLiteral("スパイログラム"), 18);

    // Right: forced expiration, volume expelled against time.
    const Plot fp{QRectF(585, 90, 190, 300), 0, 6, 0, 5000};
    const double fvc = 4000, tau = 1.0 / std::log(5.0); // FEV1.0 = 80 % of FVC
    auto expelled = [&](double t) { return fvc * (1 - std::exp(-t / tau)); };
    verticalGrid(p, fp, 1, 1, QColor(225, 225, 225));
    axes(p, fp);
    p.setFont(jpFont(12));
    p.setPen(Qt::black);
    for (int s = 0; s <= 6; ++s) xLabel(p, fp, s, 5, QString::number(s));
    for (int v = 0; v <= 4000; v += 1000) yLabel(p, fp, v, 5, QString::number(v));
    drawCurve(p, fp, 0, 6, 0.02, expelled, QPen(QColor(0, 60, 150), 2.4));
    const double fev1 = expelled(1.0);
    p.setPen(QPen(QColor(180, 0, 0), 1.3, Qt::DashLine));
    p.drawLine(fp.at(1, 0), fp.at(1, fev1));
    p.drawLine(fp.at(0, fev1), fp.at(1, fev1));
    p.setPen(QPen(QColor(0, 110, 60), 1.3, Qt::DashLine));
    p.drawLine(fp.at(0, fvc), fp.at(6, fvc));
    p.setFont(jpFont(14, true));
    p.setPen(QColor(180, 0, 0));
    boxedText(p, fp.at(1, fev1) + QPointF(10, 12), QStringLiteral("1秒量（FEV1.0）"), Qt::AlignLeft | Qt::AlignTop);
    p.setPen(QColor(0, 110, 60));
    boxedText(p, fp.at(3, fvc) + QPointF(0, -4), QStringLiteral("努力肺活量（FVC）"),
              Qt::AlignHCenter | Qt::AlignBottom);
    p.setPen(Qt::black);
    p.setFont(jpFont(12));
    boxedText(p, fp.at(6, 800), QStringLiteral("1秒率 ＝ FEV1.0／FVC × 100"), Qt::AlignRight | Qt::AlignVCenter);
    p.setFont(jpFont(13));
    text(p, QPointF(fp.area.center().x(), fp.area.bottom() + 24), QStringLiteral("時間（秒）"),
         Qt::AlignHCenter | Qt::AlignTop);
    text(p, QPointF(fp.area.left(), fp.area.top() - 20), QStringLiteral("呼出量（mL）"),
         Qt::AlignHCenter | Qt::AlignBottom);
    heading(p, QPointF(fp.area.center().x(), 16), QStringLiteral("努力呼気曲線"), 18);
    return sheet.take();
}

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: velk-sample-figures <output folder>\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        QTextStream(stderr) << "velk-sample-figures: cannot create " << dir << '\n';
        return 1;
    }
    struct Figure {
        const char *name;
        std::function<QImage()> draw;
    };
    const Figure figures[] = {
        {"ecg_normal.jpg", ecgNormal},
        {"ecg_af.jpg", ecgAf},
        {"ecg_st_elevation.jpg", ecgStElevation},
        {"ecg_vf.jpg", ecgVf},
        {"ecg_pvc.jpg", ecgPvc},
        {"normal_distribution.jpg", normalDistribution},
        {"levey_jennings.jpg", leveyJennings},
        {"calibration_curve.jpg", calibrationCurve},
        {"gram_positive_cocci.jpg", gramPositiveCocci},
        {"gram_negative_rods.jpg", gramNegativeRods},
        {"leukocytes.jpg", leukocytes},
        {"rbc_morphology.jpg", rbcMorphology},
        {"serum_protein_normal.jpg", [] { return serumProtein(false); }},
        {"serum_protein_m.jpg", [] { return serumProtein(true); }},
        {"rbc_histogram.jpg", rbcHistogram},
        {"spirogram.jpg", spirogram},
    };
    bool ok = true;
    for (const Figure &f : figures) ok = saveJpeg(f.draw(), dir, QString::fromLatin1(f.name)) && ok;
    return ok ? 0 : 1;
}
