#pragma once
// The one list of the files that hold the candidate's data, and the loading and saving that walk it. A new
// file is one entry here (and a fuzz target for its reader, and a line in the help's 「成績の保存場所」).
#include "core/state_files.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace core {

enum class FileEncoding { CodePage932CrLf, Utf8Lf };
enum class FileWriting { WholeFile, AppendedTo };
// What a file that exists but cannot be read gives: an empty start, the file kept aside as "<name>.bak"
// before a new one takes its name; or the defaults, the file left as it is for the session.
enum class WhenDamaged { StartEmptyKeepAside, DefaultsLeaveAsIs };

// The files as read at start-up, by name.
using StoredImages = std::map<QString, StoredImage>;

struct CandidateFile {
    QString AppState::*name;
    FileEncoding encoding;
    FileWriting writing;
    // Larger than this, the file is refused with a message, neither read nor copied nor written over.
    qint64 sizeLimit;
    WhenDamaged whenDamaged;
    // Saved with the others at every save point (after a block, a clear, the menu's close), else by its own
    // code at once; and whether a save writes it only when its bytes changed.
    bool savedWithTheOthers;
    bool onlyWhenChanged;
    // Whether a backup of the candidate's data holds it.
    bool backedUp;
    // Fills the state from the files as read; none for a file read together with another.
    void (*read)(AppState &state, const StoredImages &images);
    // Whether the file is not to be written in this session whatever changes (one that could not be read);
    // none when that is for the save to decide.
    bool (*leftAsIs)(const AppState &state);
    // Writes it atomically from the state.
    SaveOutcome (*save)(AppState &state);
    // Set by the reader when the file exists but velk cannot read it (it is then kept aside or left as it
    // is): how an archive's copy is checked before a restore. None for a file that every byte string reads.
    bool AppState::*unreadable = nullptr;
};

// In the order they are read and saved.
const std::vector<CandidateFile> &candidateFiles();

// What to tell the user of each file refused at start-up for its size.
QStringList tooLargeMessages(const AppState &state);

// The names of every copy the rules keep beside a file ("rireki.bak" …), without the numbered ones.
QStringList keptCopyNames(const AppState &state, const CandidateFile &file);

// Reads every file of the list into the state (the start-up's reading without the bank). A file far too
// large is left alone and named in TooLargeFiles.
void readCandidateFiles(AppState &state);

// Start-up's reading, which needs no screen: removes what an interrupted save left, reads every file of the
// list and the question bank (through the decoded-bank cache in bankCacheFolder when one is given). A file
// far too large is left alone and named in TooLargeFiles. False when the question bank cannot be read; the
// caller then reports it and ends without saving.
bool loadFiles(AppState &state, const QString &bankCacheFolder = {});

// Saves every file of the list that is saved with the others. Returns the names of those that could not be
// saved; each keeps its previous content. A file that another program changed since velk read or wrote it
// is left as it is, returned, and named in state.ChangedOnDisk. A file refused at start-up for its size is
// not written.
QStringList saveFiles(AppState &state);

// Saves the one file of the list named `fileName` now, by the rules of saveFiles (its own saver, nothing
// over a file changed on disk or refused for its size), for a choice that must outlive a kill. Returns the
// name when it could not be saved.
QStringList saveFileNow(AppState &state, const QString &fileName);

// Removes what an interrupted save of these files left behind.
void removeStaleSaveFiles(const AppState &state);

} // namespace core
