/*
 * Shows the learning record: FrmRecord builds a chart, a notice label and three buttons, and
 * showFigures computes RecordFigures from the app state into a member whose address the chart
 * keeps, so every repaint reads the current figures. RecordChart::paintEvent splits its area into
 * three panels on the left and three on the right, each drawn by a free function that first draws
 * a framed panel through drawPanel and then fills the room it returns. Clearing the record writes
 * a backup first and stops if that fails, then clears the answer log and recomputes the figures.
 * Closing saves the window's size and hands control back to the menu.
 */
#include "record/frm_record.h"

#include "core/answer_log.h"
#include "core/backup.h"
#include "core/exam_paper.h"
#include "core/genre_table.h"
#include "core/messages.h"
#include "core/pass_prediction.h"
#include "core/window_navigation.h"
#include "help/help_window.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/window_keys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace record {
namespace {

// The key under which closeEvent saves the window's size; the constructor passes it, with
// kDefaultSize, to placeOwnWindow.
const QString kSizeKey = QStringLiteral("record.size");
const QSize kDefaultSize(980, 720);

// The score graphs' colours: their four levels of a correct rate, the panel's frame and the bars' blue.
const QColor kAtLeast80(0, 255, 255);
const QColor kFrom70(0, 255, 0);
const QColor kFrom60(255, 255, 0);
const QColor kUnder60(255, 128, 128);
const QColor kNoAnswers(225, 225, 225);
const QColor kFrame(46, 125, 50);
const QColor kPanel(255, 255, 255);
const QColor kBar(64, 128, 255);
const QColor kPassLine(220, 0, 0);

// Each threshold sits half a point below its level, so a rate that rounds to the level already
// takes its colour: 79.5 is cyan, 79.4 green, 59.4 the under-60 colour.
QColor levelColour(double percent) {
    if (percent >= 79.5) return kAtLeast80;
    if (percent >= 69.5) return kFrom70;
    if (percent >= 59.5) return kFrom60;
    return kUnder60;
}

QFont pGothic(double points, bool bold = false) {
    return platform::formFont(platform::kPGothicFont, points, bold);
}

// Month and day without padding: 3 May gives "5/3".
QString dayText(QDate day) {
    return QStringLiteral("%1/%2").arg(day.month()).arg(day.day());
}

// A step for a count axis of about five lines: 1, 2, 5, 10, 20, 50 …
int axisStep(std::int64_t most) {
    // Tries 1, 2 and 5 times each power of ten and returns the first step whose five lines reach
    // the largest count: for 12, 5 and 10 are too small and 25 is not, so the step is 5.
    for (std::int64_t decade = 1;; decade *= 10)
        for (const std::int64_t factor : {1, 2, 5})
            if (most <= 5 * factor * decade) return static_cast<int>(factor * decade);
}

// A panel of the graphs: a white ground in a rounded frame, its title at the top. Returns the room inside.
QRectF drawPanel(QPainter &painter, const QRectF &box, const QString &title) {
    // A 2-pixel pen on a box inset by 1 keeps the whole stroke inside the box.
    painter.setPen(QPen(kFrame, 2));
    painter.setBrush(kPanel);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 8, 8);
    painter.setFont(pGothic(10.5, true));
    painter.setPen(Qt::black);
    const QRectF titleBox(box.left() + 10, box.top() + 4, box.width() - 20, 22);
    painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter, title);
    // The room lies below the 28-pixel title band, 10 pixels in from each side and 8 up from the
    // bottom.
    return box.adjusted(10, 28, -10, -8);
}

// Bars of counts over a row of days, with a count axis at the left and a label under some bars.
void drawDayBars(QPainter &painter, const QRectF &room, const std::vector<std::int64_t> &counts,
                 const std::function<QString(int)> &labelOf, const std::function<QColor(int)> &colourOf,
                 bool numbersOnBars) {
    painter.setFont(pGothic(8));
    const QFontMetricsF metrics(painter.font());
    // The axis column holds four digits of the current font plus 6 pixels.
    const double axisWidth = metrics.horizontalAdvance(QStringLiteral("0000")) + 6;
    const double labelHeight = metrics.height() + 2;
    // With numbers on the bars the plot leaves a label's height above, so a bar reaching the top
    // still shows its number; without them it leaves 4 pixels. The bottom always keeps a label's
    // height for the day labels.
    const QRectF plot(room.left() + axisWidth, room.top() + (numbersOnBars ? labelHeight : 4), room.width() - axisWidth,
                      room.height() - labelHeight - (numbersOnBars ? labelHeight : 4));
    // At least 1, so all-empty days still give a scale of 0 to 5; counts must not be empty, as
    // max_element's result is dereferenced.
    const std::int64_t most = std::max<std::int64_t>(1, *std::max_element(counts.begin(), counts.end()));
    const int step = axisStep(most);
    // The axis top rounds the largest count up to a whole step: most 12 with step 5 gives 15,
    // lines at 0, 5, 10 and 15.
    const std::int64_t top = (most + step - 1) / step * step;
    for (std::int64_t v = 0; v <= top; v += step) {
        // Count 0 lands on the plot's bottom and the axis top on its top edge.
        const double y = plot.bottom() - plot.height() * static_cast<double>(v) / static_cast<double>(top);
        painter.setPen(QPen(v == 0 ? Qt::black : QColor(200, 200, 200), 1));
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(room.left(), y - labelHeight / 2, axisWidth - 4, labelHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
    }
    // Each day gets an equal slot; its bar fills the middle 70 percent, leaving 15 percent each
    // side.
    const double pitch = plot.width() / static_cast<double>(counts.size());
    for (size_t i = 0; i < counts.size(); ++i) {
        const double x = plot.left() + pitch * static_cast<double>(i);
        const double h = plot.height() * static_cast<double>(counts[i]) / static_cast<double>(top);
        if (counts[i] > 0) {
            painter.fillRect(QRectF(x + pitch * 0.15, plot.bottom() - h, pitch * 0.7, h),
                             colourOf(static_cast<int>(i)));
            if (numbersOnBars) {
                painter.setPen(Qt::black);
                painter.drawText(QRectF(x - 10, plot.bottom() - h - labelHeight, pitch + 20, labelHeight),
                                 Qt::AlignHCenter | Qt::AlignBottom, QString::number(counts[i]));
            }
        }
        const QString label = labelOf(static_cast<int>(i));
        if (!label.isEmpty()) {
            painter.setPen(Qt::black);
            const double width = metrics.horizontalAdvance(label) + 2;
            // A label that would run past the panel's right edge is moved left to end on it.
            const double left = std::min(x + pitch / 2 - width / 2, room.right() - width);
            painter.drawText(QRectF(left, plot.bottom() + 1, width, labelHeight), Qt::AlignHCenter | Qt::AlignTop,
                             label);
        }
    }
}

void drawAnswersPerDay(QPainter &painter, const QRectF &box, const RecordFigures &f) {
    QRectF room = drawPanel(painter, box, QStringLiteral("日ごとの解答数（12週間）"));
    painter.setFont(pGothic(9));
    painter.setPen(Qt::black);
    // The period's total and the streak go right-aligned on the title line, in the band drawPanel
    // leaves above the room.
    painter.drawText(QRectF(room.left(), box.top() + 4, room.width(), 22), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("12週間で %1 問　").arg(f.answersInPeriod) + streakText(f));
    std::vector<std::int64_t> counts(f.answersPerDay.begin(), f.answersPerDay.end());
    drawDayBars(
        painter, room, counts,
        [&f](int i) {
            // The last index, kDays - 1, is today; lower indices count back from it.
            const QDate day = f.today.addDays(i - kDays + 1);
            // Only every 14th day counting back from today is labelled, so today's bar always
            // carries a date.
            return (kDays - 1 - i) % 14 == 0 ? dayText(day) : QString();
        },
        [](int) { return kBar; }, false);
}

void drawWeeklyRates(QPainter &painter, const QRectF &box, const RecordFigures &f) {
    const QRectF room = drawPanel(painter, box, QStringLiteral("ジャンル別・週ごとの正答率（正解数 ÷ 解答数）"));
    painter.setFont(pGothic(8));
    const QFontMetricsF metrics(painter.font());
    // The name column fits that genre name string plus 8 pixels.
    const double nameWidth = metrics.horizontalAdvance(QStringLiteral("病理組織細胞学")) + 8;
    const double headerHeight = metrics.height() + 2;
    // kWeeks equal columns and one row per genre share the room below the header line.
    const double cellWidth = (room.width() - nameWidth) / kWeeks;
    const double cellHeight = (room.height() - headerHeight) / core::kGenreCount;
    painter.setPen(Qt::black);
    for (int w = 0; w < kWeeks; ++w)
        painter.drawText(QRectF(room.left() + nameWidth + w * cellWidth, room.top(), cellWidth, headerHeight),
                         Qt::AlignCenter, w == kWeeks - 1 ? QStringLiteral("今週") : dayText(f.weekStart(w)));
    // Genres run from 1 to kGenreCount; index 0 of the tables is never drawn.
    for (int g = 1; g <= core::kGenreCount; ++g) {
        const double y = room.top() + headerHeight + (g - 1) * cellHeight;
        painter.setPen(Qt::black);
        painter.drawText(QRectF(room.left(), y, nameWidth - 4, cellHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         core::GenreTable()[static_cast<size_t>(g)].name);
        for (int w = 0; w < kWeeks; ++w) {
            const Rate &rate = f.weeklyRates[static_cast<size_t>(g)][static_cast<size_t>(w)];
            const QRectF cell(room.left() + nameWidth + w * cellWidth + 1, y + 1, cellWidth - 2, cellHeight - 2);
            // A week without answers shows grey with a dash instead of a rate of 0.
            painter.fillRect(cell, rate.answered > 0 ? levelColour(rate.percent()) : kNoAnswers);
            painter.setPen(rate.answered > 0 ? Qt::black : QColor(150, 150, 150));
            painter.drawText(cell, Qt::AlignCenter,
                             rate.answered > 0 ? QString::number(rate.percent()) : QStringLiteral("－"));
        }
    }
}

void drawForecast(QPainter &painter, const QRectF &box, const RecordFigures &f) {
    const QRectF room = drawPanel(painter, box, QStringLiteral("これから14日間の復習"));
    std::vector<std::int64_t> counts(f.dueOnDay.begin(), f.dueOnDay.end());
    // Day 0 is today, drawn orange and labelled as today; every other day gets its date, and each
    // bar shows its count above it.
    drawDayBars(
        painter, room, counts, [&f](int i) { return i == 0 ? QStringLiteral("今日") : dayText(f.today.addDays(i)); },
        [](int i) { return i == 0 ? QColor(255, 160, 64) : kBar; }, true);
}

void drawCoverage(QPainter &painter, const QRectF &box, const RecordFigures &f) {
    const QRectF room = drawPanel(painter, box, QStringLiteral("カバー率（1回以上解いた問題の割合）"));
    painter.setFont(pGothic(8.5));
    const QFontMetricsF metrics(painter.font());
    const double nameWidth = metrics.horizontalAdvance(QStringLiteral("病理組織細胞学")) + 8;
    const double numberWidth = metrics.horizontalAdvance(QStringLiteral("100%（0000/0000）")) + 4;
    const double pitch = room.height() / core::kGenreCount;
    for (int g = 1; g <= core::kGenreCount; ++g) {
        const double y = room.top() + (g - 1) * pitch;
        const int questions = f.questions[static_cast<size_t>(g)];
        const int covered = f.covered[static_cast<size_t>(g)];
        painter.setPen(Qt::black);
        painter.drawText(QRectF(room.left(), y, nameWidth, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                         core::GenreTable()[static_cast<size_t>(g)].name);
        const QRectF bar(room.left() + nameWidth, y + pitch * 0.2, room.width() - nameWidth - numberWidth, pitch * 0.6);
        painter.fillRect(bar, kNoAnswers);
        // A genre with no questions takes a share of 0 and shows a no-questions text, so there is
        // no division by zero.
        const double share = questions > 0 ? static_cast<double>(covered) / questions : 0.0;
        // The blue part is covered over questions: 30 of 120 fills a quarter of the bar and reads
        // 25%.
        painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * share, bar.height()), kBar);
        painter.drawText(QRectF(bar.right() + 4, y, numberWidth, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                         questions > 0 ? QStringLiteral("%1%（%2/%3）")
                                             .arg(static_cast<int>(std::lround(share * 100)))
                                             .arg(covered)
                                             .arg(questions)
                                       : QStringLiteral("問題なし"));
    }
}

void drawPrediction(QPainter &painter, const QRectF &box, const RecordFigures &f) {
    const Prediction &p = f.prediction;
    const QRectF room = drawPanel(painter, box, QStringLiteral("合格予測"));
    painter.setFont(pGothic(8.5));
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height() + 2;
    const QString note = QStringLiteral("velk の問題集で解いた成績から見積もった目安です（ジャンル別の赤い線は6割）。"
                                        "本番の出来を約束するものではありません。");
    // The note takes the bottom two lines of the room; the body ends 4 pixels above it.
    const QRectF noteBox(room.left(), room.bottom() - 2 * line, room.width(), 2 * line);
    painter.setPen(QColor(80, 80, 80));
    painter.drawText(noteBox, Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, note);
    const QRectF body(room.left(), room.top(), room.width(), room.height() - 2 * line - 4);
    const double nameWidth = metrics.horizontalAdvance(QStringLiteral("病理組織細胞学")) + 8;

    // Until the prediction is shown, each genre lists how many more answers it still needs, or
    // that it has enough.
    if (!p.shown) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(body.left(), body.top(), body.width(), 2 * line), Qt::AlignLeft | Qt::TextWordWrap,
                         QStringLiteral("予測は、どのジャンルも%1問（問題が%2問より少ないジャンルはその半分）以上"
                                        "解いてから表示します。あと解く必要がある問題の数：")
                             .arg(core::kAnsweredNeededPerGenre)
                             .arg(core::kSmallGenreBelow));
        // The genre rows share the body below the two-line explanation.
        const double pitch = (body.height() - 2 * line) / core::kGenreCount;
        for (int g = 1; g <= core::kGenreCount; ++g) {
            const double y = body.top() + 2 * line + (g - 1) * pitch;
            const int needed = p.stillNeeded[static_cast<size_t>(g)];
            painter.drawText(QRectF(body.left() + 8, y, nameWidth, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                             core::GenreTable()[static_cast<size_t>(g)].name);
            painter.drawText(QRectF(body.left() + 8 + nameWidth, y, body.width() - nameWidth - 8, pitch),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             needed > 0 ? QStringLiteral("あと %1 問").arg(needed) : QStringLiteral("足りています"));
        }
        return;
    }

    // The paper of 200: the expected score, its 10th–90th percentile, the pass line.
    painter.setFont(pGothic(12, true));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(body.left(), body.top(), body.width(), line + 6), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("予測 %1点／%2点").arg(std::lround(p.expected)).arg(core::kPaperQuestionCount));
    painter.setFont(pGothic(8.5));
    // A prediction for a day other than today is named by its date and marked as the exam day.
    const QString day = p.forDay == f.today
                            ? QStringLiteral("今日")
                            : p.forDay.toString(QStringLiteral("M月d日")) + QStringLiteral("（試験日）");
    painter.drawText(QRectF(body.left(), body.top() + line + 6, body.width(), 2 * line),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                     QStringLiteral("%1の見込みです。10回に8回は %2～%3点の間。赤い線は合格基準の %4点です。")
                         .arg(day)
                         .arg(std::lround(p.low))
                         .arg(std::lround(p.high))
                         .arg(core::kPassMark));
    const QRectF scale(body.left() + 8, body.top() + 3 * line + 12, body.width() - 16, line + 2);
    // Maps a score to the scale, clamped to 0 to kPaperQuestionCount so an out-of-range score
    // stays on the bar.
    auto xOf = [&](double score) {
        return scale.left()
               + scale.width() * std::clamp(score, 0.0, double(core::kPaperQuestionCount)) / core::kPaperQuestionCount;
    };
    painter.fillRect(scale, kNoAnswers);
    // The fill reaches the expected score in the colour of its percent: on a paper of 200, an
    // expected 130 is 65 percent and takes the 60s colour.
    painter.fillRect(QRectF(scale.left(), scale.top(), xOf(p.expected) - scale.left(), scale.height()),
                     levelColour(100.0 * p.expected / core::kPaperQuestionCount));
    painter.setPen(QPen(Qt::black, 2));
    const double mid = scale.center().y();
    // A line from low to high with a tick at each end marks the range, drawn over the fill.
    painter.drawLine(QPointF(xOf(p.low), mid), QPointF(xOf(p.high), mid));
    painter.drawLine(QPointF(xOf(p.low), scale.top() + 3), QPointF(xOf(p.low), scale.bottom() - 3));
    painter.drawLine(QPointF(xOf(p.high), scale.top() + 3), QPointF(xOf(p.high), scale.bottom() - 3));
    painter.setPen(QPen(kPassLine, 2));
    // The pass line reaches 4 pixels above and below the scale so it stays visible over the fill.
    painter.drawLine(QPointF(xOf(core::kPassMark), scale.top() - 4), QPointF(xOf(core::kPassMark), scale.bottom() + 4));

    // Each genre against 60 %.
    const double top = scale.bottom() + 8;
    const double pitch = (body.bottom() - top) / core::kGenreCount;
    const double barLeft = body.left() + nameWidth;
    const double numberWidth = metrics.horizontalAdvance(QStringLiteral("100%（00問中）")) + 4;
    const double barWidth = body.width() - nameWidth - numberWidth;
    for (int g = 1; g <= core::kGenreCount; ++g) {
        const double y = top + (g - 1) * pitch;
        const double percent = p.genrePercent[static_cast<size_t>(g)];
        painter.setPen(Qt::black);
        painter.drawText(QRectF(body.left(), y, nameWidth, pitch), Qt::AlignLeft | Qt::AlignVCenter,
                         core::GenreTable()[static_cast<size_t>(g)].name);
        const QRectF bar(barLeft, y + pitch * 0.2, barWidth, pitch * 0.6);
        painter.fillRect(bar, kNoAnswers);
        // The fill is clamped to 0 to 100 percent, so the bar never draws outside its box; the
        // number beside it shows the unclamped percent rounded.
        painter.fillRect(
            QRectF(bar.left(), bar.top(), bar.width() * std::clamp(percent, 0.0, 100.0) / 100, bar.height()),
            levelColour(percent));
        painter.drawText(
            QRectF(bar.right() + 4, y, numberWidth, pitch), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("%1%（%2問中）").arg(std::lround(percent)).arg(p.paperQuestions[static_cast<size_t>(g)]));
    }
    painter.setPen(QPen(kPassLine, 2));
    // One red line at kGenreTargetShare of the bar width crosses all genre rows.
    const double x60 = barLeft + barWidth * core::kGenreTargetShare;
    painter.drawLine(QPointF(x60, top), QPointF(x60, top + core::kGenreCount * pitch));
}

} // namespace

RecordChart::RecordChart(QWidget *parent) : QWidget(parent) {
    // Layouts never shrink the chart below 720 by 520 pixels.
    setMinimumSize(720, 520);
}

// The scores of the past mock papers in percent, a point per paper, against the pass line of 60 %.
void drawMockTrend(QPainter &painter, const QRectF &box, const RecordFigures &f) {
    const QRectF room = drawPanel(painter, box, QStringLiteral("模擬試験の得点の推移（正答率）"));
    painter.setFont(pGothic(8));
    const QFontMetricsF metrics(painter.font());
    // Without any mock papers only a hint is drawn, and no axis.
    if (f.mockScores.empty()) {
        painter.setPen(QColor(80, 80, 80));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QStringLiteral("模擬試験の記録はまだありません。メニューの「模擬試験」で解くと、"
                                        "ここに得点の移り変わりを表示します。"));
        return;
    }
    const double axisWidth = metrics.horizontalAdvance(QStringLiteral("100%")) + 6;
    const double labelHeight = metrics.height() + 2;
    const QRectF plot(room.left() + axisWidth, room.top() + 4, room.width() - axisWidth - 6,
                      room.height() - labelHeight - 6);
    // 0 percent maps to the plot's bottom and 100 to its top.
    const auto yOf = [&plot](double percent) { return plot.bottom() - plot.height() * percent / 100.0; };
    for (const int v : {0, 20, 40, 60, 80, 100}) {
        painter.setPen(QPen(v == 0 ? Qt::black : QColor(200, 200, 200), 1));
        painter.drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(room.left(), yOf(v) - labelHeight / 2, axisWidth - 4, labelHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1%").arg(v));
    }
    painter.setPen(QPen(kPassLine, 2));
    // The pass line at 60 percent is drawn over the grid line at the same height.
    painter.drawLine(QPointF(plot.left(), yOf(60)), QPointF(plot.right(), yOf(60)));
    const size_t count = f.mockScores.size();
    const double pitch = plot.width() / static_cast<double>(std::max<size_t>(count, 1));
    // Each paper gets an equal slot with its point in the middle, oldest first.
    const auto xOf = [&](size_t i) { return plot.left() + pitch * (static_cast<double>(i) + 0.5); };
    painter.setPen(QPen(kBar, 2));
    // Lines join consecutive papers, so a single paper shows only its point.
    for (size_t i = 1; i < count; ++i)
        painter.drawLine(QPointF(xOf(i - 1), yOf(f.mockScores[i - 1].percent())),
                         QPointF(xOf(i), yOf(f.mockScores[i].percent())));
    // A point per paper: filled for a pass, the level colours of the score graphs; its date below every few.
    const size_t labelEvery = std::max<size_t>(
        1, static_cast<size_t>(std::ceil((metrics.horizontalAdvance(QStringLiteral("12/31")) + 6) / pitch)));
    for (size_t i = 0; i < count; ++i) {
        const MockScore &score = f.mockScores[i];
        const QPointF centre(xOf(i), yOf(score.percent()));
        painter.setPen(QPen(Qt::black, 1));
        // A failed paper is drawn in the under-60 colour whatever its percent; a passed one in the
        // colour of its level.
        painter.setBrush(score.passed ? levelColour(score.percent()) : kUnder60);
        painter.drawEllipse(centre, 4.5, 4.5);
        // Labels are counted back from the newest paper, so it always has a date: with 20-pixel
        // slots and a label needing 40, every second paper is labelled.
        if ((count - 1 - i) % labelEvery == 0) {
            painter.setPen(Qt::black);
            painter.drawText(
                QRectF(xOf(i) - pitch * labelEvery / 2, plot.bottom() + 2, pitch * labelEvery, labelHeight),
                Qt::AlignHCenter | Qt::AlignTop, dayText(score.day));
        }
    }
    painter.setBrush(Qt::NoBrush);
    // The list is not empty here; the newest paper goes on the title line as right answers over
    // the set with its pass result.
    const MockScore &last = f.mockScores.back();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(room.left(), box.top() + 4, room.width(), 22), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("最新 %1／%2（%3）")
                         .arg(last.right)
                         .arg(last.set)
                         .arg(last.passed ? QStringLiteral("合格") : QStringLiteral("不合格")));
}

void RecordChart::setFigures(const RecordFigures *figures) {
    // Only the address is kept: the figures must stay alive while the chart paints, as FrmRecord's
    // member does.
    figures_ = figures;
    update();
}

void RecordChart::paintEvent(QPaintEvent *) {
    // Nothing is drawn before figures are set.
    if (!figures_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF all = QRectF(rect()).adjusted(4, 4, -4, -4);
    const double gap = 8;
    // For a 720 by 520 chart the inner area is 712 by 512: the left column gets (712 - 8) × 0.58 ≈
    // 408 pixels and the right column the remaining ≈ 296, with three left rows of (512 - 16) / 3
    // ≈ 165 each.
    const double leftWidth = (all.width() - gap) * 0.58;
    const double rightWidth = all.width() - gap - leftWidth;
    const double rightLeft = all.left() + leftWidth + gap;
    const double rowHeight = (all.height() - 2 * gap) / 3;
    drawAnswersPerDay(painter, QRectF(all.left(), all.top(), leftWidth, rowHeight), *figures_);
    drawWeeklyRates(painter, QRectF(all.left(), all.top() + rowHeight + gap, leftWidth, rowHeight), *figures_);
    drawForecast(painter, QRectF(all.left(), all.top() + 2 * (rowHeight + gap), leftWidth, rowHeight), *figures_);
    // On the right, the prediction takes 42 percent and the mock trend 25 percent of the height
    // left after two gaps.
    const double predictionHeight = (all.height() - 2 * gap) * 0.42;
    const double mockHeight = (all.height() - 2 * gap) * 0.25;
    drawPrediction(painter, QRectF(rightLeft, all.top(), rightWidth, predictionHeight), *figures_);
    const double mockTop = all.top() + predictionHeight + gap;
    drawMockTrend(painter, QRectF(rightLeft, mockTop, rightWidth, mockHeight), *figures_);
    const double coverageTop = mockTop + mockHeight + gap;
    // Coverage takes what is left down to the bottom, the remaining 33 percent.
    drawCoverage(painter, QRectF(rightLeft, coverageTop, rightWidth, all.bottom() - coverageTop), *figures_);
}

// The form is top-level with no Qt parent; the menu is only kept to return to on close.
FrmRecord::FrmRecord(core::AppState &state, QWidget *menu) : QWidget(nullptr), state_(state), menu_(menu) {
    // The form is deleted when it closes, so openRecordWindow builds a new one for each opening.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmRecord"));
    setWindowTitle(QStringLiteral("学習記録 - ") + state_.TitleText);
    setFont(pGothic(9));
    core::applyFormStyle(*this);

    picRecord = new RecordChart(this);
    picRecord->setObjectName(QStringLiteral("picRecord"));
    picRecord->setAccessibleName(QStringLiteral("学習記録のグラフ"));
    lblNotice = new QLabel(this);
    lblNotice->setObjectName(QStringLiteral("lblNotice"));
    lblNotice->setWordWrap(true);
    lblNotice->setTextFormat(Qt::PlainText);
    // The notice can be selected with the mouse, for copying, but not edited.
    lblNotice->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto button = [this](const char *name, const QString &text, const QString &tip) {
        return core::ownWindowButton(*this, name, text, tip);
    };
    cmdClearRecord = button("cmdClearRecord", QStringLiteral("記録を消す"),
                            QStringLiteral("学習記録のもとになる解答ログを消して、最初からにします"));
    cmdHelp = button("cmdHelp", QStringLiteral("ヘルプ"), QStringLiteral("ヘルプを表示します"));
    cmdBack = button("cmdBack", QStringLiteral("戻る"), QStringLiteral("メニューに戻ります（Esc キーでも戻れます）"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdClearRecord);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdBack);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(picRecord, 1);
    column->addWidget(lblNotice);
    column->addLayout(buttons);

    // Tab runs Back, Help, Clear, the reverse of their places from left to right.
    setTabOrder(cmdBack, cmdHelp);
    setTabOrder(cmdHelp, cmdClearRecord);
    connect(cmdClearRecord, &QPushButton::clicked, this, &FrmRecord::cmdClearRecord_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { help::openHelp(this); });
    connect(cmdBack, &QPushButton::clicked, this, &QWidget::close);
    // Esc clicks Back, which closes the form and so goes through closeEvent like the button does.
    platform::useWindowKeys(*this, {[this] { cmdBack->click(); }, true});

    // The figures are set before the form is placed and shown, so the chart's first paint has
    // data.
    showFigures();
    core::placeOwnWindow(*this, state_, kSizeKey, kDefaultSize);
    cmdBack->setFocus();
}

void FrmRecord::showFigures() {
    // Recomputed from the state each time; the chart keeps this member's address, so the member is
    // filled before setFigures and reused on every refresh.
    figures_ = recordFigures(state_);
    picRecord->setFigures(&figures_);
    QStringList notices;
    // The notices explain an earliest day taken from the history file, log lines that could not be
    // read, and any notice from the log itself, one per line.
    if (figures_.firstRealDay)
        notices.append(
            QStringLiteral("%1からの記録です。それより前に解いた問題は、「%2」の最後の結果を前日に1回解いた"
                           "ものとして数えています（カバー率と復習の予定に入り、日ごとの解答数と正答率には"
                           "入りません）。")
                .arg(figures_.firstRealDay->toString(QStringLiteral("yyyy年M月d日")), state_.HistoryFileName));
    if (figures_.skippedLines > 0)
        notices.append(QStringLiteral("解答ログのうち読めなかった %1 行は数えていません。").arg(figures_.skippedLines));
    if (!figures_.logNotice.isEmpty()) notices.append(figures_.logNotice);
    lblNotice->setText(notices.join(QLatin1Char('\n')));
    // With nothing to say the label is hidden, leaving its room to the chart.
    lblNotice->setVisible(!notices.isEmpty());
    // The chart is painted, not made of controls, so its main figures are given to assistive tools
    // as a description.
    picRecord->setAccessibleDescription(QStringLiteral("12週間の解答数 %1 問。").arg(figures_.answersInPeriod)
                                        + streakText(figures_)
                                        + QStringLiteral("。今日の復習 %1 問。").arg(figures_.dueOnDay[0]));
}

void FrmRecord::cmdClearRecord_Click() {
    const QString question =
        QStringLiteral("解答ログ（「%1」）を消して、学習記録・今日の復習・合格予測を最初からにします。\n"
                       "消した記録は「%1.1」などの名前で作業フォルダーに残ります。\n"
                       "「rireki」の成績とグラフはそのまま残ります。\n\n記録を消しますか？")
            .arg(state_.AnswerLogFileName);
    // Answering No leaves the log and the figures untouched.
    if (!platform::messageBoxes().yesNo(this, core::kMessageTitle, question)) return;
    // As before every clear: a backup first, and no clear without one.
    QString backupWarning;
    // A problem from the backup stops the clear before anything is removed; a mere warning is
    // shown and the clear goes on.
    if (const auto problem = backup::writeBeforeAction(state_, backup::Reason::ClearAnswerLog, &backupWarning)) {
        platform::messageBoxes().ok(this, core::kMessageTitle, *problem);
        return;
    }
    if (!backupWarning.isEmpty()) platform::messageBoxes().ok(this, core::kMessageTitle, backupWarning);
    // A failed clear is reported, and the figures are recomputed in either case.
    if (!core::clearAnswerLog(state_))
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    QStringLiteral("解答ログを消せませんでした。解答ログはそのまま残っています。\n"
                                                   "作業フォルダーの書き込み権限と空き容量を確認してください。"));
    showFigures();
}

void FrmRecord::closeEvent(QCloseEvent *event) {
    // The size is saved under kSizeKey before control goes back to the menu.
    state_.Preferences.setSize(kSizeKey, size());
    core::returnToMenu(state_, *this, menu_);
    event->accept();
}

FrmRecord *openRecordWindow(core::AppState &state, QWidget &menu) {
    // The menu is passed as the form's menu, not as its Qt parent.
    auto *window = new FrmRecord(state, &menu);
    core::showInPlaceOfMenu(*window, &menu);
    return window;
}

} // namespace record
