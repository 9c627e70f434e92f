#pragma once
// One program per folder: a lock on a file in that folder, held for as long as the lock object lives.
// The system lets go of it when the process ends in whatever way, so a crash never leaves the folder
// locked; the file itself stays and means nothing without the lock.
#include <QString>

#include <memory>

class QLockFile;

namespace platform {

class FolderLock {
public:
    enum class Outcome {
        Locked,
        HeldElsewhere, // another process holds the lock
        Unavailable,   // the lock file cannot be made (a read-only folder): nothing to hold
    };

    FolderLock() = default;
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    ~FolderLock();

    Outcome lock(const QString &lockFilePath);

private:
#ifdef Q_OS_UNIX
    int descriptor_ = -1;
#else
    std::unique_ptr<QLockFile> file_;
#endif
};

} // namespace platform
