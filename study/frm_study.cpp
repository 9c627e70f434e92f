/*
 * Shows the study-status window: mastery bars per genre, a row of filter controls, a table of the
 * questions that match, and a read-only pane with one question and its answer. FrmStudy builds an
 * index of entries once. Every filter control calls applyFilter, which hands the matching entry
 * positions to StudyListModel; the model stores only those positions and reads the entries and the
 * question bank for each cell. Enter or a double click fills the detail pane, F toggles a flag,
 * and the buttons start a drill, open figures, edit a memo, print, or save a PDF. The window
 * leaves for a run or a figure by signal, and when it is shown again it rebuilds the entries and
 * restores the list's place.
 */
#include "study/frm_study.h"

#include "core/figure_name.h"
#include "core/flag_file.h"
#include "core/genre_table.h"
#include "core/memo_file.h"
#include "core/messages.h"
#include "core/option_values.h"
#include "core/study_settings.h"
#include "core/window_navigation.h"
#include "drill/figure_search.h"
#include "help/help_window.h"
#include "notes/frm_memo.h"
#include "platform/clock.h"
#include "platform/focus_frame.h"
#include "platform/message_box.h"
#include "platform/random_source.h"
#include "platform/screen_fit.h"
#include "platform/twips.h"
#include "platform/twips_shapes.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"
#include "study/frm_print_options.h"
#include "study/list_print.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>
#include <QToolTip>

#include <algorithm>
#include <functional>
#include <utility>

namespace study {
namespace {

// The form's background colour, set through the palette in the constructor.
const QColor kFormColour(128, 255, 128);

// The level colours; the symbol is always shown beside them.
QColor levelColour(int level) {
    // Indexed by mastery level from 0 to kMasteryCount - 1, in the same order as masterySymbol and
    // the legend. The bars, the legend and the level column all take their colours from here.
    static const std::array<QColor, kMasteryCount> colours{QColor(210, 210, 210), QColor(255, 128, 128),
                                                           QColor(255, 255, 128), QColor(128, 230, 128),
                                                           QColor(110, 220, 255)};
    return colours[static_cast<size_t>(level)];
}

// Font for labels and buttons, with a fixed point size. The detail pane's font follows the
// text-size preference instead (applyTextSize).
QFont pGothic(double points, bool bold = false) {
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Preferences key under which closeEvent stores the window size and from which the constructor
// reads it back.
const QString kSizeKey = QStringLiteral("study.size");

// Where each control stands, in twips (left, top, width, height).
namespace layout {
const QRectF barsCaption{120, 60, 3000, 300};
const QRectF bars{120, 360, 6720, 3180};
const QRectF genreCaption{7020, 120, 960, 330};
const QRectF genre{8040, 120, 3315, 360};
const QRectF examCaption{7020, 570, 960, 330};
const QRectF exam{8040, 570, 3315, 360};
const QRectF levelCaption{7020, 1020, 960, 330};
// The level check boxes share one row: box i stands at levelLeft + i × levelPitch. For example,
// level 2 is at 8040 + 1320 = 9360 twips; each box is 630 twips wide, which leaves 30 twips
// between boxes.
constexpr double levelLeft = 8040, levelTop = 1020, levelPitch = 660, levelWidth = 630, levelHeight = 330;
const QRectF flagged{8040, 1440, 3315, 330};
const QRectF searchCaption{7020, 1890, 960, 330};
const QRectF search{8040, 1860, 3315, 390};
const QRectF searchNote{7020, 2310, 4335, 510};
const QRectF count{7020, 2940, 1800, 330};
const QRectF noted{8880, 2940, 2475, 330};
// resizeEvent sorts controls into regions using these rectangles. Controls above list.top() and
// right of genreCaption.left() follow the right edge. Controls at drill.top() or lower follow the
// bottom, and those from help.left() onward also follow the right edge.
const QRectF list{120, 3660, 11235, 2250};
const QRectF detail{120, 6000, 11235, 1440};
const QRectF drill{120, 7560, 2400, 495};
const QRectF figure{2640, 7560, 975, 495};
const QRectF kgazo{3720, 7560, 975, 495};
const QRectF memo{4800, 7560, 975, 495};
const QRectF print{5880, 7560, 1095, 495};
const QRectF pdf{7080, 7560, 1215, 495};
const QRectF help{8400, 7560, 1335, 495};
const QRectF back{9960, 7560, 1335, 495};
} // namespace layout

} // namespace

// ---- the list -------------------------------------------------------------------------------------------

StudyListModel::StudyListModel(const core::AppState &state, const std::vector<StudyEntry> &entries, QObject *parent)
    : QAbstractTableModel(parent), state_(state), entries_(entries) {}

// A full reset rather than row inserts, since a new filter can change any part of the list. The
// reset drops the view's current index, which refreshAfterRun restores afterwards.
void StudyListModel::setRows(std::vector<int> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// The binary search relies on rows_ holding entry positions in ascending order. An entry that is
// not listed emits nothing. For example, with rows {3, 8, 15}, entry 8 repaints row 1 and entry 9
// is ignored.
void StudyListModel::entryChanged(int entry) {
    const auto found = std::lower_bound(rows_.begin(), rows_.end(), entry);
    if (found == rows_.end() || *found != entry) return;
    const int row = static_cast<int>(found - rows_.begin());
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

// A flat table: any valid parent has no children.
int StudyListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int StudyListModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

// Each row maps through entryAt to an entry position, and the entry's index then maps to the
// question record. Display text and accessible text differ for the level (symbol or name) and the
// flag (blank or a word), so screen readers get words where the eye gets a sign.
QVariant StudyListModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const StudyEntry &entry = entries_[static_cast<size_t>(entryAt(index.row()))];
    const core::QuestionRecord &question = state_.QuestionBank.question(entry.index);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (index.column()) {
        case IdColumn:
            return question.MONDAI_ID;
        case ExamColumn:
            return question.SYUTUDAI_NEN;
        case GenreColumn:
            // A positive genre is looked up in the genre table; genre 0 falls back to the
            // question's own genre text.
            return entry.genre > 0 ? core::GenreTable()[static_cast<size_t>(entry.genre)].name : question.GENRE;
        case LevelColumn:
            return role == Qt::DisplayRole ? masterySymbol(entry.level) : masteryName(entry.level);
        case FlagColumn:
            return entry.flagged ? QStringLiteral("★") : (role == Qt::DisplayRole ? QString() : QStringLiteral("なし"));
        case RecentColumn:
            return lastResults(entry.results);
        case TextColumn:
            return questionBeginning(question);
        }
    }
    // Level cells also get the level name as a tool tip and the level colour as background.
    // Columns Level through Recent are centred.
    if (role == Qt::ToolTipRole && index.column() == LevelColumn) return masteryName(entry.level);
    if (role == Qt::BackgroundRole && index.column() == LevelColumn) return levelColour(static_cast<int>(entry.level));
    if (role == Qt::TextAlignmentRole && index.column() >= LevelColumn && index.column() <= RecentColumn)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

QVariant StudyListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // Captions in the order of the column numbers; any out-of-range section gets no header.
    static const std::array<QString, ColumnCount> captions{
        QStringLiteral("問題ID"), QStringLiteral("出題"),       QStringLiteral("ジャンル"), QStringLiteral("習熟度"),
        QStringLiteral("付箋"),   QStringLiteral("最近の結果"), QStringLiteral("問題文")};
    return section >= 0 && section < ColumnCount ? captions[static_cast<size_t>(section)] : QVariant();
}

// ---- the bars ---------------------------------------------------------------------------------------------

namespace {
// Pixel sizes of the chart: a legend strip across the top, genre names on the left, and count text
// on the right. Each bar takes the width in between.
constexpr int kLegendHeight = 20;
constexpr int kNameWidth = 92;
constexpr int kCountsWidth = 170;
} // namespace

LevelBars::LevelBars(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setMouseTracking(false);
    setCursor(Qt::PointingHandCursor);
}

// The chart is painted, so every genre's counts are also published as the accessible description,
// one line per genre.
void LevelBars::setCounts(const LevelCounts &counts) {
    counts_ = counts;
    QStringList rows;
    for (int g = 1; g <= core::kGenreCount; ++g) rows.append(rowText(g));
    setAccessibleDescription(rows.join(QLatin1Char('\n')));
    update();
}

QRect LevelBars::rowRect(int genre) const {
    // Every genre row gets an equal integer share of the height below the legend; the remainder is
    // left blank at the bottom. For example, with height 212 and 8 genres, the pitch is (212 - 20)
    // / 8 = 24 and genre 3 starts at y = 20 + 2 × 24 = 68.
    const int pitch = (height() - kLegendHeight) / core::kGenreCount;
    return {0, kLegendHeight + (genre - 1) * pitch, width(), pitch};
}

// Returns 0 over the legend, the blank remainder, or outside the widget; callers treat 0 as no
// genre.
int LevelBars::genreAt(QPoint point) const {
    for (int g = 1; g <= core::kGenreCount; ++g)
        if (rowRect(g).contains(point)) return g;
    return 0;
}

QString LevelBars::rowText(int genre) const {
    QStringList parts;
    for (int level = 0; level < kMasteryCount; ++level)
        parts.append(masterySymbol(static_cast<Mastery>(level))
                     + QString::number(counts_[static_cast<size_t>(genre)][static_cast<size_t>(level)]));
    return core::GenreTable()[static_cast<size_t>(genre)].name + QStringLiteral("：") + parts.join(QLatin1Char(' '));
}

void LevelBars::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(90, 120, 90));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFontMetrics metrics(font());

    // Legend: each level's colour with its symbol and meaning in short.
    static const std::array<const char16_t *, kMasteryCount> legend{u"未 未解答", u"× 不正解", u"△ 1回正解",
                                                                    u"○ 2回連続", u"◎ 3回以上"};
    int x = 6;
    for (int level = 0; level < kMasteryCount; ++level) {
        const QString text = QString::fromUtf16(legend[static_cast<size_t>(level)]);
        const int w = metrics.horizontalAdvance(text) + 8;
        const QRect box(x, 3, w, kLegendHeight - 5);
        painter.fillRect(box, levelColour(level));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter, text);
        x += w + 4;
    }

    for (int g = 1; g <= core::kGenreCount; ++g) {
        const QRect row = rowRect(g);
        const auto &counts = counts_[static_cast<size_t>(g)];
        painter.setPen(Qt::black);
        painter.drawText(QRect(6, row.top(), kNameWidth - 6, row.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         core::GenreTable()[static_cast<size_t>(g)].name);
        // The bar spans from the name column to the count text, with 6 px left free before the
        // counts.
        const QRect bar(kNameWidth, row.top() + 2, width() - kNameWidth - kCountsWidth - 6, row.height() - 4);
        int total = 0;
        for (int c : counts) total += c;
        painter.setPen(QColor(120, 120, 120));
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        // A genre with no questions gets only the outline, which also keeps the division below
        // from dividing by zero.
        if (total > 0) {
            int left = bar.left();
            int sum = 0;
            for (int level = 0; level < kMasteryCount; ++level) {
                const int n = counts[static_cast<size_t>(level)];
                sum += n;
                // Each part's right edge comes from the running total, not from the part's own
                // count, so rounding never adds up and the last part ends at the bar's right edge.
                // For example, width 300 and counts 1, 1, 1 give edges at 100, 200 and 300. The
                // 64-bit product keeps width × sum from overflowing.
                const int right = bar.left() + static_cast<int>(static_cast<qint64>(bar.width()) * sum / total);
                // A zero count leaves sum unchanged, so right equals the previous edge and
                // skipping the part loses nothing.
                if (n == 0) continue;
                const QRect part(left, bar.top(), right - left, bar.height());
                painter.fillRect(part, levelColour(level));
                const QString number = QString::number(n);
                // A part's number is drawn only if it fits with 2 px to spare; the text on the
                // right still carries every count.
                if (metrics.horizontalAdvance(number) + 2 <= part.width()) {
                    painter.setPen(Qt::black);
                    painter.drawText(part, Qt::AlignCenter, number);
                }
                left = right;
            }
        }
        // The numbers with their symbols: the levels read without the colours.
        QStringList parts;
        for (int level = 0; level < kMasteryCount; ++level)
            parts.append(masterySymbol(static_cast<Mastery>(level))
                         + QString::number(counts[static_cast<size_t>(level)]));
        painter.setPen(Qt::black);
        painter.drawText(QRect(width() - kCountsWidth, row.top(), kCountsWidth - 4, row.height()),
                         Qt::AlignRight | Qt::AlignVCenter, parts.join(QLatin1Char(' ')));
    }
}

// A left click on a genre row reports that genre. The base handler still runs afterwards.
void LevelBars::mousePressEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        if (const int genre = genreAt(event->position().toPoint()); genre != 0) emit genreClicked(genre);
    QWidget::mousePressEvent(event);
}

// Every tool-tip event is handled here and returns true, so the widget's own tool tip set in
// setUpControls does not show over the chart. Outside a row the tip is hidden.
bool LevelBars::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int genre = genreAt(help->pos());
        if (genre != 0)
            QToolTip::showText(help->globalPos(),
                               rowText(genre) + QStringLiteral("\nクリックでこのジャンルの問題を一覧にします"), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// ---- the window -------------------------------------------------------------------------------------------

FrmStudy::FrmStudy(core::AppState &state, QWidget *menu, int genre, bool weakOnly)
    : QWidget(nullptr), state_(state), menu_(menu), index_(buildIndex(state)) {
    // The window deletes itself when closed; openStudyWindow makes a new one each time.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmStudy"));
    setWindowTitle(QStringLiteral("学習状況 - ") + state_.TitleText);
    setFont(pGothic(9));
    QPalette form = palette();
    form.setColor(QPalette::Window, kFormColour);
    setPalette(form);
    setAutoFillBackground(true);
    // Fixes the client area at the design size; the block below may lift this limit.
    platform::setFixedClientSizeTwips(*this, core::kMainClientWidth, core::kMainClientHeight);
    setUpControls();
    // Records each direct child's design geometry after setUpControls and before the resize below.
    // resizeEvent places every control from these records, not from its current geometry, so
    // repeated resizes do not drift.
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        designGeometry_.emplace_back(control, control->geometry());
    // Where the design fits the screen the window can be made larger, and opens at the size it had; on a
    // smaller screen it keeps its design and is drawn smaller to fit (platform::fitToScreen).
    const QSize design = size();
    const QScreen *shown = screen();
    const QSize available = shown ? shown->availableGeometry().size() : design;
    // A fit factor of 1.0 means the design fits the screen unscaled, and only then are the size
    // limits lifted. The stored size is grown to at least the design and cut to the available area
    // minus the frame. For example, a stored 500×400 against a 900×620 design opens at 900×620.
    if (platform::fitFactor(design, platform::outerRect(*this).size() - design, available) == 1.0) {
        setMinimumSize(design);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize frame = platform::outerRect(*this).size() - design;
        resize(state_.Preferences.size(kSizeKey).value_or(design).expandedTo(design).boundedTo(available - frame));
    }
    core::placeMainWindow(*this, state_);

    // The bars show counts over all entries and do not change with the filter.
    picLevels->setCounts(levelCounts(index_.entries));
    // Combo row numbers equal genre numbers because row 0 is "all genres"; a value out of range
    // leaves all genres.
    if (genre >= 1 && genre <= core::kGenreCount) cboGenre->setCurrentIndex(genre);
    // Weak-only checks just the Wrong and Once levels. The signal blockers keep each box from
    // running applyFilter, so the filter runs once, below.
    if (weakOnly) {
        for (int level = 0; level < kMasteryCount; ++level) {
            const auto mastery = static_cast<Mastery>(level);
            const QSignalBlocker quiet(chkLevel[static_cast<size_t>(level)]);
            chkLevel[static_cast<size_t>(level)]->setChecked(mastery == Mastery::Wrong || mastery == Mastery::Once);
        }
    }
    applyFilter();
    applyTextSize();
    // 文字の大きさ, as in the question window.
    const auto textKeys = [this](std::initializer_list<QKeySequence> keys, std::function<int()> percent) {
        for (const QKeySequence &key : keys)
            connect(new QShortcut(key, this), &QShortcut::activated, this,
                    [this, percent] { changeTextSize(percent()); });
    };
    // Several sequences mean "larger" because keyboards produce the plus key in different ways:
    // with or without Shift, or on the = or ; key.
    textKeys({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Plus),
              QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Semicolon)},
             [this] { return core::textPercent(state_.Preferences) + core::kTextPercentStep; });
    textKeys({QKeySequence(Qt::CTRL | Qt::Key_Minus)},
             [this] { return core::textPercent(state_.Preferences) - core::kTextPercentStep; });
    // Ctrl+0 resets the size to the default percent.
    textKeys({QKeySequence(Qt::CTRL | Qt::Key_0)}, [] { return core::kDefaultTextPercent; });
    platform::showFocusFrame(*this);
    txtSearch->setFocus();
}

void FrmStudy::setUpControls() {
    // place converts a twips rectangle into the widget's geometry and returns the widget.
    auto place = [](QWidget *w, const QRectF &box) {
        platform::setGeometryTwips(*w, box);
        return w;
    };
    // caption makes a label. When a buddy is given, the label's & mnemonic moves focus to that
    // control.
    auto caption = [&](const char *name, const QString &text, const QRectF &box, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (buddy) label->setBuddy(buddy);
        place(label, box);
        return label;
    };
    auto describe = [](QWidget *w, const QString &name, const QString &tip) {
        w->setAccessibleName(name);
        w->setToolTip(tip);
    };

    auto *barsCaption = caption("lblLevels", QStringLiteral("ジャンル別の習熟度"), layout::barsCaption, nullptr);
    barsCaption->setFont(pGothic(10, true));
    picLevels = new LevelBars(this);
    picLevels->setObjectName(QStringLiteral("picLevels"));
    place(picLevels, layout::bars);
    describe(picLevels, QStringLiteral("ジャンル別の習熟度"),
             QStringLiteral(
                 "ジャンルごとに、習熟度別の問題数を示します。行をクリックするとそのジャンルの問題を一覧にします"));
    // A click on a bar row selects that genre in the combo; the combo's change signal then runs
    // applyFilter.
    connect(picLevels, &LevelBars::genreClicked, this, [this](int genre) { cboGenre->setCurrentIndex(genre); });

    cboGenre = new QComboBox(this);
    cboGenre->setObjectName(QStringLiteral("cboGenre"));
    // Row 0 is "all", so the combo index equals the genre number and currentFilter can read it
    // directly.
    cboGenre->addItem(QStringLiteral("すべてのジャンル"));
    for (int g = 1; g <= core::kGenreCount; ++g) cboGenre->addItem(core::GenreTable()[static_cast<size_t>(g)].name);
    place(cboGenre, layout::genre);
    describe(cboGenre, QStringLiteral("ジャンル"), QStringLiteral("一覧にするジャンル（Alt+G）"));
    caption("lblGenre", QStringLiteral("ジャンル(&G)"), layout::genreCaption, cboGenre);

    cboExam = new QComboBox(this);
    cboExam->setObjectName(QStringLiteral("cboExam"));
    // Row 0 is "all"; row r stands for exam row r - 1, which currentFilter relies on.
    cboExam->addItem(QStringLiteral("すべての回"));
    for (int row = 0; row < core::kExamRowCount; ++row) cboExam->addItem(core::examRowText(row));
    place(cboExam, layout::exam);
    describe(cboExam, QStringLiteral("出題回"), QStringLiteral("一覧にする試験の回（Alt+K）"));
    caption("lblExam", QStringLiteral("出題回(&K)"), layout::examCaption, cboExam);

    caption("lblLevel", QStringLiteral("習熟度"), layout::levelCaption, nullptr);
    // Every level box starts checked and reruns the filter when toggled.
    for (int level = 0; level < kMasteryCount; ++level) {
        auto *box = new QCheckBox(masterySymbol(static_cast<Mastery>(level)), this);
        box->setObjectName(QStringLiteral("chkLevel_%1").arg(level));
        box->setChecked(true);
        box->setFont(pGothic(10, true));
        place(box, QRectF(layout::levelLeft + level * layout::levelPitch, layout::levelTop, layout::levelWidth,
                          layout::levelHeight));
        const QString name = masterySymbol(static_cast<Mastery>(level)) + QStringLiteral("：")
                             + masteryName(static_cast<Mastery>(level));
        describe(box, QStringLiteral("習熟度 ") + name, name + QStringLiteral("の問題を一覧に含めます"));
        chkLevel[static_cast<size_t>(level)] = box;
        connect(box, &QCheckBox::toggled, this, &FrmStudy::applyFilter);
    }

    chkFlagged = new QCheckBox(QStringLiteral("付箋をはった問題だけ(&F)"), this);
    chkFlagged->setObjectName(QStringLiteral("chkFlagged"));
    place(chkFlagged, layout::flagged);
    describe(chkFlagged, QStringLiteral("付箋をはった問題だけ"),
             QStringLiteral("問題画面で付箋をはった問題だけを一覧にします（Alt+F）"));

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setClearButtonEnabled(true);
    txtSearch->setPlaceholderText(QStringLiteral("例：ALP、アルブミン"));
    place(txtSearch, layout::search);
    describe(txtSearch, QStringLiteral("検索"),
             QStringLiteral("問題文・選択肢・解説・メモに含まれる言葉で探します（Alt+S）。↓キーで一覧へ移ります"));
    caption("lblSearch", QStringLiteral("検索(&S)"), layout::searchCaption, txtSearch);
    auto *note =
        caption("lblSearchNote", QStringLiteral("全角・半角、大文字・小文字、ひらがな・カタカナの違いは区別しません。"),
                layout::searchNote, nullptr);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    chkNoted = new QCheckBox(QStringLiteral("メモのある問題だけ(&N)"), this);
    chkNoted->setObjectName(QStringLiteral("chkNoted"));
    place(chkNoted, layout::noted);
    describe(chkNoted, QStringLiteral("メモのある問題だけ"),
             QStringLiteral("メモを書いた問題だけを一覧にします（Alt+N）"));

    // Plain text, so the count line is never read as markup.
    lblCount = caption("lblCount", QString(), layout::count, nullptr);
    lblCount->setFont(pGothic(10, true));
    lblCount->setTextFormat(Qt::PlainText);

    model_ = new StudyListModel(state_, index_.entries, this);
    lstQuestions = new QTableView(this);
    lstQuestions->setObjectName(QStringLiteral("lstQuestions"));
    lstQuestions->setModel(model_);
    lstQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstQuestions->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstQuestions->setTabKeyNavigation(false);
    lstQuestions->setWordWrap(false);
    lstQuestions->setAlternatingRowColors(true);
    lstQuestions->verticalHeader()->hide();
    // One height for every row: the view never measures thousands of rows.
    lstQuestions->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstQuestions->verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 6);
    lstQuestions->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lstQuestions->horizontalHeader()->setStretchLastSection(true);
    lstQuestions->horizontalHeader()->setHighlightSections(false);
    // Widths for every column but the last; the question-text column stretches to fill the rest.
    const std::array<int, StudyListModel::ColumnCount - 1> widths{62, 150, 92, 46, 34, 74};
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        lstQuestions->setColumnWidth(c, widths[static_cast<size_t>(c)]);
    place(lstQuestions, layout::list);
    describe(
        lstQuestions, QStringLiteral("問題の一覧"),
        QStringLiteral("Enter キーかダブルクリックで問題と解答・解説を下に表示します。F キーで付箋をはる・はがす"));
    // Keyboard handling for both controls is done in eventFilter.
    lstQuestions->installEventFilter(this);
    txtSearch->installEventFilter(this);
    // A double click and activation both go to showDetail. eventFilter takes Enter first.
    connect(lstQuestions, &QTableView::doubleClicked, this, &FrmStudy::showDetail);
    connect(lstQuestions, &QTableView::activated, this, &FrmStudy::showDetail);

    txtDetail = new QPlainTextEdit(this);
    txtDetail->setObjectName(QStringLiteral("txtDetail"));
    txtDetail->setReadOnly(true);
    txtDetail->setTabChangesFocus(true);
    txtDetail->setUndoRedoEnabled(false);
    txtDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    txtDetail->setPlaceholderText(QStringLiteral(
        "一覧で問題を選んで Enter キーを押すか、ダブルクリックすると、ここに問題と解答・解説を表示します。"));
    place(txtDetail, layout::detail);
    describe(txtDetail, QStringLiteral("問題と解答・解説"), QStringLiteral("一覧で選んだ問題と、その解答・解説"));

    // button strips only "(&D)" from the accessible name, the one mnemonic among these captions.
    auto button = [&](const char *name, const QString &text, const QRectF &box, const QString &tip) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(pGothic(9.75));
        b->setAutoDefault(false);
        place(b, box);
        QString accessible = text;
        accessible.remove(QStringLiteral("(&D)"));
        describe(b, accessible, tip);
        return b;
    };
    cmdDrill = button("cmdDrill", QStringLiteral("このリストから出題(&D)"), layout::drill,
                      QStringLiteral("一覧の問題から10問を選んで出題します（10問に満たないときは一覧の問題すべて）"));
    cmdFigure =
        button("cmdFigure", QStringLiteral("図"), layout::figure, QStringLiteral("表示中の問題の図を表示します"));
    cmdKgazo = button("cmdKgazo", QStringLiteral("画像解説"), layout::kgazo,
                      QStringLiteral("表示中の問題の解説の図を表示します"));
    cmdMemo = button("cmdMemo", QStringLiteral("メモ"), layout::memo, QStringLiteral("表示中の問題のメモを書きます"));
    cmdPrint = button("cmdPrint", QStringLiteral("印刷"), layout::print,
                      QStringLiteral("一覧の問題を印刷します（印刷の前にプレビューを表示します）"));
    cmdPdf = button("cmdPdf", QStringLiteral("PDFに保存"), layout::pdf,
                    QStringLiteral("一覧の問題を PDF ファイルに保存します"));
    cmdHelp = button("cmdHelp", QStringLiteral("ヘルプ"), layout::help, QStringLiteral("ヘルプを表示します"));
    cmdBack = button("cmdBack", QStringLiteral("戻る"), layout::back,
                     QStringLiteral("メニューに戻ります（Esc キーでも戻れます）"));
    // Disabled until showDetailOf has a question to act on.
    cmdFigure->setEnabled(false);
    cmdKgazo->setEnabled(false);
    cmdMemo->setEnabled(false);

    // The tab order runs through the filters, then the list and the pane, then the buttons from
    // left to right.
    setTabOrder(txtSearch, cboGenre);
    setTabOrder(cboGenre, cboExam);
    setTabOrder(cboExam, chkLevel[0]);
    for (int level = 1; level < kMasteryCount; ++level)
        setTabOrder(chkLevel[static_cast<size_t>(level - 1)], chkLevel[static_cast<size_t>(level)]);
    setTabOrder(chkLevel[kMasteryCount - 1], chkFlagged);
    setTabOrder(chkFlagged, chkNoted);
    setTabOrder(chkNoted, lstQuestions);
    setTabOrder(lstQuestions, txtDetail);
    setTabOrder(txtDetail, cmdDrill);
    setTabOrder(cmdDrill, cmdFigure);
    setTabOrder(cmdFigure, cmdKgazo);
    setTabOrder(cmdKgazo, cmdMemo);
    setTabOrder(cmdMemo, cmdPrint);
    setTabOrder(cmdPrint, cmdPdf);
    setTabOrder(cmdPdf, cmdHelp);
    setTabOrder(cmdHelp, cmdBack);

    connect(txtSearch, &QLineEdit::textChanged, this, &FrmStudy::applyFilter);
    connect(cboGenre, &QComboBox::currentIndexChanged, this, &FrmStudy::applyFilter);
    connect(cboExam, &QComboBox::currentIndexChanged, this, &FrmStudy::applyFilter);
    connect(chkFlagged, &QCheckBox::toggled, this, &FrmStudy::applyFilter);
    connect(chkNoted, &QCheckBox::toggled, this, &FrmStudy::applyFilter);
    connect(cmdMemo, &QPushButton::clicked, this, &FrmStudy::cmdMemo_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &FrmStudy::cmdPrint_Click);
    connect(cmdPdf, &QPushButton::clicked, this, &FrmStudy::cmdPdf_Click);
    connect(cmdDrill, &QPushButton::clicked, this, &FrmStudy::cmdDrill_Click);
    connect(cmdFigure, &QPushButton::clicked, this, [this] { openFigure(false); });
    connect(cmdKgazo, &QPushButton::clicked, this, [this] { openFigure(true); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { help::openHelp(this); });
    connect(cmdBack, &QPushButton::clicked, this, &QWidget::close);
    // Esc is 戻る; Enter on a focused button clicks it.
    platform::useWindowKeys(*this, {[this] { cmdBack->click(); }, true});
}

// Maps combo rows back to values. Exam row 0 gives 0 (any exam); row r > 0 gives the examination
// of exam row r - 1, so row 3 reads examinationNumber(2).
StudyFilter FrmStudy::currentFilter() const {
    StudyFilter filter;
    filter.genre = cboGenre->currentIndex();
    filter.examination = cboExam->currentIndex() > 0 ? core::examinationNumber(cboExam->currentIndex() - 1) : 0;
    for (int level = 0; level < kMasteryCount; ++level)
        filter.levels[static_cast<size_t>(level)] = chkLevel[static_cast<size_t>(level)]->isChecked();
    filter.flaggedOnly = chkFlagged->isChecked();
    filter.notedOnly = chkNoted->isChecked();
    filter.search = txtSearch->text();
    return filter;
}

void FrmStudy::applyFilter() {
    const StudyFilter filter = currentFilter();
    // Typing on narrows the search: only the questions that matched before need a look.
    const bool narrowing =
        !model_->rows().empty() && narrows(filter, lastFilter_) && filter.search != lastFilter_.search;
    std::vector<int> rows = filterEntries(index_, filter, narrowing ? &model_->rows() : nullptr);
    // Kept for the next call's narrowing test.
    lastFilter_ = filter;
    model_->setRows(std::move(rows));
    const int count = model_->rowCount();
    lblCount->setText(QStringLiteral("該当 %1 問").arg(count));
    // Drill, print and PDF need at least one listed question.
    cmdDrill->setEnabled(count > 0);
    cmdPrint->setEnabled(count > 0);
    cmdPdf->setEnabled(count > 0);
}

// The detail font is 10.5 pt scaled by the text percent; 120 % gives 12.6 pt.
void FrmStudy::applyTextSize() {
    QFont detailFont(QStringLiteral("ＭＳ ゴシック"));
    detailFont.setPointSizeF(10.5 * core::textPercent(state_.Preferences) / 100.0);
    platform::setDesignFont(*txtDetail, detailFont);
}

void FrmStudy::changeTextSize(int percent) {
    core::setTextPercent(state_.Preferences, percent);
    applyTextSize();
}

void FrmStudy::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Shown again after a run from the list: the results have changed.
    if (std::exchange(shownBefore_, true)) refreshAfterRun();
}

// Saves the scroll position, the current entry and the shown question, then rebuilds the entries
// from the state. It then lists again, restores the selection and scroll, and redraws the detail
// pane with the new level and results.
void FrmStudy::refreshAfterRun() {
    const int scrolled = lstQuestions->verticalScrollBar()->value();
    const QModelIndex current = lstQuestions->currentIndex();
    const int currentEntry = current.isValid() ? model_->entryAt(current.row()) : -1;
    const std::int64_t shown = shownIndex_;
    // The bank has not changed, so every question keeps its place among the entries.
    index_.entries = buildIndex(state_).entries;
    picLevels->setCounts(levelCounts(index_.entries));
    // Clearing both the last filter and the rows makes the next applyFilter search the whole
    // rebuilt index rather than narrowing over stale rows.
    lastFilter_ = StudyFilter{};
    model_->setRows({});
    applyFilter();
    const std::vector<int> &rows = model_->rows();
    // The entry may no longer pass the filter after a run changed its level; then no row is
    // selected.
    if (const auto row = std::find(rows.begin(), rows.end(), currentEntry); row != rows.end())
        lstQuestions->setCurrentIndex(model_->index(static_cast<int>(row - rows.begin()), 0));
    lstQuestions->verticalScrollBar()->setValue(scrolled);
    // A shown index of 0 means no question was displayed. Otherwise the pane is rebuilt, whether
    // or not the question is still listed.
    for (size_t entry = 0; entry < index_.entries.size(); ++entry)
        if (shown != 0 && index_.entries[entry].index == shown) showDetailOf(static_cast<int>(entry));
}

void FrmStudy::showDetail(const QModelIndex &index) {
    if (!index.isValid()) return;
    showDetailOf(model_->entryAt(index.row()));
}

// Takes an entry position, not a table row. The text is the question with its answer, headed by
// the level and up to 20 past results ("なし" when there are none), followed by the memo if there is
// one.
void FrmStudy::showDetailOf(int position) {
    const StudyEntry &entry = index_.entries[static_cast<size_t>(position)];
    // shownIndex_ is the question's bank index and shownEntry_ its entry position; openFigure and
    // cmdMemo_Click work from these.
    shownIndex_ = entry.index;
    const core::QuestionRecord &question = state_.QuestionBank.question(entry.index);
    QString text = questionWithAnswer(state_, entry.index);
    text.prepend(
        QStringLiteral("習熟度 %1（%2）　過去の成績 %3\n")
            .arg(masterySymbol(entry.level), masteryName(entry.level),
                 lastResults(entry.results, 20).isEmpty() ? QStringLiteral("なし") : lastResults(entry.results, 20)));
    const QString note = core::noteOf(state_, question.MONDAI_ID);
    if (!note.isEmpty()) text += QStringLiteral("\n\n◇メモ\n") + note;
    txtDetail->setPlainText(text);
    shownEntry_ = position;
    cmdMemo->setEnabled(true);
    // A figure button is enabled only for a non-empty name that isPlainFigureName accepts.
    const auto figureUsable = [](const QString &name) { return !name.isEmpty() && core::isPlainFigureName(name); };
    cmdFigure->setEnabled(figureUsable(question.M_GAZO_FILE_NAME));
    cmdKgazo->setEnabled(figureUsable(question.K_GAZO_FILE_NAME));
}

void FrmStudy::toggleFlagOfCurrent() {
    const QModelIndex current = lstQuestions->currentIndex();
    if (!current.isValid()) return;
    const int position = model_->entryAt(current.row());
    StudyEntry &entry = index_.entries[static_cast<size_t>(position)];
    const QString &id = state_.QuestionBank.question(entry.index).MONDAI_ID;
    core::setFlagged(state_, id, !entry.flagged);
    // The flag is read back from the store rather than assumed, so the entry shows what was
    // actually recorded.
    entry.flagged = core::isFlagged(state_, id);
    // A question unflagged under "flagged only" stays in view until the filter changes: it does not
    // vanish under the cursor.
    model_->entryChanged(position);
}

void FrmStudy::cmdDrill_Click() {
    // Question indices are collected in list order. listRunPlan may give no plan, in which case
    // nothing happens. The window position is stored before the signal is sent.
    std::vector<std::int64_t> listed;
    listed.reserve(model_->rows().size());
    for (int position : model_->rows()) listed.push_back(index_.entries[static_cast<size_t>(position)].index);
    const auto plan = listRunPlan(state_, listed, platform::randomSource());
    if (!plan) return;
    core::storeWindowPosition(state_, *this);
    emit runRequested(*plan);
}

void FrmStudy::openFigure(bool explanation) {
    // Bank indices run from 1 to the bank's count; 0 means nothing has been shown yet.
    if (shownIndex_ < 1 || shownIndex_ > state_.QuestionBank.count()) return;
    const core::QuestionRecord &question = state_.QuestionBank.question(shownIndex_);
    // If no picture can be pointed at, the window stays as it is.
    if (!drill::pointPictureAt(state_, question, explanation)) return;
    core::storeWindowPosition(state_, *this);
    emit figureRequested();
}

// After editing, the entry's note is refreshed and its row redrawn. The detail pane is rebuilt
// only if the entry is still listed.
void FrmStudy::cmdMemo_Click() {
    if (shownIndex_ < 1 || shownIndex_ > state_.QuestionBank.count()) return;
    const core::QuestionRecord &question = state_.QuestionBank.question(shownIndex_);
    notes::editNote(state_, question.MONDAI_ID, question.MONDAI, this);
    StudyEntry &entry = index_.entries[static_cast<size_t>(shownEntry_)];
    setEntryNote(entry, core::noteOf(state_, question.MONDAI_ID));
    // As with a flag, a question whose note was emptied stays in view until the filter changes.
    model_->entryChanged(shownEntry_);
    const auto row = std::find(model_->rows().begin(), model_->rows().end(), shownEntry_);
    if (row != model_->rows().end()) showDetail(model_->index(static_cast<int>(row - model_->rows().begin()), 0));
}

// Names the list after its active filters. Levels appear only when at least one is unchecked, and
// then as the symbols of the checked ones. The trimmed search text is quoted, and the row count is
// appended.
QString FrmStudy::listName() const {
    const StudyFilter filter = currentFilter();
    QStringList parts;
    if (filter.genre != 0) parts.append(cboGenre->currentText());
    if (filter.examination != 0) parts.append(cboExam->currentText());
    if (std::find(filter.levels.begin(), filter.levels.end(), false) != filter.levels.end()) {
        QString levels;
        for (int level = 0; level < kMasteryCount; ++level)
            if (filter.levels[static_cast<size_t>(level)]) levels += masterySymbol(static_cast<Mastery>(level));
        parts.append(QStringLiteral("習熟度 ") + levels);
    }
    if (filter.flaggedOnly) parts.append(QStringLiteral("付箋あり"));
    if (filter.notedOnly) parts.append(QStringLiteral("メモあり"));
    if (!filter.search.trimmed().isEmpty()) parts.append(QStringLiteral("「%1」を含む").arg(filter.search.trimmed()));
    return printListName(parts) + QStringLiteral("（%1問）").arg(model_->rowCount());
}

std::vector<PrintedQuestion> FrmStudy::listedForPrinting() {
    std::vector<std::int64_t> listed;
    listed.reserve(model_->rows().size());
    for (int position : model_->rows()) listed.push_back(index_.entries[static_cast<size_t>(position)].index);
    return printedQuestions(state_, listed);
}

// Returns nothing if the dialog is cancelled. The date is today's local date, which cmdPdf_Click
// also uses in the suggested file name.
std::optional<PrintOptions> FrmStudy::askPrintOptions(const QString &okCaption) {
    FrmPrintOptions dialog(state_, okCaption, this);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    PrintOptions options;
    options.paper = dialog.paper();
    options.layout = dialog.layout();
    options.listName = listName();
    options.date = platform::clock().now().toLocalTime().date();
    return options;
}

void FrmStudy::cmdPrint_Click() {
    if (model_->rowCount() == 0) return;
    const auto options = askPrintOptions(QStringLiteral("プレビュー"));
    if (!options) return;
    const std::vector<PrintedQuestion> questions = listedForPrinting();
    // The preview renders on every paint request. The lambda captures locals by reference, which
    // holds because preview.exec() runs all requests before this function returns.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(printPageLayout(options->paper));
    printer.setDocName(options->listName);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("印刷プレビュー - ") + options->listName);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *target) {
        QProgressDialog progress(QStringLiteral("印刷するページを作っています…"), QStringLiteral("キャンセル"), 0,
                                 static_cast<int>(questions.size()), &preview);
        progress.setWindowTitle(core::kMessageTitle);
        progress.setWindowModality(Qt::WindowModal);
        // The progress dialog appears only after a second of work. The callback returns false once
        // it is cancelled, which tells renderQuestions to stop.
        progress.setMinimumDuration(1000);
        renderQuestions(*target, questions, *options, figureLoader(), [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    });
    preview.exec();
}

void FrmStudy::cmdPdf_Click() {
    if (model_->rowCount() == 0) return;
    const auto options = askPrintOptions(QStringLiteral("保存先を選ぶ"));
    if (!options) return;
    // Suggests a file in the Documents folder, or the home folder when Documents is missing, named
    // with the date as yyyyMMdd.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString suggested =
        QDir(folder).filePath(QStringLiteral("velk-%1.pdf").arg(options->date.toString(QStringLiteral("yyyyMMdd"))));
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("PDFに保存"), suggested,
                                                QStringLiteral("PDF ファイル (*.pdf)"));
    if (path.isEmpty()) return;
    // Adds ".pdf" when missing; a name ending in ".PDF" is kept as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    const std::vector<PrintedQuestion> questions = listedForPrinting();
    QProgressDialog progress(QStringLiteral("PDF を作っています…"), QStringLiteral("キャンセル"), 0,
                             static_cast<int>(questions.size()), this);
    progress.setWindowTitle(core::kMessageTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    const PdfOutcome outcome = writePdf(path, questions, *options, figureLoader(), [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    // Closes the progress dialog before any message box opens.
    progress.reset();
    // Three outcomes: written reports the count and path, cancelled stays silent, and anything
    // else shows the error.
    if (outcome.written)
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    QStringLiteral("%1 問を PDF に保存しました。\n%2")
                                        .arg(questions.size())
                                        .arg(QDir::toNativeSeparators(path)));
    else if (!outcome.cancelled)
        platform::messageBoxes().ok(this, core::kMessageTitle, outcome.error);
}

// The loader captures this window and is used only during the print and PDF calls above.
FigureLoader FrmStudy::figureLoader() const {
    return [this](const QString &path) { return drill::loadPicture(state_, path); };
}

// The flag keeps closeEvent from returning to the menu while a run takes over.
void FrmStudy::leaveForRun() {
    leavingForRun_ = true;
    close();
}

void FrmStudy::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // Equal minimum and maximum sizes mean the design did not fit the screen, and the controls
    // keep their design places.
    if (minimumSize() == maximumSize()) return;
    // The list and the detail pane take the room gained; the filters keep to the right, the buttons to
    // the bottom.
    const QSize design(platform::twipsToPixels(core::kMainClientWidth),
                       platform::twipsToPixels(core::kMainClientHeight));
    const int wider = std::max(0, width() - design.width());
    const int taller = std::max(0, height() - design.height());
    // The extra height is split: the list grows by half, rounded down, and the detail pane moves
    // down by that half and takes the rest. With 101 px extra, the list grows by 50 and the pane
    // moves down 50 and grows by 51. Buttons move down by the full amount; those from Help onward
    // also move right.
    const int listTaller = taller / 2;
    const int right = platform::twipsToPixels(layout::genreCaption.left());
    const int listTop = platform::twipsToPixels(layout::list.top());
    const int buttonsTop = platform::twipsToPixels(layout::drill.top());
    const int rightButtons = platform::twipsToPixels(layout::help.left());
    for (const auto &[control, box] : designGeometry_) {
        // Skips records whose control pointer is null.
        if (!control) continue;
        QRect placed = box;
        if (control == lstQuestions) {
            placed.adjust(0, 0, wider, listTaller);
        } else if (control == txtDetail) {
            placed.adjust(0, listTaller, wider, taller);
        } else if (box.top() >= buttonsTop) {
            placed.translate(box.left() >= rightButtons ? wider : 0, taller);
        } else if (box.top() < listTop && box.left() >= right) {
            placed.translate(wider, 0);
        }
        control->setGeometry(placed);
    }
}

void FrmStudy::closeEvent(QCloseEvent *event) {
    // The size is stored only when the window is resizable, so a fitted window does not overwrite
    // a saved size.
    if (minimumSize() != maximumSize()) state_.Preferences.setSize(kSizeKey, size());
    if (!leavingForRun_) core::returnToMenu(state_, *this, menu_);
    event->accept();
}

bool FrmStudy::eventFilter(QObject *watched, QEvent *event) {
    if (watched == txtSearch && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // From the search to the list: ↓ or Enter, as the eye goes.
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (model_->rowCount() > 0) {
                lstQuestions->setFocus(Qt::TabFocusReason);
                if (!lstQuestions->currentIndex().isValid()) lstQuestions->setCurrentIndex(model_->index(0, 0));
            }
            return true;
        }
    }
    if (watched == lstQuestions && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The keypad modifier is removed so that keypad Enter counts as Enter.
        const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::NoModifier && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            showDetail(lstQuestions->currentIndex());
            return true;
        }
        // Auto-repeat is ignored, so holding F flips the flag only once.
        if (modifiers == Qt::NoModifier && key->key() == Qt::Key_F && !key->isAutoRepeat()) {
            toggleFlagOfCurrent();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Shows the new window before hiding the menu. The window deletes itself on close and hands
// control back to the menu unless it is leaving for a run.
FrmStudy *openStudyWindow(core::AppState &state, QWidget &menu, int genre, bool weakOnly) {
    auto *window = new FrmStudy(state, &menu, genre, weakOnly);
    window->show();
    menu.hide();
    return window;
}

} // namespace study
