/*
 * Reads and writes the per-question notes file. parseNotes decodes UTF-8 lines of id, tab and
 * escaped note into the Notes map; notesImage writes the map back through escapeNote, so the two
 * round-trip any note text. setNote and parseNotes both keep blank notes out of the map, and
 * setNote ignores ids that could not be question ids. readNotesImage and saveNotes connect this to
 * the shared state-file rules. saveNotesNow adds the size and changed-on-disk checks before
 * delegating to saveNotes.
 */
#include "core/memo_file.h"

#include "core/bank_file.h"

#include <QStringDecoder>

#include <utility>

#include <algorithm>

namespace core {
namespace {

// Plausible means not all whitespace, at most kQuestionIdLength characters and no control
// character. Spaces inside an id are allowed here, unlike the stricter check in mock_paper.cpp.
bool plausibleId(QStringView id) {
    if (id.trimmed().isEmpty() || id.size() > kQuestionIdLength) return false;
    return std::none_of(id.begin(), id.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Blank means empty after trimming whitespace, so a note of only spaces or line breaks counts as
// none.
bool blank(const QString &note) {
    return note.trimmed().isEmpty();
}

} // namespace

QString escapeNote(const QString &note) {
    QString out;
    out.reserve(note.size() + 8);
    for (const QChar c : note) {
        switch (c.unicode()) {
        case '\\':
            out.append(QLatin1String("\\\\"));
            break;
        case '\n':
            out.append(QLatin1String("\\n"));
            break;
        case '\r':
            out.append(QLatin1String("\\r"));
            break;
        case '\t':
            out.append(QLatin1String("\\t"));
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

// Reverses escapeNote: each backslash takes the character after it. A backslash at the very end,
// or one followed by anything other than \, n, r or t, invalidates the whole text instead of being
// kept literally.
std::optional<QString> unescapeNote(QStringView stored) {
    QString out;
    out.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c != QLatin1Char('\\')) {
            out.append(c);
            continue;
        }
        // A lone backslash at the end has nothing to pair with.
        if (++i == stored.size()) return std::nullopt;
        switch (stored[i].unicode()) {
        case '\\':
            out.append(QLatin1Char('\\'));
            break;
        case 'n':
            out.append(QLatin1Char('\n'));
            break;
        case 'r':
            out.append(QLatin1Char('\r'));
            break;
        case 't':
            out.append(QLatin1Char('\t'));
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

std::optional<Notes> parseNotes(const QByteArray &image) {
    // A stateless decoder over the whole image: any malformed byte sequence sets hasError and
    // rejects the file as a whole.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(image);
    if (utf8.hasError()) return std::nullopt;
    Notes notes;
    bool first = true;
    // A false from the callback marks a damaged line. The result of forEachLine then decides
    // whether any notes are returned at all.
    const bool ok = forEachLine(QStringView(text), [&](QStringView line) {
        // A byte order mark that an editor put in front of the first line is no part of the id.
        if (std::exchange(first, false) && line.startsWith(QChar(0xFEFF))) line = line.sliced(1);
        if (line.isEmpty()) return true;
        // The first tab separates id from note. Any later tab stays in the note; escapeNote writes
        // tabs as \t, so a stored note contains none.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0 || !plausibleId(line.left(tab))) return false;
        const auto note = unescapeNote(line.sliced(tab + 1));
        if (!note) return false;
        const QString id = line.left(tab).toString();
        // Two notes for one question: neither may be lost by choosing one.
        if (notes.contains(id)) return false;
        // A blank note is read but not stored, matching setNote.
        if (!blank(*note)) notes.emplace(id, *note);
        return true;
    });
    if (!ok) return std::nullopt;
    return notes;
}

// Ids come out in the map's QString order, each line ended by LF. Blank notes are skipped, so an
// empty map gives an empty image.
QByteArray notesImage(const Notes &notes) {
    QByteArray image;
    for (const auto &[id, note] : notes) {
        if (blank(note)) continue;
        image.append(id.toUtf8()).append('\t').append(escapeNote(note).toUtf8()).append('\n');
    }
    return image;
}

// An id without a note gives a null QString.
QString noteOf(const AppState &state, const QString &questionId) {
    const auto found = state.Notes.find(questionId);
    return found == state.Notes.end() ? QString() : found->second;
}

// An implausible id is ignored without a message. Such a note therefore never reaches the file,
// where parseNotes would reject the id.
void setNote(AppState &state, const QString &questionId, const QString &note) {
    if (!plausibleId(questionId)) return;
    if (blank(note))
        state.Notes.erase(questionId);
    else
        state.Notes[questionId] = note;
}

bool hasNote(const AppState &state, const QString &questionId) {
    return state.Notes.contains(questionId);
}

void readNotesImage(AppState &state, const StoredImage &file) {
    readLeniently(file, state.Notes, state.NotesUnreadable, parseNotes);
}

SaveOutcome saveNotes(AppState &state) {
    const QByteArray image = notesImage(state.Notes);
    // Skipped when the image equals what was last seen on disk. After a damaged read the save must
    // still run, so that the damaged file is kept aside.
    if (!state.NotesUnreadable && sameAsSeen(state, state.NoteFileName, image)) return SaveOutcome::Skipped;
    // The empty-map flag tells saveKeepingDamaged there is nothing to keep.
    return saveKeepingDamaged(state, state.NoteFileName, state.NotesUnreadable, state.Notes.empty(), image);
}

SaveOutcome saveNotesNow(AppState &state) {
    const QString &name = state.NoteFileName;
    if (state.TooLargeFiles.contains(name)) return SaveOutcome::Skipped;
    // A file changed on disk since it was read is left alone. Its name is added to ChangedOnDisk
    // only once, and the save counts as failed.
    if (changedOnDisk(state, name)) {
        if (!state.ChangedOnDisk.contains(name)) state.ChangedOnDisk.append(name);
        return SaveOutcome::Failed;
    }
    return saveNotes(state);
}

} // namespace core
