/*
 * Implements the per-question note editor, a modal dialog that reads the note from the shared
 * AppState and writes every edit straight back into it. It saves the notes file a while after the
 * first unsaved change, on close, and in the destructor when the dialog was never closed. saveNow
 * is the one save path. changed_ marks unsaved edits, the single-shot timer batches them, and
 * closed_ stops the destructor from saving again after done. editNote runs the dialog and then
 * reports whether a note exists.
 */
#include "notes/frm_memo.h"

#include "core/app_state.h"
#include "core/memo_file.h"
#include "core/messages.h"
#include "core/window_navigation.h"
#include "platform/clock.h"
#include "platform/focus_frame.h"
#include "platform/japanese_ui.h"
#include "platform/message_box.h"
#include "platform/window_keys.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace notes {
namespace {

const QString kSizeKey = QStringLiteral("memo.size");

// The ChangedOnDisk list separates a file rewritten by another program from any other write
// failure, so the user gets the matching advice.
QString saveFailureText(const core::AppState &state) {
    if (state.ChangedOnDisk.contains(state.NoteFileName))
        return QStringLiteral("メモのファイル「%1」がほかのプログラムに書き換えられたため、保存していません。")
            .arg(state.NoteFileName);
    return QStringLiteral(
               "メモのファイル「%1」を保存できませんでした（ディスクの空きや書き込みの権限を確かめてください）。")
        .arg(state.NoteFileName);
}

} // namespace

QString firstLineOf(const QString &questionText) {
    // Stored texts mark their line breaks with "†" as well as CR LF.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n†]"));
    // SectionSkipEmpty skips leading breaks, so a text that begins with a line break still shows
    // its first non-empty line.
    QString line = questionText.section(breaks, 0, 0, QString::SectionSkipEmpty).trimmed();
    constexpr int kShown = 60;
    // A line over 60 characters keeps its first 59 and ends with an ellipsis, so the shown line is
    // at most 60 characters long.
    if (line.size() > kShown) line = line.left(kShown - 1) + QChar(0x2026);
    return line;
}

FrmMemo::FrmMemo(core::AppState &state, const QString &questionId, const QString &questionText, QWidget *parent)
    : QDialog(parent), state_(state), questionId_(questionId) {
    setObjectName(QStringLiteral("FrmMemo"));
    setWindowTitle(QStringLiteral("メモ - %1").arg(questionId));
    setSizeGripEnabled(true);
    setFont(platform::formFont(platform::kPGothicFont, 10.5));

    lblQuestion = new QLabel(this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    lblQuestion->setTextFormat(Qt::PlainText);
    lblQuestion->setWordWrap(true);
    lblQuestion->setText(QStringLiteral("問題 %1\n%2").arg(questionId, firstLineOf(questionText)));

    txtMemo = new QPlainTextEdit(this);
    txtMemo->setObjectName(QStringLiteral("txtMemo"));
    txtMemo->setFont(platform::formFont(platform::kGothicFont, 11));
    txtMemo->setPlaceholderText(QStringLiteral("この問題について覚えておきたいことを書きます。"));
    txtMemo->setAccessibleName(QStringLiteral("メモ"));
    // Tab moves on to 閉じる, so that the editor is left by the keyboard as any window is.
    txtMemo->setTabChangesFocus(true);
    txtMemo->setPlainText(core::noteOf(state_, questionId_));
    // The cursor is placed after the existing note so that typing continues it.
    txtMemo->moveCursor(QTextCursor::End);

    lblSaved = new QLabel(this);
    lblSaved->setObjectName(QStringLiteral("lblSaved"));
    lblSaved->setTextFormat(Qt::PlainText);
    lblSaved->setWordWrap(true);

    cmdClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    cmdClose->setToolTip(QStringLiteral("メモを保存して閉じます（Esc キーでも閉じます）"));

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblSaved, 1);
    bottom->addWidget(cmdClose);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblQuestion);
    layout->addWidget(txtMemo, 1);
    layout->addLayout(bottom);
    setTabOrder(txtMemo, cmdClose);

    autoSave_ = new QTimer(this);
    autoSave_->setSingleShot(true);
    autoSave_->setInterval(kAutoSaveMilliseconds);
    connect(autoSave_, &QTimer::timeout, this, [this] { saveNow(); });
    connect(txtMemo, &QPlainTextEdit::textChanged, this, [this] {
        // The notes follow every change, so that a save of the others (the menu's close on SIGTERM) has it.
        core::setNote(state_, questionId_, txtMemo->toPlainText());
        changed_ = true;
        // Only the first change after a save starts the timer; later changes do not restart it.
        // While typing goes on, a save therefore comes every kAutoSaveMilliseconds instead of
        // waiting for a pause.
        if (!autoSave_->isActive()) autoSave_->start();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    platform::useClosingWindowKeys(*this);
    platform::showFocusFrame(*this);

    resize(460, 300);
    if (const auto remembered = state_.Preferences.size(kSizeKey)) {
        const QScreen *shown = screen();
        // The remembered size is shrunk to the screen's available area, so a size saved on a
        // larger screen still fits.
        resize(shown ? remembered->boundedTo(shown->availableGeometry().size()) : *remembered);
    }
    core::centreSmallWindow(*this, state_);
    txtMemo->setFocus();
}

FrmMemo::~FrmMemo() {
    // Destroyed without closing (the program ends while it is open): what was typed is still saved.
    if (!closed_) saveNow();
}

bool FrmMemo::saveNow() {
    // Stopping the timer first keeps a pending autosave from firing just after this save.
    autoSave_->stop();
    if (!changed_) return true;
    core::setNote(state_, questionId_, txtMemo->toPlainText());
    const core::SaveOutcome outcome = core::saveNotesNow(state_);
    // On failure changed_ stays true, so the next attempt (a later change, the close, or the
    // destructor) writes again.
    if (outcome == core::SaveOutcome::Failed) {
        lblSaved->setText(saveFailureText(state_));
        return false;
    }
    changed_ = false;
    lblSaved->setText(QStringLiteral("保存しました（%1）")
                          .arg(platform::clock().now().toLocalTime().toString(QStringLiteral("H:mm:ss"))));
    return true;
}

void FrmMemo::done(int result) {
    // The size is stored before the save, so it is kept whether or not the save works. A failed
    // save is reported, but the dialog still closes.
    state_.Preferences.setSize(kSizeKey, size());
    if (!saveNow()) platform::messageBoxes().ok(this, core::kMessageTitle, saveFailureText(state_));
    // Set before the base class closes, so the destructor does not save a second time.
    closed_ = true;
    QDialog::done(result);
}

bool editNote(core::AppState &state, const QString &questionId, const QString &questionText, QWidget *parent) {
    // A blank id opens nothing and reports no note.
    if (questionId.trimmed().isEmpty()) return false;
    FrmMemo editor(state, questionId, questionText, parent);
    editor.exec();
    // The result reflects the stored note after closing, so it is also true when an older note was
    // left unedited.
    return core::hasNote(state, questionId);
}

} // namespace notes
