#include "core/candidate_files.h"

#include "core/answer_log.h"
#include "core/bank_cache.h"
#include "core/bank_file.h"
#include "core/flag_file.h"
#include "core/history_file.h"
#include "core/memo_file.h"
#include "core/mock_paper.h"
#include "core/option_values.h"
#include "core/preferences_file.h"
#include "core/settings_file.h"
#include "platform/durable_file.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace core {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

const StoredImage &imageOf(const StoredImages &images, const QString &name) {
    static const StoredImage missing;
    const auto found = images.find(name);
    return found == images.end() ? missing : found->second;
}

void readHistory(AppState &state, const StoredImages &images) {
    readHistoryImage(state, imageOf(images, state.HistoryFileName));
}

void readSettings(AppState &state, const StoredImages &images) {
    readSettingsImages(state, imageOf(images, state.SettingsFileName), imageOf(images, state.GenreFileName));
}

void readFlags(AppState &state, const StoredImages &images) {
    readFlagsImage(state, imageOf(images, state.FlagFileName));
}

void readPreferences(AppState &state, const StoredImages &images) {
    readPreferencesImage(state, imageOf(images, state.PreferencesFileName));
}

// Read after the bank, whose question ids it is checked against.
void readAnswerLogFile(AppState &state, const StoredImages &images) {
    readAnswerLog(state, imageOf(images, state.AnswerLogFileName));
}

// Every line goes to the disk as it is given (core/answer_log.h): a save point has nothing left to write.
SaveOutcome answerLogSavedAsItGoes(AppState &) {
    return SaveOutcome::Skipped;
}

void readNotes(AppState &state, const StoredImages &images) {
    readNotesImage(state, imageOf(images, state.NoteFileName));
}

void readMockPaper(AppState &state, const StoredImages &images) {
    readMockPaperImage(state, imageOf(images, state.MockPaperFileName));
}

void readMockResults(AppState &state, const StoredImages &images) {
    readMockResultsImage(state, imageOf(images, state.MockResultsFileName));
}

} // namespace

const std::vector<CandidateFile> &candidateFiles() {
    // 9,999 records of twelve bytes make 120 kB of "rireki"; a flag for each of 20,000 questions, 180 kB.
    // The limits stand far above any real file and far below what would exhaust the memory.
    static const std::vector<CandidateFile> files{
        {&AppState::HistoryFileName, FileEncoding::CodePage932CrLf, FileWriting::WholeFile, 16 * kMiB,
         WhenDamaged::StartEmptyKeepAside, true, false, true, readHistory, historyLeftAsIs, saveHistory,
         &AppState::HistoryUnreadable},
        {&AppState::FlagFileName, FileEncoding::CodePage932CrLf, FileWriting::WholeFile, 16 * kMiB,
         WhenDamaged::StartEmptyKeepAside, true, false, true, readFlags, nullptr, saveFlags,
         &AppState::FlagsUnreadable},
        {&AppState::SettingsFileName, FileEncoding::CodePage932CrLf, FileWriting::WholeFile, kMiB,
         WhenDamaged::DefaultsLeaveAsIs, true, false, true, readSettings, settingsLeftAsIs, saveSettings,
         &AppState::SettingsUnreadable},
        // Read with "set1": a "set1" that cannot be read leaves it unread.
        {&AppState::GenreFileName, FileEncoding::CodePage932CrLf, FileWriting::WholeFile, kMiB,
         WhenDamaged::DefaultsLeaveAsIs, true, false, true, nullptr, settingsLeftAsIs, saveGenreSelection,
         &AppState::SettingsUnreadable},
        {&AppState::PreferencesFileName, FileEncoding::Utf8Lf, FileWriting::WholeFile, kMiB,
         WhenDamaged::StartEmptyKeepAside, true, true, true, readPreferences, nullptr, savePreferences,
         &AppState::PreferencesUnreadable},
        // The note editor also saves it on its own while it is open.
        {&AppState::NoteFileName, FileEncoding::Utf8Lf, FileWriting::WholeFile, 16 * kMiB,
         WhenDamaged::StartEmptyKeepAside, true, true, true, readNotes, nullptr, saveNotes, &AppState::NotesUnreadable},
        // The mock paper in progress: saved by the paper window at every answer, removed when the paper ends.
        {&AppState::MockPaperFileName, FileEncoding::Utf8Lf, FileWriting::WholeFile, kMiB,
         WhenDamaged::StartEmptyKeepAside, false, true, true, readMockPaper, nullptr, saveMockPaper,
         &AppState::MockPaperUnreadable},
        // Past mock papers: saved at once when a paper ends, and again at a save point if that failed.
        {&AppState::MockResultsFileName, FileEncoding::Utf8Lf, FileWriting::WholeFile, 16 * kMiB,
         WhenDamaged::StartEmptyKeepAside, true, true, true, readMockResults, nullptr, saveMockResults,
         &AppState::MockResultsUnreadable},
        // Last: it is read against the bank and the history (the seeding at the first start after upgrading).
        // Every byte string reads (a line it cannot use is skipped and counted), so it has no unreadable flag.
        {&AppState::AnswerLogFileName, FileEncoding::Utf8Lf, FileWriting::AppendedTo, kAnswerLogSizeLimit,
         WhenDamaged::DefaultsLeaveAsIs, false, false, true, readAnswerLogFile, nullptr, answerLogSavedAsItGoes},
    };
    return files;
}

QStringList tooLargeMessages(const AppState &state) {
    QStringList messages;
    for (const CandidateFile &file : candidateFiles()) {
        const QString &name = state.*file.name;
        if (!state.TooLargeFiles.contains(name)) continue;
        const qint64 size = QFileInfo(state.filePath(name)).size();
        // The answer log goes on in a fresh file beside it.
        messages.append(file.name == &AppState::AnswerLogFileName ? answerLogTooLargeMessage(state, size)
                                                                  : tooLargeMessage(name, size, file.sizeLimit));
    }
    return messages;
}

QStringList keptCopyNames(const AppState &state, const CandidateFile &file) {
    if (file.whenDamaged != WhenDamaged::StartEmptyKeepAside) return {};
    return {state.*file.name + QStringLiteral(".bak")};
}

void readCandidateFiles(AppState &state) {
    StoredImages images;
    state.TooLargeFiles.clear();
    for (const CandidateFile &file : candidateFiles()) {
        const QString &name = state.*file.name;
        StoredImage image = readStoredImage(state.filePath(name), file.sizeLimit);
        if (image.tooLarge) state.TooLargeFiles.append(name);
        // A file appended to is never replaced, so there is nothing to compare it with later.
        if (file.writing == FileWriting::WholeFile) noteSeenOnDisk(state, name, image.bytes);
        images.emplace(name, std::move(image));
    }
    for (const CandidateFile &file : candidateFiles())
        if (file.read) file.read(state, images);
}

bool loadFiles(AppState &state, const QString &bankCacheFolder) {
    state.PictureFolderTail = kPictureFolderTail;
    removeStaleSaveFiles(state);
    // The bank first: the answer log's question ids are checked against it.
    if (!(bankCacheFolder.isEmpty() ? readBank(state) : readBankThroughCache(state, bankCacheFolder))) return false;
    readCandidateFiles(state);

    if (state.Settings[SelectMode].isEmpty()) applyDefaultSettings(state);
    return true;
}

QStringList saveFiles(AppState &state) {
    QStringList failed;
    state.ChangedOnDisk.clear();
    for (const CandidateFile &file : candidateFiles()) {
        const QString &name = state.*file.name;
        if (!file.savedWithTheOthers || state.TooLargeFiles.contains(name)) continue;
        if (file.leftAsIs && file.leftAsIs(state)) continue;
        // Another program's version of a file is never replaced without a word: the file stays as it is.
        if (changedOnDisk(state, name)) {
            state.ChangedOnDisk.append(name);
            failed.append(name);
            continue;
        }
        if (file.save(state) == SaveOutcome::Failed) failed.append(name);
    }
    return failed;
}

QStringList saveFileNow(AppState &state, const QString &fileName) {
    state.ChangedOnDisk.removeAll(fileName);
    for (const CandidateFile &file : candidateFiles()) {
        if (state.*file.name != fileName) continue;
        if (state.TooLargeFiles.contains(fileName) || (file.leftAsIs && file.leftAsIs(state))) return {};
        if (changedOnDisk(state, fileName)) {
            state.ChangedOnDisk.append(fileName);
            return {fileName};
        }
        return file.save(state) == SaveOutcome::Failed ? QStringList{fileName} : QStringList{};
    }
    return {};
}

void removeStaleSaveFiles(const AppState &state) {
    // A save writes its file beside it under a name that only a save makes and renames it; a program
    // killed in between leaves it. Any other name may be a person's own copy and stays.
    QStringList names;
    for (const CandidateFile &file : candidateFiles()) {
        names.append(state.*file.name);
        names.append(keptCopyNames(state, file));
    }
    names.append(historyCopyFileName(state));
    names.removeDuplicates();
    QDir folder(state.WorkingFolder);
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        if (std::any_of(names.begin(), names.end(),
                        [&](const QString &name) { return platform::isStagedFileName(entry, name); }))
            folder.remove(entry);
    }
}

} // namespace core
