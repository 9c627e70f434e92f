#pragma once
// The answer history "rireki": code page 932, one fixed-width record a line, CR LF.
#include "core/state_files.h"

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace core {

// Fills QuestionHistory from the file as read. A file that exists but cannot be read leaves the history
// empty and sets HistoryUnreadable.
void readHistoryImage(AppState &state, const StoredImage &history);

// The bytes a save writes; nullopt when a value has no code page 932 form.
std::optional<QByteArray> historyImage(const AppState &state);

// Writes "rireki" atomically. A history that could not be read at start-up is first kept as "rireki.bak"
// (once; an earlier copy moves to "rireki.bak.N"), and never replaced by an empty one: it is left as it is
// until the history holds something.
bool historyLeftAsIs(const AppState &state);
SaveOutcome saveHistory(AppState &state);

// Before the history is cleared: the history in memory is kept as "rireki.bak" beside "rireki", replacing
// the copy an earlier clear kept. A ".bak" that cannot be read as a history is the only copy of a damaged
// history and is never replaced: it first moves to the first free "rireki.bak.N". False when the copy
// could not be written; the history must then stay as it is.
bool keepHistoryCopy(const AppState &state);
QString historyCopyFileName(const AppState &state);

// The stored line of one history record and back. The line is fixed-width whatever the record holds: an id
// column of seven characters, one printable ASCII character for the result, range symbol and exclusion flag
// (else " "), and one of the ten genre codes (else " ").
QString historyLine(const HistoryRecord &record);
// The same line appended to text, with no string of its own.
void appendHistoryLine(QString &text, const HistoryRecord &record);
// The longest line: seven id columns, three one-character columns and a three-character genre code.
inline constexpr qsizetype kHistoryLineWidth = 13;
// A text for a one-character column (the range symbol a run stores): its only character, else " ".
QChar historySymbolColumn(const QString &text);
HistoryRecord historyRecordFromLine(QStringView line);

} // namespace core
