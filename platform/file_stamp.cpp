#include "platform/file_stamp.h"

#include <QFile>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

namespace platform {
namespace {

constexpr std::uintptr_t kLargePage = 2 << 20;

qint64 nanoseconds(const timespec &time) {
    return static_cast<qint64>(time.tv_sec) * 1'000'000'000 + static_cast<qint64>(time.tv_nsec);
}

class SystemStamps final : public FileStampSource {
public:
    std::optional<FileStamp> stamp(const QString &path) const override {
        const QByteArray name = QFile::encodeName(path);
        struct stat status {};
        if (::stat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
        struct statfs system {};
        const bool trusted =
            ::statfs(name.constData(), &system) == 0 && keepsTrustworthyChangeTime(static_cast<quint64>(system.f_type));
        return FileStamp{static_cast<quint64>(status.st_size), nanoseconds(status.st_mtim),
                         nanoseconds(status.st_ctim),          static_cast<quint64>(status.st_dev),
                         static_cast<quint64>(status.st_ino),  trusted};
    }
};

const SystemStamps systemStamps;
const FileStampSource *currentStamps = &systemStamps;

bool ownedByUserAlone(int fd, bool folder) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) return false;
    if (folder ? !S_ISDIR(status.st_mode) : !S_ISREG(status.st_mode)) return false;
    return status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

const FileStampSource &fileStampSource() {
    return *currentStamps;
}

void setFileStampSource(const FileStampSource *source) {
    currentStamps = source ? source : &systemStamps;
}

// Only file systems whose kernel driver sets the change time on every change and keeps a file number per
// file: anything unknown (FAT, exFAT, NTFS, FUSE, NFS, SMB, 9p, ...) is checked by content instead.
bool keepsTrustworthyChangeTime(quint64 fileSystemType) {
    switch (fileSystemType) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x9123683E: // btrfs
    case 0x58465342: // xfs
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x794C7630: // overlayfs: a changed file is copied up, with a change time of its own
        return true;
    default:
        return false;
    }
}

std::optional<FileStamp> regularFileStamp(const QString &path) {
    return currentStamps->stamp(path);
}

void adviseLargePages(void *start, size_t size) {
    const auto from = (reinterpret_cast<std::uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(kLargePage - 1);
    if (from < to) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Descriptor &Descriptor::operator=(Descriptor &&other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Descriptor openPrivateFolder(const QString &path) {
    Descriptor folder(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen() || !ownedByUserAlone(folder.get(), true)) return {};
    return folder;
}

Descriptor openPrivateFile(const Descriptor &folder, const QString &name) {
    if (!folder.isOpen()) return {};
    // O_NONBLOCK: a named pipe put there must not wait for a writer; it is refused as no regular file.
    Descriptor file(
        ::openat(folder.get(), QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen() || !ownedByUserAlone(file.get(), false)) return {};
    return file;
}

std::optional<FileInMemory> readFileIntoMemory(const Descriptor &file, qint64 largest) {
    struct stat status {};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    const qint64 size = status.st_size;
    if (size <= 0 || size > largest) return std::nullopt;

    // Large pages must start on their own boundary: map one more and begin at the first boundary.
    const size_t length = static_cast<size_t>(size) + kLargePage;
    void *const mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return std::nullopt;
    std::shared_ptr<const void> owner(mapped,
                                      [length](const void *memory) { munmap(const_cast<void *>(memory), length); });
    char *const start =
        reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(mapped) + kLargePage - 1) & ~(kLargePage - 1));
    adviseLargePages(start, static_cast<size_t>(size));

    for (qint64 done = 0; done < size;) {
        const ssize_t read = ::pread(file.get(), start + done, static_cast<size_t>(size - done), done);
        if (read < 0 && errno == EINTR) continue;
        if (read <= 0) return std::nullopt; // cut short while being read
        done += read;
    }
    return FileInMemory{std::move(owner), QByteArrayView(start, size)};
}

std::optional<FileInMemory> readFileIntoMemory(const QString &path, qint64 largest) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer for ever.
    const Descriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return readFileIntoMemory(file, largest);
}

} // namespace platform
