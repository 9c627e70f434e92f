// What velk's test programs share: a scripted random source, a recording browser, bank, history and
// figure fixtures, small look-ups on files and windows, and a way to answer a modal dialog.
#pragma once

#include "core/app_state.h"
#include "core/bank_file.h"
#include "platform/browser.h"
#include "platform/random_source.h"

#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

namespace testsupport {

// Hands out the values a test has lined up, then 0.
class ScriptedRandom final : public platform::RandomSource {
public:
    QList<double> values;
    double uniform() override { return values.isEmpty() ? 0.0 : values.takeFirst(); }
};

// Remembers every page it is asked to open; answers as told. giveUp is what the browser asked last would
// call on giving up later; a test calls it to play that browser.
class RecordingBrowser final : public platform::BrowserLauncher {
public:
    QList<QUrl> opened;
    bool answer = true;
    std::function<void()> giveUp;
    bool open(const QUrl &url, std::function<void()> failed) override {
        opened.append(url);
        giveUp = std::move(failed);
        return answer;
    }
};

// The whole content of a file, or nothing when it cannot be read.
inline QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a file whole (or fails the test).
inline void writeAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The stored form of bank lines, each ended by CR LF.
inline QByteArray storedLines(const QStringList &lines) {
    QByteArray out;
    for (const QString &line : lines) out += *core::EncodeLine(line) + "\r\n";
    return out;
}

// The number of CRLF-ended lines in a file, or -1 when it cannot be read.
inline int fileLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return static_cast<int>(file.readAll().count("\r\n"));
}

// Ids of numbered fixture questions: 4200000, 4200001, ...
inline QString numberedId(int i) {
    return QStringLiteral("42%1").arg(i, 5, 10, QLatin1Char('0'));
}

// A bank record whose text ends in the five choices; seikai "2|4" makes choices 2 and 4 correct.
inline core::QuestionRecord question(const QString &id, const QString &examination, const QString &genre,
                                     const QString &text, const QString &explanation, const QString &seikai) {
    core::QuestionRecord q;
    q.MONDAI_ID = id;
    q.SYUTUDAI_NEN = examination;
    q.GENRE = genre;
    q.MONDAI = text + QStringLiteral("　①甲　②乙　③丙　④丁　⑤戊");
    q.KAISETSU = explanation;
    const QStringList parts = seikai.split(QLatin1Char('|'));
    for (int s = 1; s <= 5 && s <= parts.size(); ++s) q.SEIKAI[s] = parts[s - 1];
    return q;
}

// Replaces the bank with make(1) .. make(count).
inline void fillBank(core::AppState &state, int count, const std::function<core::QuestionRecord(int)> &make) {
    std::vector<core::QuestionRecord> questions;
    for (int i = 1; i <= count; ++i) questions.push_back(make(i));
    state.QuestionBank = core::Bank(std::move(questions));
}

// Changes question `index` (1..count) of the bank.
inline void editQuestion(core::AppState &state, std::int64_t index,
                         const std::function<void(core::QuestionRecord &)> &edit) {
    const auto current = state.QuestionBank.questions();
    std::vector<core::QuestionRecord> questions(current.begin(), current.end());
    edit(questions[static_cast<size_t>(index - 1)]);
    state.QuestionBank = core::Bank(std::move(questions));
}

// Appends one question to the bank.
inline void addQuestion(core::AppState &state, const core::QuestionRecord &question) {
    const auto current = state.QuestionBank.questions();
    std::vector<core::QuestionRecord> questions(current.begin(), current.end());
    questions.push_back(question);
    state.QuestionBank = core::Bank(std::move(questions));
}

// A history record from its columns as characters.
inline core::HistoryRecord historyRecord(const QString &id, char16_t result, const QString &genre, char16_t symbol,
                                         char16_t flag) {
    core::HistoryRecord record;
    record.QuestionId = id;
    record.Result = core::AnswerResult{result};
    record.GenreCode = genre;
    record.RangeSymbol = QChar(symbol);
    record.Exclusion = core::ExclusionFlag{flag};
    return record;
}

// Appends history records one by one.
inline void appendHistory(core::AppState &state, std::initializer_list<core::HistoryRecord> records) {
    for (const auto &record : records) state.QuestionHistory.appendBlock(std::span(&record, 1));
}

// A state that keeps its history and settings files in folder, with every genre selected.
inline core::AppState stateIn(const QString &folder) {
    core::AppState state;
    state.WorkingFolder = folder;
    state.PictureFolderTail = core::kPictureFolderTail;
    for (int g = 1; g <= core::kGenreCount; ++g) state.GenreSelection[g] = QStringLiteral("1");
    return state;
}

// Appends one history record for bank question `question`, with the given result and exclusion flag.
inline void addHistory(core::AppState &state, int question, const char *result, const char *flag,
                       const QString &rangeSymbol = QStringLiteral("*")) {
    const auto &asked = state.QuestionBank.question(question);
    appendHistory(state,
                  {historyRecord(asked.MONDAI_ID, char16_t(result[0]), asked.GENRE,
                                 rangeSymbol.isEmpty() ? u' ' : rangeSymbol.front().unicode(), char16_t(flag[0]))});
}

// A temporary drive root that the drive map uses while this lives (through VELK_DRIVES).
class DriveRoot {
public:
    DriveRoot() : previous_(qgetenv("VELK_DRIVES")) { qputenv("VELK_DRIVES", dir_.path().toLocal8Bit()); }
    ~DriveRoot() { qputenv("VELK_DRIVES", previous_); }
    DriveRoot(const DriveRoot &) = delete;
    DriveRoot &operator=(const DriveRoot &) = delete;

    // The program's folder on drive "c", "e", ...; figures go in its "zuhan".
    QString programFolder(const QString &drive) const {
        return dir_.filePath(QStringLiteral("%1/Program Files/Harwick/Tessel").arg(drive));
    }

private:
    QByteArray previous_;
    QTemporaryDir dir_;
};

// A one-colour picture, its folder made first; false when it could not be written.
inline bool writePicture(const QString &path, QSize size, const QColor &colour, const char *format = nullptr) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, format);
}

// A file that is a picture by its name only.
inline bool writeNotAPicture(const QString &path, const QByteArray &bytes) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The shown top-level windows of one kind.
template <typename Window> QList<Window *> openWindows() {
    QList<Window *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w); window && window->isVisible()) found.append(window);
    return found;
}

// Answers modal dialogs of type Dialog as they are shown (the next one only, or every one while it lives):
// act runs inside the dialog's own event loop, as a user's click would.
template <typename Dialog> class AnswerDialogs final : public QObject {
public:
    enum Scope { NextOnly, EveryOne };
    explicit AnswerDialogs(std::function<void(Dialog &)> act, Scope scope = NextOnly)
        : act_(std::move(act)), scope_(scope) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Show) return false;
        auto *dialog = qobject_cast<Dialog *>(watched);
        if (!dialog || !dialog->isModal()) return false;
        if (scope_ == NextOnly) qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(
            dialog, [dialog, act = act_] { act(*dialog); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(Dialog &)> act_;
    Scope scope_;
};

// Runs the deletions that closed windows leave queued.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
