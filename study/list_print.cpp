/*
 * Turns bank questions into printable records and paints them page by page onto a paged device,
 * for paper or for a PDF. printedQuestions gathers each question's heading, text, figure paths,
 * key, explanation, note and answer record. renderQuestions turns each record into a list of Piece
 * values through PageWriter's add methods, and PageWriter::place then chooses the page breaks and
 * draws them. PageWriter keeps the vertical cursor, the page count and whether a page has begun,
 * and the first place or nextPage call begins the first page. writePdf runs renderQuestions on a
 * QPdfWriter over a QSaveFile, so the file takes its name only after rendering and commit both
 * succeed.
 */
#include "study/list_print.h"

#include "core/figure_name.h"
#include "core/genre_table.h"
#include "core/memo_file.h"
#include "drill/figure_search.h"
#include "drill/question_text.h"
#include "platform/japanese_ui.h"
#include "study/study_logic.h"

#include <QFileInfo>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace study {
namespace {

QString withoutCr(QString text) {
    // The kCrLf pairs are replaced before any lone CR, so each break in the text ends up as a
    // single \n that the callers split or print on.
    text.replace(drill::kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Builds the record line. lastResults with the full history length returns one mark for every
// answer and skips non-answers, so marks.size() is the times answered and marks.back() is the
// latest result. For example, Correct, a non-answer, Wrong gives "○×": 2 answers, last ×, mastery
// Wrong.
QString recordText(const core::AppState &state, const QString &id) {
    const std::vector<core::AnswerResult> results = state.QuestionHistory.resultsOf(id);
    const QString marks = lastResults(results, static_cast<int>(results.size()));
    const Mastery level = masteryOf(results);
    // With no answers recorded, the shorter form is used, which has no last result.
    if (marks.isEmpty())
        return QStringLiteral("解答 0回　習熟度 %1（%2）").arg(masterySymbol(level), masteryName(level));
    return QStringLiteral("解答 %1回　最後 %2　習熟度 %3（%4）")
        .arg(marks.size())
        .arg(marks.back())
        .arg(masterySymbol(level), masteryName(level));
}

// What is drawn, in the device's units: a line of text at its place, a figure, or a rule.
struct Piece {
    // Every kind has a height, which place adds to the cursor. Space and Rule pieces are dropped
    // when they would be the first thing on a new page.
    enum Kind { Text, Figure, Rule, Space } kind = Text;
    QString text;
    QFont font;
    qreal x = 0;
    // The distance from the top of a text line down to its baseline, where draw puts the text.
    qreal ascent = 0;
    // The vertical advance: 1.2 line heights for text, and the scaled figure plus 3 mm for a
    // figure.
    qreal height = 0;
    QString figure; // path, loaded when drawn
    QSizeF size;    // the figure's size on the page
    QImage image;
};

// Paints within body_, which is the printable area minus a 9 mm header band and an 8 mm footer
// band. It draws the header and the page number each time a page begins.
class PageWriter {
public:
    PageWriter(QPagedPaintDevice &device, QPainter &painter, const PrintOptions &options)
        : device_(device), painter_(painter), options_(options) {
        const int dpi = device.logicalDpiX();
        // Device pixels per millimetre. At the PDF's 600 dpi this is 600 / 25.4 ≈ 23.6, so mm(4) ≈
        // 94.5 px.
        unit_ = dpi / 25.4;
        const QRectF paint = device.pageLayout().paintRectPixels(dpi);
        // Only the size of the paint rect is kept, with its origin at 0,0, where the painter's
        // origin sits.
        page_ = QRectF(0, 0, paint.width(), paint.height());
        small_ = QFont(platform::kGothicFont);
        small_.setPointSizeF(8.5);
        const qreal headerHeight = 9 * unit_;
        // At 600 dpi, about 212.6 px come off the top for the header and about 189 px off the
        // bottom for the page number.
        body_ = page_.adjusted(0, headerHeight, 0, -8 * unit_);
    }

    qreal mm(qreal value) const { return value * unit_; }
    qreal width() const { return body_.width(); }
    qreal pageHeight() const { return body_.height(); }
    qreal remaining() const { return body_.bottom() - y_; }

    // Lays out text in the given width: one piece a line, broken where Japanese may break.
    void addText(std::vector<Piece> &pieces, const QString &text, const QFont &font, qreal indent,
                 qreal hangingIndent = 0) const {
        const qreal lineWidth = width() - indent;
        const QStringList paragraphs = withoutCr(text).split(QLatin1Char('\n'));
        for (const QString &paragraph : paragraphs) {
            // A blank paragraph becomes a gap of half a line rather than a full empty line.
            if (paragraph.trimmed().isEmpty()) {
                pieces.push_back({Piece::Space, {}, font, 0, 0, QFontMetricsF(font, &device_).height() * 0.5});
                continue;
            }
            // The layout uses the device's own metrics, so the line breaks match what is actually
            // painted.
            QTextLayout layout(paragraph, font, &device_);
            QTextOption option;
            // Lets text without spaces, such as Japanese, wrap between any two characters.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            bool first = true;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The first line starts at indent. Later lines move right by hangingIndent and
                // lose that much width. For the question text, with indent 3 mm and hanging indent
                // 4 mm, wrapped lines start at 7 mm.
                const qreal inset = first ? 0 : hangingIndent;
                line.setLineWidth(lineWidth - inset);
                Piece piece;
                piece.kind = Piece::Text;
                piece.text = paragraph.mid(line.textStart(), line.textLength());
                while (piece.text.endsWith(QLatin1Char(' '))) piece.text.chop(1);
                piece.font = font;
                piece.x = indent + inset;
                piece.ascent = line.ascent();
                // The extra 0.2 of a line height is the leading between lines.
                piece.height = line.height() * 1.2;
                pieces.push_back(std::move(piece));
                first = false;
            }
            layout.endLayout();
        }
    }

    void addSpace(std::vector<Piece> &pieces, qreal height) const {
        pieces.push_back({Piece::Space, {}, {}, 0, 0, height});
    }

    // The rule takes 4 mm of height, and draw puts its line at the middle.
    void addRule(std::vector<Piece> &pieces) const { pieces.push_back({Piece::Rule, {}, {}, 0, 0, mm(4)}); }

    // A figure fitted into at most 60 % of the width and 60 mm of height, its aspect kept.
    void addFigure(std::vector<Piece> &pieces, const QString &path, const QImage &image, qreal indent) const {
        // A figure that could not be loaded adds no piece, so it leaves no gap.
        if (image.isNull()) return;
        // For example, with a body 180 mm wide and an indent of 6 mm, the box is min(108, 174) =
        // 108 mm wide by 60 mm high.
        const QSizeF box(std::min(width() * 0.6, width() - indent), mm(60));
        Piece piece;
        piece.kind = Piece::Figure;
        piece.figure = path;
        piece.image = image;
        piece.x = indent;
        // The image is scaled up or down to fit the box. An 800×600 image in a 108×60 mm box is
        // scaled by min(0.135, 0.1) = 0.1, giving 80×60 mm.
        piece.size = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatio);
        // The extra 3 mm is 1 mm above the figure, since draw offsets it by mm(1), and 2 mm below
        // it.
        piece.height = piece.size.height() + mm(3);
        pieces.push_back(std::move(piece));
    }

    // Draws the pieces of one question: on this page when they fit, else on the next; a question taller
    // than a page goes on piece by piece.
    bool place(const std::vector<Piece> &pieces) {
        qreal total = 0;
        for (const Piece &piece : pieces) total += piece.height;
        const bool fitsOnAPage = total <= pageHeight();
        // A new page is begun when none has been started yet, or when the whole question fits on a
        // fresh page but not in what is left of a page that already has something on it. A
        // question taller than a page starts where the cursor is.
        if (!started_ || (total > remaining() && fitsOnAPage && y_ > body_.top()))
            if (!nextPage()) return false;
        for (const Piece &piece : pieces) {
            // Inside a question, a piece that overflows moves to the next page. The check on y_
            // keeps a piece taller than a whole page from forcing page after page: it is drawn at
            // the top anyway.
            if (piece.height > remaining() && y_ > body_.top()) {
                if (!nextPage()) return false;
                // A space or rule that would open a page is skipped, and the cursor stays at the
                // top.
                if (piece.kind == Piece::Space || piece.kind == Piece::Rule) continue;
            }
            draw(piece);
            y_ += piece.height;
        }
        return true;
    }

    bool nextPage() {
        // The device already holds its first page, so only the calls after it ask for a new one. A
        // failed newPage stops the printing.
        if (started_ && !device_.newPage()) return false;
        return startPage();
    }

    bool started() const { return started_; }
    qreal top() const { return body_.top(); }
    qreal y() const { return y_; }
    void setY(qreal y) { y_ = y; }
    int pageNumber() const { return pageNumber_; }
    QPainter &painter() { return painter_; }

private:
    // Draws the list name at top left, the date right-aligned, a thin line under both, and "- n -"
    // centred at the foot of the page.
    bool startPage() {
        started_ = true;
        ++pageNumber_;
        y_ = body_.top();
        painter_.setPen(Qt::black);
        painter_.setFont(small_);
        const QFontMetricsF metrics(small_, &device_);
        const qreal base = metrics.ascent();
        painter_.drawText(QPointF(0, base), options_.listName);
        // An invalid date gives an empty string, so the right side of the header stays blank.
        const QString date = options_.date.isValid() ? QStringLiteral("%1年%2月%3日")
                                                           .arg(options_.date.year())
                                                           .arg(options_.date.month())
                                                           .arg(options_.date.day())
                                                     : QString();
        painter_.drawText(QPointF(page_.right() - metrics.horizontalAdvance(date), base), date);
        painter_.setPen(QPen(Qt::black, mm(0.2)));
        painter_.drawLine(QPointF(0, metrics.height() + mm(1)), QPointF(page_.right(), metrics.height() + mm(1)));
        const QString number = QStringLiteral("- %1 -").arg(pageNumber_);
        painter_.drawText(
            QPointF((page_.width() - metrics.horizontalAdvance(number)) / 2, page_.bottom() - metrics.descent()),
            number);
        return true;
    }

    void draw(const Piece &piece) {
        switch (piece.kind) {
        case Piece::Text:
            painter_.setPen(Qt::black);
            painter_.setFont(piece.font);
            // Text is drawn with its baseline at the cursor plus the line's ascent.
            painter_.drawText(QPointF(body_.left() + piece.x, y_ + piece.ascent), piece.text);
            break;
        case Piece::Figure:
            // The image at its own resolution scaled into the box: sharp at any zoom and on paper.
            painter_.drawImage(QRectF(QPointF(body_.left() + piece.x, y_ + mm(1)), piece.size), piece.image);
            break;
        case Piece::Rule:
            // The rule is grey and spans the full body width.
            painter_.setPen(QPen(QColor(140, 140, 140), mm(0.2)));
            painter_.drawLine(QPointF(body_.left(), y_ + piece.height / 2),
                              QPointF(body_.right(), y_ + piece.height / 2));
            break;
        case Piece::Space:
            break;
        }
    }

    QPagedPaintDevice &device_;
    QPainter &painter_;
    // Held by reference: the options must outlive the writer.
    const PrintOptions &options_;
    qreal unit_ = 1;
    QRectF page_;
    QRectF body_;
    QFont small_;
    // The top of the next piece, in painter coordinates, measured from body_.top().
    qreal y_ = 0;
    bool started_ = false;
    // Counts the pages begun, starting from 1.
    int pageNumber_ = 0;
};

QFont fontOf(const QString &family, qreal points) {
    QFont font(family);
    font.setPointSizeF(points);
    // Glyphs as text in the PDF: no hinting to the device's pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

// Bank indices are 1-based. Any index outside the bank is skipped, so the result can be shorter
// than indices.
std::vector<PrintedQuestion> printedQuestions(core::AppState &state, const std::vector<std::int64_t> &indices) {
    std::vector<PrintedQuestion> out;
    out.reserve(indices.size());
    const auto figurePath = [&](const QString &name) {
        // A figure path is empty when there is no name, the name is not a plain figure name, or
        // ensurePictureFolder fails. Otherwise it is PictureFolder joined with the name.
        if (name.isEmpty() || !core::isPlainFigureName(name) || !drill::ensurePictureFolder(state, name))
            return QString();
        return state.PictureFolder + name;
    };
    for (const std::int64_t index : indices) {
        if (index < 1 || index > state.QuestionBank.count()) continue;
        const core::QuestionRecord &question = state.QuestionBank.question(index);
        PrintedQuestion printed;
        printed.id = question.MONDAI_ID;
        const int genre = core::genreIndexOfCode(question.GENRE);
        printed.heading = question.SYUTUDAI_NEN;
        // The genre name is added, after a full-width space, only for a genre index above 0.
        if (genre > 0) printed.heading += QStringLiteral("　") + core::GenreTable()[static_cast<size_t>(genre)].name;
        printed.text = withoutCr(drill::expandQuestionText(question.MONDAI)).trimmed();
        printed.figure = figurePath(question.M_GAZO_FILE_NAME);
        printed.key = drill::answerText(question);
        // A question without an answer text gets kNoAnswerCaption, so the key is never blank.
        if (printed.key.isEmpty()) printed.key = drill::kNoAnswerCaption;
        QString explanation = question.KAISETSU;
        // Each † in the explanation becomes a line break.
        explanation.replace(QStringLiteral("†"), QStringLiteral("\n"));
        printed.explanation = withoutCr(explanation).trimmed();
        printed.explanationFigure = figurePath(question.K_GAZO_FILE_NAME);
        printed.note = core::noteOf(state, question.MONDAI_ID);
        printed.record = recordText(state, question.MONDAI_ID);
        out.push_back(std::move(printed));
    }
    return out;
}

QPageLayout printPageLayout(PrintPaper paper) {
    // Any paper other than B5 gives A4. The margins are 15 mm left and right and 12 mm top and
    // bottom.
    return QPageLayout(QPageSize(paper == PrintPaper::B5 ? QPageSize::JisB5 : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

bool renderQuestions(QPagedPaintDevice &device, const std::vector<PrintedQuestion> &questions,
                     const PrintOptions &options, const FigureLoader &loadFigure, const PrintProgress &progress) {
    QPainter painter;
    // If painting cannot begin on the device, nothing is drawn and false is returned.
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    PageWriter pages(device, painter, options);

    // The IPA fonts through the substitutions of the forms' names: embedded in a PDF as subsets, as text.
    const QFont heading = fontOf(platform::kGothicFont, 10.5);
    const QFont body = fontOf(platform::kMinchoFont, 10.5);
    const QFont label = fontOf(platform::kGothicFont, 9.5);
    const QFont small = fontOf(platform::kMinchoFont, 9.5);
    const bool withExplanations = options.layout == PrintLayout::WithExplanations;
    const int total = static_cast<int>(questions.size());

    // Each question is built as a whole list of pieces first, so place can keep it on one page
    // when it fits.
    for (int n = 0; n < total; ++n) {
        const PrintedQuestion &question = questions[static_cast<size_t>(n)];
        std::vector<Piece> pieces;
        pages.addText(pieces,
                      withExplanations ? QStringLiteral("問題 %1　%2").arg(question.id, question.heading)
                                       : QStringLiteral("問%1　（%2）").arg(n + 1).arg(question.id),
                      heading, 0);
        pages.addSpace(pieces, pages.mm(1));
        pages.addText(pieces, question.text, body, pages.mm(3), pages.mm(4));
        if (!question.figure.isEmpty())
            pages.addFigure(pieces, question.figure, loadFigure(question.figure), pages.mm(3));
        if (withExplanations) {
            pages.addSpace(pieces, pages.mm(1.5));
            pages.addText(pieces, QStringLiteral("【解答】") + question.key, label, pages.mm(3));
            if (!question.explanation.isEmpty()) {
                pages.addText(pieces, QStringLiteral("【解説】"), label, pages.mm(3));
                pages.addText(pieces, question.explanation, small, pages.mm(6));
            }
            if (!question.explanationFigure.isEmpty())
                pages.addFigure(pieces, question.explanationFigure, loadFigure(question.explanationFigure),
                                pages.mm(6));
            if (!question.note.isEmpty()) {
                pages.addText(pieces, QStringLiteral("【メモ】"), label, pages.mm(3));
                pages.addText(pieces, question.note, small, pages.mm(6));
            }
            pages.addText(pieces, QStringLiteral("【記録】") + question.record, label, pages.mm(3));
        }
        pages.addRule(pieces);
        if (!pages.place(pieces)) return false;
        // Progress is told after each question is placed. A false reply stops the rendering with
        // false.
        if (progress && !progress(n + 1, total)) return false;
    }
    // Only an empty list leaves no page started. It still gets one page with the header and the
    // page number.
    if (!pages.started() && !pages.nextPage()) return false;

    if (!withExplanations && total > 0) {
        // The keys on pages of their own at the end, in columns.
        if (!pages.nextPage()) return false;
        std::vector<Piece> title;
        pages.addText(title, QStringLiteral("解答一覧"), fontOf(platform::kGothicFont, 12), 0);
        pages.addSpace(title, pages.mm(2));
        if (!pages.place(title)) return false;
        const qreal columnWidth = pages.mm(58);
        // The number of 58 mm columns that fit, and at least one. An A4 body 180 mm wide gives 3
        // columns, and a B5 body 152 mm wide gives 2.
        const int columns = std::max(1, static_cast<int>(pages.width() / columnWidth));
        const QFontMetricsF metrics(body, &device);
        const qreal lineHeight = metrics.height() * 1.3;
        qreal columnTop = pages.y();
        int column = 0;
        qreal y = columnTop;
        for (int n = 0; n < total; ++n) {
            // When the next line would pass the body's bottom, the list moves to the next column,
            // back at columnTop. Past the last column it begins a new page, where the columns
            // start at the body's top rather than under the title.
            if (y + lineHeight > pages.top() + pages.pageHeight()) {
                if (++column == columns) {
                    if (!pages.nextPage()) return false;
                    column = 0;
                    columnTop = pages.y();
                }
                y = columnTop;
            }
            const PrintedQuestion &question = questions[static_cast<size_t>(n)];
            painter.setFont(body);
            painter.setPen(Qt::black);
            const qreal x = column * columnWidth;
            painter.drawText(QPointF(x, y + metrics.ascent()),
                             QStringLiteral("問%1（%2）　%3").arg(n + 1).arg(question.id, question.key));
            y += lineHeight;
        }
    }
    // The result of ending the painter is the result of the whole rendering.
    return painter.end();
}

PdfOutcome writePdf(const QString &path, const std::vector<PrintedQuestion> &questions, const PrintOptions &options,
                    const FigureLoader &loadFigure, const PrintProgress &progress) {
    PdfOutcome outcome;
    // QSaveFile writes to a temporary file, and only commit puts it in place under path.
    QSaveFile file(path);
    // Never the file itself: a PDF cut short must not take the name.
    file.setDirectWriteFallback(false);
    // Messages name only the file, not its folder.
    const QString shown = QFileInfo(path).fileName();
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.error =
            QStringLiteral(
                "「%1」を作れませんでした。保存先のフォルダーがあり、書き込めることを確かめてください。\n（%2）")
                .arg(shown, file.errorString());
        return outcome;
    }
    bool rendered = false;
    bool stopped = false;
    // Remembers whether the caller asked to stop. A stop and a render failure both make
    // renderQuestions return false, and this tells them apart.
    const PrintProgress watched = [&](int done, int total) {
        stopped = progress && !progress(done, total);
        return !stopped;
    };
    {
        // The writer lives only in this block, so it is destroyed before the file is committed or
        // cancelled.
        QPdfWriter writer(&file);
        writer.setPageLayout(printPageLayout(options.paper));
        // 600 dpi sets the device units that PageWriter measures in millimetres.
        writer.setResolution(600);
        writer.setTitle(options.listName);
        writer.setCreator(QStringLiteral("velk"));
        rendered = renderQuestions(writer, questions, options, loadFigure, watched);
    }
    if (stopped) {
        // A stop discards the temporary file, and it is reported as a cancel rather than an error.
        file.cancelWriting();
        outcome.cancelled = true;
        return outcome;
    }
    // commit is reached only when rendering succeeded and the file reports no error. Any failure
    // discards the temporary file.
    if (!rendered || file.error() != QFileDevice::NoError || !file.commit()) {
        outcome.error =
            QStringLiteral("「%1」を保存できませんでした。ディスクの空きが足りないか、書き込めない場所です。"
                           "ファイルは作っていません。\n（%2）")
                .arg(shown, file.errorString());
        file.cancelWriting();
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

// No filter parts gives the title for all questions. Otherwise the parts are joined with ・, so
// {"A", "B"} gives "学習状況：A・B".
QString printListName(const QStringList &filterParts) {
    if (filterParts.isEmpty()) return QStringLiteral("学習状況：すべての問題");
    return QStringLiteral("学習状況：") + filterParts.join(QStringLiteral("・"));
}

} // namespace study
