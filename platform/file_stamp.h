#pragma once
// What the file system records of a file, to tell whether it changed without reading it, and a large file
// read into memory of the process's own.
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>

namespace platform {

// Every write to a file sets its change time (ctime), which no program can set back; a file copied or
// renamed into its place has another inode. Times are nanoseconds since the epoch.
//
// Not on every file system: FAT and exFAT keep no change time of their own (it follows the modification
// time, which a copy may carry over) and keep the file number when a file is overwritten in place; a
// network or FUSE file system reports what its server or driver makes up. changeTimeTrusted is false on
// all but the local POSIX file systems known to keep both, and then the stamp cannot tell one content
// from another.
struct FileStamp {
    quint64 size = 0;
    qint64 modified = 0;
    qint64 changed = 0;
    quint64 device = 0;
    quint64 inode = 0;
    bool changeTimeTrusted = true;
    bool operator==(const FileStamp &) const = default;
};

// Where stamps come from: the file system, or a test's stand-in for one.
class FileStampSource {
public:
    virtual ~FileStampSource() = default;
    // The stamp of the regular file at path (a link is followed); nullopt for anything else.
    virtual std::optional<FileStamp> stamp(const QString &path) const = 0;
};

// The source in use; setFileStampSource(nullptr) puts the file system's back.
const FileStampSource &fileStampSource();
void setFileStampSource(const FileStampSource *source);

// Whether the file system of that statfs f_type is one whose change time and file number tell a changed
// file (see FileStamp).
bool keepsTrustworthyChangeTime(quint64 fileSystemType);

// The stamp of the regular file at path through the source in use.
std::optional<FileStamp> regularFileStamp(const QString &path);

// Asks for the part of [start, start + size) that whole large pages cover to be given in large pages when
// first touched: a large block then costs a handful of page faults instead of thousands. Only advice.
void adviseLargePages(void *start, size_t size);

// A file's bytes, and what keeps them in memory.
struct FileInMemory {
    std::shared_ptr<const void> owner;
    QByteArrayView bytes;
};

// Reads the whole regular file at path into memory of its own, so that nothing depends on the file
// staying as it is; nullopt when it is no regular file, is empty or larger than largest, or cannot be read
// whole. The memory is asked for in large pages (see adviseLargePages).
std::optional<FileInMemory> readFileIntoMemory(const QString &path, qint64 largest);

// An open descriptor, closed with the object; -1 when nothing is open.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(Descriptor &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept;
    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Opens the folder at path (a link is followed) when this user owns it and nobody else may write in it;
// the owner and the mode are those of the folder opened, so nothing put in its place afterwards counts.
Descriptor openPrivateFolder(const QString &path);

// Opens the regular file `name` in that folder (no link followed) when this user owns it and nobody else
// may write it.
Descriptor openPrivateFile(const Descriptor &folder, const QString &name);

// readFileIntoMemory for an open regular file, read from its start.
std::optional<FileInMemory> readFileIntoMemory(const Descriptor &file, qint64 largest);

} // namespace platform
