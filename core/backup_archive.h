#pragma once
// Zip archives of the candidate's files through libarchive: writing one, and reading one that may come from
// anywhere. Reading trusts nothing the archive says about itself: every size is counted while the bytes
// come out, and the first thing out of place ends the reading with a message that names it.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace backup {

struct ArchiveEntry {
    QString name;
    QByteArray bytes;
};

// A zip (deflated) of the entries, each an ordinary file with the time given; nullopt when the library fails.
std::optional<QByteArray> zipArchive(const std::vector<ArchiveEntry> &entries, const QDateTime &time);

// What an archive may hold: each name with the largest size allowed for it, and a limit on them all.
struct ArchiveLimits {
    std::map<QString, qint64> allowed;
    qint64 totalLimit = 0;
};

// The entries of a zip, in archive order, or the problem (a message in Japanese) that refused it: a path
// that leaves the folder, a link, a device or a folder, a name that is not allowed or that comes twice, an
// entry or a total over its limit, an encrypted entry, a truncated or damaged archive, a CRC error.
struct UnzippedArchive {
    std::vector<ArchiveEntry> entries;
    QString problem;
};
UnzippedArchive unzipArchive(QByteArrayView zip, const ArchiveLimits &limits);

} // namespace backup
