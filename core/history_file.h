#pragma once
// The answer history "rireki" and the settings "set1" and "set2": code page 932, one value or record per line.
#include "core/app_state.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace core {

void ReadSettings(AppState &state);
void ReadHistory(AppState &state);

// The same from the files' bytes, as read: a file that exists but could not be read has no bytes.
struct StoredImage {
    bool exists = false;
    std::optional<QByteArray> bytes;
};
void readSettingsImages(AppState &state, const StoredImage &settings, const StoredImage &genres);
void readHistoryImage(AppState &state, const StoredImage &history);

// The bytes SaveAll writes for each file; nullopt when a value has no code-page-932 form.
std::optional<QByteArray> historyImage(const AppState &state);
std::optional<QByteArray> settingsImage(const AppState &state);
std::optional<QByteArray> genreSelectionImage(const AppState &state);

// Writes the three files and the flags ("fusen"), each atomically. Returns the names of the files that could not be
// saved; each of those keeps its previous content. A file that another program changed since velk read or wrote it is
// left as it is, returned, and named in state.ChangedOnDisk. A history that could not be read at start-up is first
// copied to "rireki.bak" (once; an earlier copy moves to "rireki.bak.N"), and never replaced by an empty one. Settings
// files that could not be read are not written.
QStringList SaveAll(AppState &state);

// Before the history is cleared: the history in memory is kept as "rireki.bak" beside "rireki", replacing
// the copy an earlier clear kept. A ".bak" that cannot be read as a history is the only copy of a damaged
// history and is never replaced: it first moves to the first free "rireki.bak.N". False when the copy
// could not be written; the history must then stay as it is.
bool keepHistoryCopy(const AppState &state);
QString historyCopyFileName(const AppState &state);

// The bytes of a regular file; nullopt when it is missing, anything else (opening a named pipe would wait
// for a writer for ever) or cannot be read.
std::optional<QByteArray> readRegularFile(const QString &path);

// Another program's version of one of the state's files is never replaced without a word. What velk read
// of a file is noted (a file that exists but could not be read is not: it cannot be compared later); a
// save notes what it wrote; changedOnDisk tells whether the file now holds something else. A file that is
// gone has nothing to lose, and one that cannot be read now cannot be replaced either.
void noteSeenOnDisk(AppState &state, const QString &name, const std::optional<QByteArray> &image);
bool saveStateFile(AppState &state, const QString &name, const std::optional<QByteArray> &image);
bool changedOnDisk(const AppState &state, const QString &name);

// A file that exists but could not be read ("rireki", "fusen") is kept aside as "<name>.bak" before a new
// one takes its name. An earlier ".bak" is never lost: unless it is the same copy, it moves to the first
// free "<name>.bak.N". Anything but a regular file (a folder, a named pipe) can be neither copied nor
// replaced. True when there was nothing to keep.
bool keepUnreadableFile(const QString &path);

// Removes what an interrupted save of these files left behind.
void removeStaleSaveFiles(const AppState &state);

// The message that names files a save could not write; those in changedOnDisk were left alone because
// another program had changed them.
QString saveFailureMessage(const QStringList &fileNames, const QStringList &changedOnDisk = {});

// The stored line of one history record and back. The line is fixed-width whatever the record holds: an id
// column of seven characters, one printable ASCII character for the result, range symbol and exclusion flag
// (else " "), and one of the ten genre codes (else " ").
QString historyLine(const HistoryRecord &record);
// A text for a one-character column (the range symbol a run stores): its only character, else " ".
QChar historySymbolColumn(const QString &text);
HistoryRecord historyRecordFromLine(QStringView line);

} // namespace core
