#pragma once
// The candidate's notes (メモ) in "memo": UTF-8, one question a line, "<id> TAB <note>", LF. Inside a note a
// backslash, a line break, a carriage return and a tab are written as \\ \n \r \t, so that a note of any
// text reads back as it was written.
#include "core/state_files.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

namespace core {

using Notes = std::map<QString, QString>;

// The notes of a stored file; nullopt when it is damaged: not UTF-8, a line without its tab, an id that
// cannot be a question id, an escape that is none of the four, or the same id twice. Empty lines and
// empty notes are skipped; CR LF line ends are accepted.
std::optional<Notes> parseNotes(const QByteArray &image);

// The stored form: the ids in order, each line ended by LF; questions without a note are left out.
QByteArray notesImage(const Notes &notes);

// A note's text with its line breaks escaped, and back; nullopt for an escape that is none of the four.
QString escapeNote(const QString &note);
std::optional<QString> unescapeNote(QStringView stored);

// The note of a question ("" when it has none), and changing it; an empty (or blank) note removes it.
QString noteOf(const AppState &state, const QString &questionId);
void setNote(AppState &state, const QString &questionId, const QString &note);
bool hasNote(const AppState &state, const QString &questionId);

// Fills Notes from "memo" as read. A missing file leaves no notes; a damaged one leaves no notes and sets
// NotesUnreadable, and stays as it is until a save keeps it aside.
void readNotesImage(AppState &state, const StoredImage &file);

// Writes "memo" atomically, only when it would hold something else than what velk last read or wrote.
// Nothing is written while there is nothing to keep. A damaged file is first kept as "memo.bak".
SaveOutcome saveNotes(AppState &state);

// The note editor's own save, between the save points of the others: the same rules as saveFiles for
// this one file (a file refused for its size is never written, one changed on disk is left alone and
// named in ChangedOnDisk).
SaveOutcome saveNotesNow(AppState &state);

} // namespace core
