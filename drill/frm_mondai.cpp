#include "drill/frm_mondai.h"
#include "ui_frm_mondai.h"

#include "assets/art.h"
#include "core/app_state.h"
#include "core/candidate_files.h"
#include "core/figure_name.h"
#include "core/flag_file.h"
#include "core/history_file.h"
#include "core/messages.h"
#include "core/study_settings.h"
#include "core/window_navigation.h"
#include "drill/answer_log_recorder.h"
#include "drill/figure_search.h"
#include "drill/frm_hantei.h"
#include "drill/frm_picture.h"
#include "drill/history_block.h"
#include "drill/judging.h"
#include "drill/question_keys.h"
#include "drill/run_steps.h"
#include "help/help_window.h"
#include "notes/frm_memo.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/screen_fit.h"
#include "platform/window_geometry.h"
#include "platform/window_keys.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <utility>

namespace drill {
namespace {

using platform::formFont;
const QString &kGothic = platform::kGothicFont;
const QString &kPGothic = platform::kPGothicFont;
const QString kCircle = QStringLiteral("○");
const QString kCross = QStringLiteral("×");

} // namespace

FrmMondai::FrmMondai(core::AppState &state, RunPlan plan, QWidget *menu)
    : QWidget(nullptr), state_(state), menu_(menu), ui(new Ui::FrmMondai), run_(std::move(plan)) {
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setUpControls();

    setWindowTitle(state_.TitleText);
    platform::setFixedClientSizeTwips(*this, core::kMainClientWidth, core::kMainClientHeight);
    core::placeMainWindow(*this, state_);

    firstIndex_ = openRun(state_, run_);
    ui->lblScore->clear();
    clearQuestionScreen();
    if (firstIndex_ != 0) {
        showQuestion(firstIndex_);
        showPastResults(firstIndex_);
    }
    // The candidate starts at the choices: a Space must not leave the run from its first question.
    cmdSelect[0]->setFocus();
}

FrmMondai::~FrmMondai() {
    delete ui;
}

void FrmMondai::setUpControls() {
    core::applyFormStyle(*this);

    for (int i = 0; i < kChoiceCount; ++i) {
        QPushButton *choice = findChild<QPushButton *>(QStringLiteral("cmdSelect_%1").arg(i));
        cmdSelect[static_cast<size_t>(i)] = choice;
        choice->setCheckable(true);
        connect(choice, &QPushButton::clicked, this, [this, i] {
            cmdSelect_Click(i);
            // Qt toggles a checkable button on every click; the look follows the mark, not the click.
            cmdSelect[static_cast<size_t>(i)]->setChecked(choiceShownMarked_[static_cast<size_t>(i)]);
        });
    }
    for (int i = 0; i < kMaxRunLength; ++i) {
        cmdRireki[static_cast<size_t>(i)] = findChild<QPushButton *>(QStringLiteral("cmdRireki_%1").arg(i));
        connect(cmdRireki[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] { cmdRireki_Click(i); });
    }

    const QFont text = formFont(kGothic, 12);
    applyTextSize();
    for (auto *field : {ui->txtMONDAI, ui->txtKAISETSU}) {
        field->setUndoRedoEnabled(false);
        field->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        field->setFocusPolicy(Qt::StrongFocus);
        field->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        field->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    // Captions sit at the top of their labels, clear of the fields below them.
    ui->Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->lblKakoSeiseki->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (int i = 0; i < 5; ++i) cmdSelect[static_cast<size_t>(i)]->setFont(formFont(kGothic, 11.25, true));
    cmdSelect[5]->setFont(formFont(kGothic, 9.75));
    for (auto *button : cmdRireki) button->setFont(formFont(kGothic, 11.25, true));
    ui->lblScore->setFont(formFont(kGothic, 14.25));
    ui->Label1->setFont(formFont(kPGothic, 12, true));
    ui->Label2->setFont(formFont(kPGothic, 12, true));
    const QFont buttons = formFont(kPGothic, 9.75);
    for (auto *button : {ui->cmdHantei, ui->cmdNext, ui->cmdBack, ui->cmdKgazo, ui->cmdHelp, ui->cmdMenu, ui->cmdFusen})
        button->setFont(buttons);
    ui->Frame1->setFont(buttons);
    // The caption sits on the frame's top edge, leaving the small frame room for its label.
    ui->Frame1->setStyleSheet(QStringLiteral("QGroupBox#Frame1 { border: 1px solid #6a8f6a; margin-top: 7px; }"
                                             "QGroupBox#Frame1::title { subcontrol-origin: margin; "
                                             "subcontrol-position: top left; left: 6px; padding: 0 2px; }"));
    ui->lblKakoSeiseki->setFont(text);

    QPalette score = ui->lblScore->palette();
    score.setColor(QPalette::Window, Qt::black);
    score.setColor(QPalette::WindowText, Qt::white);
    ui->lblScore->setPalette(score);
    ui->lblScore->setTextFormat(Qt::PlainText);
    ui->lblKakoSeiseki->setTextFormat(Qt::PlainText);

    const qreal dpr = devicePixelRatioF();
    ui->imgHantei->setPixmap(art::verdictBoard(dpr));
    ui->imgHantei0->setPixmap(art::verdictCross(dpr));
    ui->imgHantei1->setPixmap(art::verdictCircle(dpr));
    ui->imgMgazo->installEventFilter(this);
    // The thumbnail is drawn at the label's size, whatever factor the window is drawn at.
    ui->imgMgazo->setProperty(platform::kFitsOwnPicture, true);
    ui->cmdHantei->installEventFilter(this);

    connect(ui->cmdHantei, &QPushButton::clicked, this, &FrmMondai::cmdHantei_Click);
    connect(ui->cmdNext, &QPushButton::clicked, this, &FrmMondai::cmdNext_Click);
    connect(ui->cmdBack, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cmdMenu, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cmdHelp, &QPushButton::clicked, this, &FrmMondai::cmdHelp_Click);
    connect(ui->cmdKgazo, &QPushButton::clicked, this, &FrmMondai::cmdKgazo_Click);
    connect(ui->cmdFusen, &QPushButton::clicked, this, &FrmMondai::cmdFusen_Click);

    // 迷った: shown after 判定 in the free room along the top, for a run whose verdicts are logged.
    cmdUnsure_ = new QPushButton(QStringLiteral("迷った (U)"), this);
    cmdUnsure_->setObjectName(QStringLiteral("cmdUnsure"));
    cmdUnsure_->setGeometry(kUnsureButtonGeometry);
    cmdUnsure_->setFont(buttons);
    cmdUnsure_->setCheckable(true);
    cmdUnsure_->setAutoDefault(false);
    cmdUnsure_->setFocusPolicy(Qt::NoFocus); // the focus stays on the button that goes on
    cmdUnsure_->setToolTip(
        QStringLiteral("正解したが自信がなかった問題として記録します（もう一度押すと取り消します）"));
    cmdUnsure_->hide();
    connect(cmdUnsure_, &QPushButton::clicked, this, &FrmMondai::cmdUnsure_Click);

    // メモ stands in the right part of the free room along the top, shown once the question is judged.
    cmdNote = new QPushButton(QStringLiteral("メモ (M)"), this);
    cmdNote->setObjectName(QStringLiteral("cmdNote"));
    cmdNote->setFont(buttons);
    cmdNote->setAutoDefault(false);
    cmdNote->setGeometry(kNoteButton);
    cmdNote->setToolTip(QStringLiteral("この問題のメモを書きます（M キー）"));
    cmdNote->hide();
    connect(cmdNote, &QPushButton::clicked, this, &FrmMondai::cmdNote_Click);
    // Enter stands for the button that goes on (keyPressEvent), wherever the focus is.
    platform::useWindowKeys(*this, {[this] { escapeToMenu(); }, false});
}

QString FrmMondai::noQuestionText() const {
    return run_.Plan.NoQuestionMessage;
}

QPushButton *FrmMondai::button(const char *name) const {
    return findChild<QPushButton *>(QLatin1String(name));
}
QLabel *FrmMondai::label(const char *name) const {
    return findChild<QLabel *>(QLatin1String(name));
}
QPlainTextEdit *FrmMondai::textField(const char *name) const {
    return findChild<QPlainTextEdit *>(QLatin1String(name));
}

void FrmMondai::setAnswerState(AnswerState state) {
    answerState_ = state;
    // The button that goes on takes the focus before the others hide: a hidden focused button would pass
    // the focus down the tab order to ヘルプ, and the next Space would open the help.
    QPushButton *goOn = goOnButton();
    goOn->show();
    goOn->setFocus(Qt::OtherFocusReason);
    for (QPushButton *button : {ui->cmdHantei, ui->cmdNext, ui->cmdBack})
        if (button != goOn) button->hide();
    cmdNote->setVisible(state != AnswerState::Answering);
}

QPushButton *FrmMondai::goOnButton() const {
    switch (answerState_) {
    case AnswerState::Answering:
        return ui->cmdHantei;
    case AnswerState::Judged:
        return ui->cmdNext;
    case AnswerState::RunOver:
        return ui->cmdBack;
    }
    return ui->cmdHantei;
}

void FrmMondai::showChoice(int index, bool marked) {
    QPushButton *choice = cmdSelect[static_cast<size_t>(index)];
    choiceShownMarked_[static_cast<size_t>(index)] = marked;
    choice->setText(choiceCaption(index, marked));
    choice->setChecked(marked);
    // Marked: pressed, and white on black like the score, so a mark shows at a glance.
    QPalette look = palette();
    if (marked) {
        look.setColor(QPalette::Button, Qt::black);
        look.setColor(QPalette::ButtonText, Qt::white);
    }
    choice->setPalette(look);
}

void FrmMondai::showAnswerMarks() {
    for (int i = 0; i < kChoiceCount; ++i) {
        const bool key = fields_.txtSeikai[static_cast<size_t>(i)] == QLatin1String("1");
        const bool marked = fields_.txtKaito[static_cast<size_t>(i)] == QLatin1String("1");
        const AnswerMark mark = answerMark(key, marked);
        if (mark == AnswerMark::None) continue;
        QPushButton *choice = cmdSelect[static_cast<size_t>(i)];
        choice->setText(answerMarkCaption(mark) + choiceCaption(i, marked));
        // Dark blue and light orange differ in lightness as well as hue: apart in grey and to a
        // colour-blind reader, and the ○ and × say it again.
        QPalette look = palette();
        look.setColor(QPalette::Button, mark == AnswerMark::Key ? QColor(0, 70, 160) : QColor(255, 190, 110));
        look.setColor(QPalette::ButtonText, mark == AnswerMark::Key ? Qt::white : Qt::black);
        choice->setPalette(look);
        choice->setAccessibleDescription(mark == AnswerMark::Key ? QStringLiteral("正解")
                                                                 : QStringLiteral("誤って選んだ選択肢"));
    }
}

void FrmMondai::applyTextSize() {
    const double percent = core::textPercent(state_.Preferences);
    const QFont text = formFont(kGothic, 12 * percent / 100.0);
    // Through the screen fit, so that a window drawn smaller shows the text at its factor as well.
    platform::setDesignFont(*ui->txtMONDAI, text);
    platform::setDesignFont(*ui->txtKAISETSU, text);
}

void FrmMondai::changeTextSize(QuestionAction action) {
    const int now = core::textPercent(state_.Preferences);
    const int next = action == QuestionAction::TextLarger    ? now + core::kTextPercentStep
                     : action == QuestionAction::TextSmaller ? now - core::kTextPercentStep
                                                             : core::kDefaultTextPercent;
    core::setTextPercent(state_.Preferences, next);
    applyTextSize();
}

void FrmMondai::showVerdictPicture(int which) {
    ui->imgHantei->setVisible(which < 0);
    ui->imgHantei0->setVisible(which == 0);
    ui->imgHantei1->setVisible(which == 1);
}

void FrmMondai::clearQuestionScreen() {
    clearHiddenFields(fields_);
    for (int i = 0; i < kChoiceCount; ++i) showChoice(i, false);
    setAnswerState(AnswerState::Answering);
    showUnsure(false);
    showVerdictPicture(-1);
    ui->txtMONDAI->clear();
    ui->txtKAISETSU->clear();
    showFlag();
}

void FrmMondai::showFlag() {
    const bool flagged = core::isFlagged(state_, fields_.txtMONDAI_ID);
    ui->cmdFusen->setEnabled(!fields_.txtMONDAI_ID.trimmed().isEmpty());
    ui->cmdFusen->setChecked(flagged);
    ui->cmdFusen->setText(core::flagCaption(flagged));
}

void FrmMondai::cmdFusen_Click() {
    // The flag belongs to the question on screen, also while an earlier one of the run is reviewed.
    core::setFlagged(state_, fields_.txtMONDAI_ID, !core::isFlagged(state_, fields_.txtMONDAI_ID));
    showFlag();
}

void FrmMondai::showUnsure(bool visible) {
    const AnswerLogRecorder *log = answerLogRecorder(run_.Plan);
    if (!visible || !log || unsureVerdict_ == 0) {
        cmdUnsure_->hide();
        return;
    }
    const bool unsure = log->lastVerdict() == unsureVerdict_ && log->lastVerdictUnsure(state_);
    cmdUnsure_->setChecked(unsure);
    cmdUnsure_->show();
}

void FrmMondai::cmdUnsure_Click() {
    AnswerLogRecorder *log = answerLogRecorder(run_.Plan);
    if (answerState_ == AnswerState::Answering || !log || unsureVerdict_ == 0 || log->lastVerdict() != unsureVerdict_) {
        cmdUnsure_->setChecked(false);
        return;
    }
    // A second press before the next question takes it back: the log gets a line for each.
    log->setLastVerdictUnsure(state_, !log->lastVerdictUnsure(state_));
    showUnsure(true);
}

void FrmMondai::cmdNote_Click() {
    // The note belongs to the question on screen, also while an earlier one of the run is reviewed.
    if (answerState_ == AnswerState::Answering) return;
    const QString &id = fields_.txtMONDAI_ID;
    notes::editNote(state_, id, state_.QuestionBank.question(state_.QuestionBank.indexOf(id)).MONDAI, this);
}

void FrmMondai::showQuestion(std::int64_t questionIndex) {
    const QString text = loadQuestionFields(fields_, questionIndex, state_.QuestionBank.question(questionIndex));
    ui->txtMONDAI->setPlainText(withLineFeeds(text));
    ui->cmdKgazo->setEnabled(false);
    showThumbnail();
    showFlag();
}

void FrmMondai::clearThumbnail(bool enabled) {
    ui->imgMgazo->clear();
    ui->imgMgazo->setEnabled(enabled);
    ui->imgMgazo->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void FrmMondai::showThumbnail() {
    const QString &name = fields_.txtM_GAZO_FILE_NAME;
    if (!figuresWanted(state_) || name.isEmpty() || !core::isPlainFigureName(name)
        || !ensurePictureFolder(state_, name)) {
        clearThumbnail(false);
        return;
    }
    const QImage figure = loadPicture(state_, state_.PictureFolder + name);
    if (figure.isNull()) {
        // Not the previous question's figure: an empty thumbnail, whose viewer tells what is missing.
        clearThumbnail(true);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    QPixmap thumbnail =
        QPixmap::fromImage(figure.scaled(ui->imgMgazo->size() * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    thumbnail.setDevicePixelRatio(dpr);
    ui->imgMgazo->setPixmap(thumbnail);
    ui->imgMgazo->setEnabled(true);
    ui->imgMgazo->setCursor(Qt::PointingHandCursor);
}

void FrmMondai::showPastResults(std::int64_t questionIndex) {
    ui->lblKakoSeiseki->setText(pastResultsText(state_, questionIndex));
}

void FrmMondai::cmdSelect_Click(int index) {
    if (answerState_ != AnswerState::Answering) return;
    toggleMark(fields_, index);
    showChoice(index, fields_.txtKaito[static_cast<size_t>(index)] == QLatin1String("1"));
}

void FrmMondai::cmdHantei_Click() {
    if (answerState_ != AnswerState::Answering) return;
    if (!anyMarked(fields_)) {
        platform::messageBoxes().ok(this, core::kMessageTitle, kChooseAnswerMessage);
        return;
    }
    const std::int64_t position = run_.Position;
    const VerdictOutcome outcome = applyVerdict(state_, run_, fields_);
    const AnswerLogRecorder *log = answerLogRecorder(run_.Plan);
    unsureVerdict_ = log ? log->lastVerdict() : 0;
    unsurePosition_ = position;

    showVerdictPicture(outcome.correct ? 1 : 0);
    if (position >= 1 && position <= kMaxRunLength)
        cmdRireki[static_cast<size_t>(position - 1)]->setText(outcome.correct ? kCircle : kCross);
    ui->lblScore->setText(scoreText(run_.RunCorrectCount, run_.RunWrongCount));
    ui->txtKAISETSU->setPlainText(withLineFeeds(fields_.txtKAISETSU_HIDDEN));

    const QString &figure = fields_.txtK_GAZO_FILE_NAME;
    ui->cmdKgazo->setEnabled(figuresWanted(state_) && !figure.isEmpty() && core::isPlainFigureName(figure)
                             && ensurePictureFolder(state_, figure));

    setAnswerState(outcome.runOver ? AnswerState::RunOver : AnswerState::Judged);
    showUnsure(true);
    if (core::markAnswersAfterJudging(state_.Preferences)) showAnswerMarks();
    QStringList saveFailures = outcome.saveFailures;
    if (outcome.showJudgment) {
        // The banner is what the user waits for: it is painted first and the run saved right after
        // (or when it closes, should it close before it was ever painted).
        bool saveDue = outcome.saveDue;
        const auto save = [&] {
            if (std::exchange(saveDue, false)) saveFailures = core::saveFiles(state_);
        };
        FrmHantei banner(state_, run_.RunCorrectCount, run_.RunWrongCount, this);
        banner.afterFirstPaint(save);
        banner.exec();
        save();
    }
    if (!saveFailures.isEmpty())
        platform::messageBoxes().ok(this, core::kMessageTitle,
                                    core::saveFailureMessage(saveFailures, state_.ChangedOnDisk));
}

void FrmMondai::cmdHantei_KeyPress(int keyAscii) {
    if (keyAscii != 1) return;
    platform::messageBoxes().ok(this, core::kMessageTitle, correctAnswerMessage(fields_));
}

void FrmMondai::cmdNext_Click() {
    if (answerState_ != AnswerState::Judged) return;
    const NextQuestion next = nextQuestion(state_, run_);
    if (next.newBlock)
        for (auto *button : cmdRireki) button->setText(QString());
    unsureVerdict_ = 0;
    clearQuestionScreen();
    showQuestion(next.index);
    showPastResults(next.index);
}

void FrmMondai::cmdRireki_Click(int index) {
    if (answerState_ == AnswerState::Answering || cmdRireki[static_cast<size_t>(index)]->text().isEmpty()) return;
    const auto p = static_cast<size_t>(index + 1);
    const std::int64_t question = run_.QuestionIndex[p];
    showQuestion(question);
    showPastResults(question);
    ui->txtKAISETSU->setPlainText(withLineFeeds(fields_.txtKAISETSU_HIDDEN));
    for (int n = 1; n <= kChoiceCount; ++n) showChoice(n - 1, run_.Marks[p][static_cast<size_t>(n)] == 1);
    showVerdictPicture(run_.Results[p] == 1 ? 1 : 0);
    // 迷った belongs to the verdict just given, not to the earlier one shown.
    showUnsure(static_cast<std::int64_t>(p) == unsurePosition_);
}

void FrmMondai::cmdHelp_Click() {
    help::openHelp(this);
}

void FrmMondai::storePosition() {
    core::storeWindowPosition(state_, *this);
}

void FrmMondai::openFigureViewer(const QString &fileName, const QString &caption) {
    storePosition();
    state_.PictureFileName = fileName;
    state_.PictureCaption = caption;
    showFigureViewer(state_, this);
}

void FrmMondai::imgMgazo_Click() {
    if (!ui->imgMgazo->isEnabled()) return;
    openFigureViewer(fields_.txtM_GAZO_FILE_NAME, QStringLiteral("図"));
}

void FrmMondai::cmdKgazo_Click() {
    openFigureViewer(fields_.txtK_GAZO_FILE_NAME, QStringLiteral("画像解説"));
}

void FrmMondai::escapeToMenu() {
    const std::int64_t unrecorded =
        unrecordedAnswers(run_, answerState_ != AnswerState::Answering, answerState_ == AnswerState::RunOver);
    if (unrecorded > 0 && !platform::messageBoxes().yesNo(this, core::kMessageTitle, leaveRunQuestion(unrecorded)))
        return;
    close();
}

void FrmMondai::backToMenu() {
    core::returnToMenu(state_, *this, menu_);
}

void FrmMondai::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // A window drawn smaller than its design has just been fitted: the thumbnail follows its label.
    if (hasQuestion() && platform::fittedFactor(*this) != 1.0) showThumbnail();
    if (hasQuestion()) return;
    // Opened without openQuestionWindow on a run that has nothing to ask.
    QTimer::singleShot(0, this, [this] {
        platform::messageBoxes().ok(this, core::kMessageTitle, noQuestionText());
        close();
    });
}

void FrmMondai::closeEvent(QCloseEvent *event) {
    backToMenu();
    event->accept();
}

void FrmMondai::keyPressEvent(QKeyEvent *event) {
    // Keys that no control took: each stands for a button and does what a click on it would do, only
    // while that button is shown and enabled.
    const auto action = questionAction(*event);
    if (!action) {
        QWidget::keyPressEvent(event);
        return;
    }
    QPushButton *target = nullptr;
    switch (*action) {
    case QuestionAction::Choice1:
    case QuestionAction::Choice2:
    case QuestionAction::Choice3:
    case QuestionAction::Choice4:
    case QuestionAction::Choice5:
        target = cmdSelect[static_cast<size_t>(event->key() - Qt::Key_1)];
        break;
    case QuestionAction::NoAnswer:
        target = cmdSelect[kChoiceCount - 1];
        break;
    case QuestionAction::GoOn:
        target = goOnButton();
        break;
    case QuestionAction::Flag:
        target = ui->cmdFusen;
        break;
    case QuestionAction::Unsure:
        target = cmdUnsure_;
        break;
    case QuestionAction::Note:
        target = cmdNote;
        break;
    case QuestionAction::Figure:
        // The figure's key (図): the thumbnail itself takes no focus.
        event->accept();
        if (!event->isAutoRepeat()) imgMgazo_Click();
        return;
    case QuestionAction::TextLarger:
    case QuestionAction::TextSmaller:
    case QuestionAction::TextNormal:
        event->accept();
        changeTextSize(*action);
        return;
    case QuestionAction::ShowAnswer: // on 判定 only (eventFilter)
    case QuestionAction::Leave:      // the window keys' Esc
        break;
    }
    if (!target) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A held key acts once: a held Enter must not run through the verdicts and the questions.
    if (event->isAutoRepeat()) return;
    if (target->isVisible() && target->isEnabled()) target->click();
}

bool FrmMondai::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->cmdHantei && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool ctrlA = questionAction(*key) == QuestionAction::ShowAnswer
                           || (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier))
                           || key->text() == QString(QChar(1));
        if (ctrlA) {
            cmdHantei_KeyPress(1);
            return true;
        }
    }
    if (watched == ui->imgMgazo && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && ui->imgMgazo->rect().contains(mouse->position().toPoint())) {
            imgMgazo_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

FrmMondai *openQuestionWindow(core::AppState &state, RunPlan plan, QWidget *menu) {
    const std::int64_t remaining = state.RemainingCount;
    auto *window = new FrmMondai(state, std::move(plan), menu);
    if (!window->hasQuestion()) {
        state.RemainingCount = remaining;
        platform::messageBoxes().ok(menu, core::kMessageTitle, window->noQuestionText());
        delete window;
        return nullptr;
    }
    core::showInPlaceOfMenu(*window, menu);
    return window;
}

} // namespace drill
