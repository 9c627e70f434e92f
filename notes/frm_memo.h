#pragma once
// FrmMemo: the note editor (メモ) of one question. Modal over the window that opens it: while it is open
// every key types into the note and none reaches the run; Esc closes it. The note is saved when the editor
// closes and, while it is open, a few seconds after each change, so a crash loses at most those seconds.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace core {
struct AppState;
}

namespace notes {

// How long a change waits before it is saved while the editor stays open.
inline constexpr int kAutoSaveMilliseconds = 3000;

class FrmMemo : public QDialog {
    Q_OBJECT
public:
    // questionText: the question as stored; its first line is shown under the id.
    FrmMemo(core::AppState &state, const QString &questionId, const QString &questionText, QWidget *parent);
    ~FrmMemo() override;

    QLabel *lblQuestion = nullptr;
    QPlainTextEdit *txtMemo = nullptr;
    QLabel *lblSaved = nullptr;
    QPushButton *cmdClose = nullptr;

    // Puts the text into the notes and writes the file when it changed; false when the write failed.
    bool saveNow();

protected:
    void done(int result) override;

private:
    core::AppState &state_;
    QString questionId_;
    QTimer *autoSave_ = nullptr;
    bool changed_ = false;
    bool closed_ = false;
};

// The first line of a question's text, for the editor's heading and the like.
QString firstLineOf(const QString &questionText);

// Opens the editor on a question and returns when it has closed; true when the question has a note then.
bool editNote(core::AppState &state, const QString &questionId, const QString &questionText, QWidget *parent);

} // namespace notes
