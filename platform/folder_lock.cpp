#include "platform/folder_lock.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#else
#include <QLockFile>
#endif

namespace platform {

#ifdef Q_OS_UNIX

FolderLock::~FolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

FolderLock::Outcome FolderLock::lock(const QString &lockFilePath) {
    if (descriptor_ >= 0) return Outcome::Locked;
    const QByteArray path = QFile::encodeName(lockFilePath);
    // Never through a link, and never handed on to a program started from here.
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Outcome::Unavailable;
    // flock, not fcntl: a record lock would be dropped as soon as any other descriptor of the file closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Outcome::HeldElsewhere : Outcome::Unavailable;
    }
    descriptor_ = fd;
    return Outcome::Locked;
}

#else

FolderLock::~FolderLock() = default;

FolderLock::Outcome FolderLock::lock(const QString &lockFilePath) {
    if (file_) return Outcome::Locked;
    auto file = std::make_unique<QLockFile>(lockFilePath);
    // Only a live holder counts: the lock of a process that has ended is taken over at once.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        file_ = std::move(file);
        return Outcome::Locked;
    }
    return file->error() == QLockFile::LockFailedError ? Outcome::HeldElsewhere : Outcome::Unavailable;
}

#endif

} // namespace platform
