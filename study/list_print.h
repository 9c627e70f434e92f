#pragma once
// The overview's list on paper or in a PDF: each question with its figure, key, explanation, note and record
// (問題と解説), or a test sheet with the keys on a 解答一覧 at the end (問題だけ). A4 or B5 (JIS) portrait, a
// header with the list's name and the date, numbered pages; a question is not split across pages where it
// fits on one.
#include "core/app_state.h"

#include <QDate>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QPagedPaintDevice;

namespace study {

enum class PrintPaper { A4, B5 };
enum class PrintLayout { WithExplanations, QuestionsOnly };

struct PrintOptions {
    PrintPaper paper = PrintPaper::A4;
    PrintLayout layout = PrintLayout::WithExplanations;
    QString listName;
    QDate date;
};

// One question as it is printed.
struct PrintedQuestion {
    QString id;
    QString heading;     // the examination and the genre
    QString text;        // the stem and its choices, one to a line
    QString figure;      // the question's figure (a Windows-style path), "" for none
    QString key;         // the correct choices
    QString explanation; // with its line breaks
    QString explanationFigure;
    QString note;   // the candidate's note
    QString record; // times answered, last result, level
};

// The questions at these bank indices, in that order; the figure folder is searched once when a figure
// needs it.
std::vector<PrintedQuestion> printedQuestions(core::AppState &state, const std::vector<std::int64_t> &indices);

// The page: the paper, portrait, with margins.
QPageLayout printPageLayout(PrintPaper paper);

// Loads a figure by its Windows-style path; a null image when it cannot be loaded.
using FigureLoader = std::function<QImage(const QString &windowsPath)>;
// Told after each question with the count done and the total; false stops the printing.
using PrintProgress = std::function<bool(int done, int total)>;

// Draws the questions on the device, whose page layout is already set. False when progress stopped it
// or the device could not be painted on.
bool renderQuestions(QPagedPaintDevice &device, const std::vector<PrintedQuestion> &questions,
                     const PrintOptions &options, const FigureLoader &loadFigure, const PrintProgress &progress = {});

struct PdfOutcome {
    bool written = false;
    bool cancelled = false;
    QString error; // why it failed, in words for the user
};

// Writes the PDF to path through a temporary file beside it, renamed over the name only when whole: a
// failure or a cancel leaves no file (and an earlier file of that name as it was).
PdfOutcome writePdf(const QString &path, const std::vector<PrintedQuestion> &questions, const PrintOptions &options,
                    const FigureLoader &loadFigure, const PrintProgress &progress = {});

// The name of the list as the header shows it, from the overview's filter in words.
QString printListName(const QStringList &filterParts);

} // namespace study
