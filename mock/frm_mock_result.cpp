/*
 * Builds the window that reports a finished mock paper: the score line, a per-genre table sorted
 * weakest first and a per-question table whose selected row fills a detail pane with the question,
 * the answers and the explanation. The constructor takes its own copies of the result and the
 * paper, and derives two lists from them once: the rows for the question table and the questions
 * offered for a review run. Selecting a row goes through showQuestion, which remembers the row so
 * that openFigure can later find that row's question. Leaving by the review button hands the menu
 * to the drill run instead of returning to it.
 */
#include "mock/frm_mock_result.h"

#include "mock/mock_scoring.h"
#include "mock/mock_texts.h"

#include "core/exam_paper.h"
#include "core/figure_name.h"
#include "core/window_navigation.h"
#include "drill/figure_search.h"
#include "drill/question_text.h"
#include "drill/run_plans.h"
#include "help/help_window.h"
#include "platform/japanese_ui.h"
#include "platform/window_keys.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <utility>

namespace mock {
namespace {

// Preferences key under which closeEvent stores the window size and from which placeOwnWindow
// restores it, falling back to kDefaultSize.
const QString kSizeKey = QStringLiteral("mock.result.size");
const QSize kDefaultSize(1100, 780);

// The score graphs' colours of a correct rate.
QColor levelColour(double percent) {
    // Callers pass a whole percent from percentOf, so the .5 thresholds amount to 80, 70 and 60 or
    // more; anything below 60 falls through to the last colour.
    if (percent >= 79.5) return {0, 255, 255};
    if (percent >= 69.5) return {0, 255, 0};
    if (percent >= 59.5) return {255, 255, 0};
    return {255, 128, 128};
}

QFont pGothic(double points, bool bold = false) {
    return platform::formFont(platform::kPGothicFont, points, bold);
}

// Table cells are made selectable and enabled but not editable, so the tables stay read-only.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

int percentOf(int right, int total) {
    // Integer rounding of 100 * right / total, with halves rounding up: 2 of 3 gives 403 / 6 = 67,
    // and 1 of 8 gives 208 / 16 = 13. An empty total gives 0 instead of dividing by zero.
    return total > 0 ? (200 * right + total) / (2 * total) : 0;
}

} // namespace

// Produces one row per item, in session order and then item order.
std::vector<ResultRow> resultRows(const core::Bank &bank, const core::MockPaper &paper) {
    std::vector<ResultRow> rows;
    for (size_t s = 0; s < paper.sessions.size(); ++s) {
        const QString name = sessionName(paper.format, static_cast<int>(s));
        const auto &items = paper.sessions[s].items;
        for (size_t i = 0; i < items.size(); ++i) {
            const core::MockItem &item = items[i];
            ResultRow row;
            // Numbering restarts at 問1 in each session and carries the session name as a prefix
            // only when the format gives that session a name.
            row.number = (name.isEmpty() ? QString() : name + QLatin1Char(' ')) + QStringLiteral("問%1").arg(i + 1);
            row.genre = genreName(item.genre);
            row.answer = shownAnswer(item);
            row.answered = item.answered();
            row.review = item.review;
            // Only ids within 1..bank.count() are looked up. Any other id leaves question, key and
            // right at ResultRow's defaults, and the rest of this file reads question 0 as a
            // question missing from the bank.
            if (item.question >= 1 && item.question <= bank.count()) {
                const core::QuestionRecord &question = bank.question(item.question);
                row.question = item.question;
                row.key = shownKey(question);
                row.right = itemRight(question, item);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

QString scoreText(const core::MockResult &result) {
    // The percent is of the questions actually set, not of the questions a full paper would have.
    return QStringLiteral("%1　得点 %2／%3（%4%）　合格基準 %5点　%6")
        .arg(core::mockFormatInfo(result.format).name)
        .arg(result.right)
        .arg(result.set)
        .arg(percentOf(result.right, result.set))
        .arg(result.passLine())
        .arg(result.passed() ? QStringLiteral("合格") : QStringLiteral("不合格"));
}

QString detailText(const core::MockResult &result) {
    QStringList lines;
    // Explains a paper that came out shorter than its format asks for, so that the smaller total
    // and pass line are not taken for a different format.
    if (result.shortPaper())
        lines.append(QStringLiteral(
                         "問題集の問題が足りず、出題は %1 問でした（本来は %2 問）。合格基準は出題した問題の6割です。")
                         .arg(result.set)
                         .arg(result.wanted));
    // The per-session breakdown appears only when the paper has more than one session. A missing
    // entry in sessionRight is shown as 0 rather than being read past its end.
    if (result.sessionSet.size() > 1) {
        QStringList sessions;
        for (size_t s = 0; s < result.sessionSet.size(); ++s)
            sessions.append(QStringLiteral("%1 %2／%3")
                                .arg(sessionName(result.format, static_cast<int>(s)))
                                .arg(s < result.sessionRight.size() ? result.sessionRight[s] : 0)
                                .arg(result.sessionSet[s]));
        lines.append(sessions.join(QStringLiteral("　")));
    }
    QString time = QStringLiteral("解答にかけた時間 %1").arg(durationText(result.usedSeconds));
    time +=
        result.pauses > 0
            ? QStringLiteral("（一時停止 %1回、合計 %2）").arg(result.pauses).arg(durationText(result.pausedSeconds))
            : QStringLiteral("（一時停止なし）");
    lines.append(time);
    return lines.join(QLatin1Char('\n'));
}

FrmMockResult::FrmMockResult(core::AppState &state, QWidget *menu, MockLinks links, core::MockResult result,
                             core::MockPaper paper)
    : QWidget(nullptr), state_(state), menu_(menu), links_(std::move(links)), result_(std::move(result)),
      paper_(std::move(paper)) {
    // Nothing parents this window, so deletion on close is what frees it and the copies of the
    // result and the paper it holds.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("FrmMockResult"));
    setWindowTitle(QStringLiteral("模擬試験の結果 - ") + state_.TitleText);
    setFont(pGothic(9.75));
    core::applyFormStyle(*this);

    // Both lists are built once from the bank as it stands now. showQuestion and openFigure index
    // rows_ directly, so rows_ must keep the same order and size as the table rows.
    rows_ = resultRows(state_.QuestionBank, paper_);
    review_ = reviewQuestions(state_.QuestionBank, paper_);

    lblScore = new QLabel(scoreText(result_), this);
    lblScore->setObjectName(QStringLiteral("lblScore"));
    lblScore->setFont(pGothic(14, true));
    lblScore->setStyleSheet(result_.passed() ? QStringLiteral("color: rgb(0, 0, 160);")
                                             : QStringLiteral("color: rgb(180, 0, 0);"));
    lblDetails = new QLabel(detailText(result_), this);
    lblDetails->setObjectName(QStringLiteral("lblDetails"));
    lblDetails->setWordWrap(true);

    // The genres, weakest first, each against 60 %.
    const auto genres = weakestFirst(result_);
    tblGenres = new QTableWidget(static_cast<int>(genres.size()), 4, this);
    tblGenres->setObjectName(QStringLiteral("tblGenres"));
    tblGenres->setHorizontalHeaderLabels({QStringLiteral("ジャンル（弱い順）"), QStringLiteral("正解／出題"),
                                          QStringLiteral("正答率"), QStringLiteral("6割まで")});
    for (int g = 0; g < static_cast<int>(genres.size()); ++g) {
        const core::MockGenreScore &score = genres[static_cast<size_t>(g)];
        const int percent = percentOf(score.right, score.total);
        // How many more right answers the genre needs to reach its pass line. A value of zero or
        // less shows as 達成, and an empty genre shows － in both of the last two columns.
        const int needed = core::mockPassLine(score.total) - score.right;
        tblGenres->setItem(g, 0, cell(genreName(score.genre)));
        tblGenres->setItem(g, 1, cell(QStringLiteral("%1／%2").arg(score.right).arg(score.total), Qt::AlignCenter));
        auto *rate = cell(score.total > 0 ? QStringLiteral("%1%").arg(percent) : QStringLiteral("－"), Qt::AlignCenter);
        if (score.total > 0) rate->setBackground(levelColour(percent));
        tblGenres->setItem(g, 2, rate);
        tblGenres->setItem(g, 3,
                           cell(score.total == 0 ? QStringLiteral("－")
                                : needed > 0     ? QStringLiteral("あと%1問").arg(needed)
                                                 : QStringLiteral("達成"),
                                Qt::AlignCenter));
    }
    tblGenres->verticalHeader()->hide();
    tblGenres->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    tblGenres->setSelectionMode(QAbstractItemView::NoSelection);
    tblGenres->setFocusPolicy(Qt::NoFocus);
    tblGenres->verticalHeader()->setDefaultSectionSize(22);
    // Every genre in view at once, without a scroll bar.
    tblGenres->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height fits the header and every row exactly, which relies on the 22-pixel row height
    // set just above. If either value changes, the other must change with it or rows get clipped.
    tblGenres->setFixedHeight(tblGenres->horizontalHeader()->sizeHint().height() + 22 * tblGenres->rowCount()
                              + 2 * tblGenres->frameWidth());
    for (int c = 1; c < 4; ++c) tblGenres->setColumnWidth(c, 90);

    // Every question of the paper.
    tblQuestions = new QTableWidget(static_cast<int>(rows_.size()), 6, this);
    tblQuestions->setObjectName(QStringLiteral("tblQuestions"));
    tblQuestions->setHorizontalHeaderLabels({QStringLiteral("番号"), QStringLiteral("ジャンル"), QStringLiteral("結果"),
                                             QStringLiteral("あなたの解答"), QStringLiteral("正解"),
                                             QStringLiteral("見直し")});
    // Repainting is switched off while the table is filled, so each setItem does not trigger its
    // own repaint, and is switched back on after the loop.
    tblQuestions->setUpdatesEnabled(false);
    for (int r = 0; r < static_cast<int>(rows_.size()); ++r) {
        const ResultRow &row = rows_[static_cast<size_t>(r)];
        tblQuestions->setItem(r, 0, cell(row.number));
        tblQuestions->setItem(r, 1, cell(row.genre));
        auto *verdict = cell(row.question == 0 ? QStringLiteral("－")
                             : row.right       ? QStringLiteral("○")
                                               : QStringLiteral("×"),
                             Qt::AlignCenter);
        verdict->setForeground(row.right ? QColor(0, 0, 200) : QColor(200, 0, 0));
        tblQuestions->setItem(r, 2, verdict);
        tblQuestions->setItem(r, 3, cell(row.answer, Qt::AlignCenter));
        tblQuestions->setItem(r, 4, cell(row.key, Qt::AlignCenter));
        tblQuestions->setItem(r, 5, cell(row.review ? QStringLiteral("見直し") : QString(), Qt::AlignCenter));
    }
    tblQuestions->setUpdatesEnabled(true);
    tblQuestions->verticalHeader()->hide();
    tblQuestions->verticalHeader()->setDefaultSectionSize(22);
    tblQuestions->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (const auto &[column, width] :
         {std::pair{0, 84}, std::pair{2, 44}, std::pair{3, 96}, std::pair{4, 96}, std::pair{5, 60}})
        tblQuestions->setColumnWidth(column, width);
    tblQuestions->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblQuestions->setSelectionMode(QAbstractItemView::SingleSelection);
    tblQuestions->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblQuestions->setAccessibleName(QStringLiteral("問題の一覧"));

    txtDetail = new QTextBrowser(this);
    txtDetail->setObjectName(QStringLiteral("txtDetail"));
    txtDetail->setFont(pGothic(11));
    txtDetail->setPlainText(QStringLiteral("一覧の問題を選ぶと、問題と解説をここに表示します。"));

    auto button = [this](const char *name, const QString &text, const QString &tip) {
        return core::ownWindowButton(*this, name, text, tip);
    };
    cmdFigure = button("cmdFigure", QStringLiteral("図"), QStringLiteral("問題の図を表示します"));
    cmdKgazo = button("cmdKgazo", QStringLiteral("画像解説"), QStringLiteral("解説の図を表示します"));
    // The figure buttons stay off until a row with a usable figure name is selected in
    // showQuestion.
    cmdFigure->setEnabled(false);
    cmdKgazo->setEnabled(false);
    // The label shows how many questions the review run would hold, and the button is disabled
    // when there are none.
    cmdReviewRun = button("cmdReviewRun", QStringLiteral("間違えた問題を復習（%1問）").arg(review_.size()),
                          QStringLiteral("間違えた問題と見直しの印をつけた問題を、1問ずつ判定しながら解き直します"));
    cmdReviewRun->setEnabled(!review_.empty());
    cmdHelp = button("cmdHelp", QStringLiteral("ヘルプ"), QStringLiteral("ヘルプを表示します"));
    cmdBack = button("cmdBack", QStringLiteral("戻る"), QStringLiteral("メニューに戻ります（Esc キーでも戻れます）"));

    auto *left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("ジャンル別の成績"), this));
    left->addWidget(tblGenres);
    left->addWidget(new QLabel(QStringLiteral("問題ごとの結果（選ぶと解説を表示）"), this));
    left->addWidget(tblQuestions, 1);
    auto *figureRow = new QHBoxLayout;
    figureRow->addWidget(cmdFigure);
    figureRow->addWidget(cmdKgazo);
    figureRow->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addWidget(txtDetail, 1);
    right->addLayout(figureRow);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 6);
    middle->addLayout(right, 5);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReviewRun);
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdBack);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(lblScore);
    column->addWidget(lblDetails);
    column->addLayout(middle, 1);
    column->addLayout(buttons);

    setTabOrder(tblQuestions, txtDetail);
    setTabOrder(txtDetail, cmdFigure);
    setTabOrder(cmdFigure, cmdKgazo);
    setTabOrder(cmdKgazo, cmdReviewRun);
    setTabOrder(cmdReviewRun, cmdHelp);
    setTabOrder(cmdHelp, cmdBack);
    // Only the new row is used. Moving the selection by mouse or keys both end up in showQuestion.
    connect(tblQuestions, &QTableWidget::currentCellChanged, this, [this](int row) { showQuestion(row); });
    connect(cmdFigure, &QPushButton::clicked, this, [this] { openFigure(false); });
    connect(cmdKgazo, &QPushButton::clicked, this, [this] { openFigure(true); });
    connect(cmdReviewRun, &QPushButton::clicked, this, &FrmMockResult::cmdReviewRun_Click);
    connect(cmdHelp, &QPushButton::clicked, this, [this] { help::openHelp(this); });
    connect(cmdBack, &QPushButton::clicked, this, &QWidget::close);
    // Esc and the other window keys go through the back button, so they take the same route:
    // close, and therefore closeEvent.
    platform::useWindowKeys(*this, {[this] { cmdBack->click(); }, true});

    // Restores the size saved by closeEvent, or uses kDefaultSize the first time, and then puts
    // focus on the question list so the arrow keys work at once.
    core::placeOwnWindow(*this, state_, kSizeKey, kDefaultSize);
    tblQuestions->setFocus();
}

void FrmMockResult::showQuestion(int row) {
    // Ignores the -1 row that currentCellChanged can report when there is no current cell.
    if (row < 0 || row >= static_cast<int>(rows_.size())) return;
    // shownRow_ is set even for a question missing from the bank, which is why openFigure checks
    // question == 0 again.
    shownRow_ = row;
    const ResultRow &r = rows_[static_cast<size_t>(row)];
    if (r.question == 0) {
        txtDetail->setPlainText(QStringLiteral("%1 は今の問題集にないため、採点から外しました。").arg(r.number));
        cmdFigure->setEnabled(false);
        cmdKgazo->setEnabled(false);
        return;
    }
    const core::QuestionRecord &question = state_.QuestionBank.question(r.question);
    QString text = QStringLiteral("%1（%2）\n").arg(r.number, r.genre);
    text += drill::withLineFeeds(drill::questionDisplayText(r.question, question));
    text += QStringLiteral("\n\nあなたの解答：%1　%2\n正解：%3\n\n")
                .arg(r.answer,
                     r.question == 0 ? QString()
                     : r.right       ? QStringLiteral("○")
                                     : QStringLiteral("×"),
                     r.key);
    text += drill::withLineFeeds(drill::explanationDisplayText(r.question, question));
    txtDetail->setPlainText(text);
    // A figure button is enabled only for a non-empty name that isPlainFigureName accepts.
    const auto usable = [](const QString &name) { return !name.isEmpty() && core::isPlainFigureName(name); };
    cmdFigure->setEnabled(usable(question.M_GAZO_FILE_NAME));
    cmdKgazo->setEnabled(usable(question.K_GAZO_FILE_NAME));
}

void FrmMockResult::openFigure(bool explanation) {
    if (shownRow_ < 0 || rows_[static_cast<size_t>(shownRow_)].question == 0) return;
    const core::QuestionRecord &question = state_.QuestionBank.question(rows_[static_cast<size_t>(shownRow_)].question);
    // Nothing is shown when pointPictureAt reports failure. Otherwise the window position is
    // stored before the figure window opens.
    if (!drill::pointPictureAt(state_, question, explanation)) return;
    core::storeWindowPosition(state_, *this);
    // showFigure is optional in MockLinks, and an empty link leaves the click without effect.
    if (links_.showFigure) links_.showFigure(this);
}

void FrmMockResult::cmdReviewRun_Click() {
    if (review_.empty() || !links_.startRun) return;
    // Stores the position before starting the run, so that returning later restores this window's
    // place.
    const drill::RunPlan plan = drill::mockReviewPlan(review_, drill::listRangeSymbol(state_, review_));
    core::storeWindowPosition(state_, *this);
    // When startRun declines, this window stays open and the menu is not touched.
    if (!links_.startRun(plan, menu_)) return;
    // This must be set before close(): closeEvent reads it to skip returnToMenu, because the run
    // window now stands in place of the menu.
    leavingForRun_ = true;
    close();
}

void FrmMockResult::closeEvent(QCloseEvent *event) {
    // The size is saved on every close, whether the user goes back to the menu or on to a review
    // run.
    state_.Preferences.setSize(kSizeKey, size());
    if (!leavingForRun_) core::returnToMenu(state_, *this, menu_);
    event->accept();
}

FrmMockResult *openResultWindow(core::AppState &state, QWidget &menu, const MockLinks &links, core::MockResult result,
                                core::MockPaper paper) {
    // The window is created without a parent and frees itself on close. showInPlaceOfMenu puts it
    // where the menu was, and closeEvent later returns to that menu.
    auto *window = new FrmMockResult(state, &menu, links, std::move(result), std::move(paper));
    core::showInPlaceOfMenu(*window, &menu);
    return window;
}

} // namespace mock
