/*
 * Writes the candidate's files into a zip held in memory, and unpacks a zip from anywhere under a
 * size limit per name and a limit on the total. zipArchive hands libarchive's output to
 * appendToBuffer, which appends it to one QByteArray. unzipArchive reads the archive in place
 * through its central directory. It checks each entry's name, kind, uniqueness and encryption
 * before reading any of its data, then counts the bytes as they arrive. Every refusal goes through
 * one lambda that empties the entries, so a caller gets the whole archive or none of it, plus one
 * message.
 */
#include "core/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QSet>

#include <memory>

namespace backup {
namespace {

struct ArchiveWriter {
    void operator()(archive *a) const { archive_write_free(a); }
};
struct ArchiveReader {
    void operator()(archive *a) const { archive_read_free(a); }
};
struct EntryFree {
    void operator()(archive_entry *e) const { archive_entry_free(e); }
};

// The write callback of libarchive: buffer is the QByteArray given to archive_write_open, and
// returning the full size tells the library that everything was taken.
la_ssize_t appendToBuffer(archive *, void *buffer, const void *data, size_t size) {
    static_cast<QByteArray *>(buffer)->append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    return static_cast<la_ssize_t>(size);
}

QString megabytes(qint64 bytes) {
    // One decimal under 10 MB and none from there up: a limit of 64 MB prints "64", and 1.5 MB
    // prints "1.5".
    return QString::number(static_cast<double>(bytes) / (1024.0 * 1024.0), 'f', bytes < 10 * 1024 * 1024 ? 1 : 0);
}

// A name that points outside the folder it is unpacked into, whatever system unpacks it.
bool leavesTheFolder(const QString &name) {
    if (name.startsWith(QLatin1Char('/')) || name.startsWith(QLatin1Char('\\'))) return true;
    // A drive letter such as "C:" makes the name absolute on Windows, even with no slash after it.
    if (name.size() >= 2 && name[1] == QLatin1Char(':')) return true;
    // Backslashes count as separators too, so "a\..\b" is caught as well as "a/../b".
    const QStringList parts = QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return parts.contains(QStringLiteral(".."));
}

// Empty when the library gives no text, so the caller falls back to its own message.
QString libraryError(archive *a) {
    const char *text = archive_error_string(a);
    return text ? QString::fromUtf8(text) : QString();
}

QString damagedMessage(archive *a) {
    const QString reason = libraryError(a);
    // Only the library's text tells a checksum failure apart from other damage.
    if (reason.contains(QLatin1String("CRC"), Qt::CaseInsensitive))
        return QStringLiteral("この zip ファイルの中身が壊れています（CRC が一致しません）。");
    return QStringLiteral("この zip ファイルは壊れているか、途中で切れています。");
}

} // namespace

std::optional<QByteArray> zipArchive(const std::vector<ArchiveEntry> &entries, const QDateTime &time) {
    QByteArray out;
    std::unique_ptr<archive, ArchiveWriter> a(archive_write_new());
    // With a block size of 0 the output is not padded out to whole blocks.
    if (!a || archive_write_set_format_zip(a.get()) != ARCHIVE_OK
        || archive_write_zip_set_compression_deflate(a.get()) != ARCHIVE_OK
        || archive_write_set_bytes_per_block(a.get(), 0) != ARCHIVE_OK
        || archive_write_open(a.get(), &out, nullptr, appendToBuffer, nullptr) != ARCHIVE_OK)
        return std::nullopt;
    for (const ArchiveEntry &file : entries) {
        // Freed at the end of each pass, including the early returns.
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        archive_entry_set_pathname_utf8(entry.get(), file.name.toUtf8().constData());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), file.bytes.size());
        // Every entry gets the same time, in whole seconds.
        archive_entry_set_mtime(entry.get(), time.toSecsSinceEpoch(), 0);
        if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK) return std::nullopt;
        // An empty file needs no data call, and a short write of any other file counts as failure.
        if (!file.bytes.isEmpty()
            && archive_write_data(a.get(), file.bytes.constData(), static_cast<size_t>(file.bytes.size()))
                   != file.bytes.size())
            return std::nullopt;
    }
    // Closing writes the central directory, so out is a whole zip only once this succeeds.
    if (archive_write_close(a.get()) != ARCHIVE_OK) return std::nullopt;
    return out;
}

UnzippedArchive unzipArchive(QByteArrayView zip, const ArchiveLimits &limits) {
    UnzippedArchive result;
    // Clears what was gathered so far, so that a refused archive never returns some of its
    // entries.
    const auto refuse = [&](const QString &problem) {
        result.entries.clear();
        result.problem = problem;
        return result;
    };
    std::unique_ptr<archive, ArchiveReader> a(archive_read_new());
    // Through the central directory only: an archive cut short at its end is refused, not read in part.
    if (!a || archive_read_support_format_zip_seekable(a.get()) != ARCHIVE_OK)
        return refuse(QStringLiteral("zip ファイルを読む準備ができませんでした。"));
    if (archive_read_open_memory(a.get(), zip.data(), static_cast<size_t>(zip.size())) != ARCHIVE_OK)
        return refuse(QStringLiteral("このファイルは zip ファイルではないか、壊れているか、途中で切れています。"));

    QSet<QString> seen;
    qint64 total = 0;
    for (;;) {
        archive_entry *entry = nullptr;
        const int header = archive_read_next_header(a.get(), &entry);
        if (header == ARCHIVE_EOF) break;
        if (header != ARCHIVE_OK) return refuse(damagedMessage(a.get()));
        const char *utf8 = archive_entry_pathname_utf8(entry);
        const char *raw = archive_entry_pathname(entry);
        // Uses the local 8-bit name when the entry has no UTF-8 name, and an empty name, refused
        // next, when it has neither.
        const QString name = utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(raw ? raw : "");
        if (name.isEmpty()) return refuse(QStringLiteral("名前のないファイルが入っています。"));
        if (leavesTheFolder(name))
            return refuse(QStringLiteral("「%1」は、読み込む先のフォルダーの外を指す名前です"
                                         "（「..」を含む名前や「/」で始まる名前）。")
                              .arg(name));
        // A hard link can carry the regular-file type, so links are looked for by their targets
        // before the type is checked.
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) || archive_entry_filetype(entry) == AE_IFLNK)
            return refuse(QStringLiteral("「%1」はリンクです。velk のデータはふつうのファイルだけです。").arg(name));
        if (archive_entry_filetype(entry) == AE_IFDIR)
            return refuse(
                QStringLiteral("「%1」はフォルダーです。velk のデータはフォルダーに入れずにまとめます。").arg(name));
        if (archive_entry_filetype(entry) != AE_IFREG)
            return refuse(
                QStringLiteral("「%1」は装置などの特殊なファイルです。velk のデータはふつうのファイルだけです。")
                    .arg(name));
        // allowed->second is this name's size limit, used by both size checks below.
        const auto allowed = limits.allowed.find(name);
        if (allowed == limits.allowed.end())
            return refuse(QStringLiteral("「%1」は velk のデータファイルではありません。").arg(name));
        if (seen.contains(name)) return refuse(QStringLiteral("「%1」が二つ入っています。").arg(name));
        seen.insert(name);
        if (archive_entry_is_encrypted(entry))
            return refuse(QStringLiteral("「%1」はパスワードで暗号化されています。").arg(name));

        // The sizes in the headers are the archive's word only: the bytes are counted as they come out.
        const auto tooLarge = [&] {
            return refuse(QStringLiteral("「%1」が大きすぎます（%2 MB まで）。").arg(name, megabytes(allowed->second)));
        };
        // A declared size over the limit is refused at once, and a missing or false size is caught
        // by the count below.
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > allowed->second) return tooLarge();
        QByteArray bytes;
        char buffer[64 * 1024];
        for (;;) {
            const la_ssize_t got = archive_read_data(a.get(), buffer, sizeof buffer);
            if (got == 0) break;
            if (got < 0) return refuse(damagedMessage(a.get()));
            // Checked before appending, so bytes never grows past the limit: with 1 MB allowed and
            // 960 kB read, a 64 kB chunk brings it to exactly 1 MB and passes, but one byte more
            // would be refused.
            if (bytes.size() + got > allowed->second) return tooLarge();
            // Counts across all entries, so several files that are each within their limit can
            // still be refused together.
            total += got;
            if (total > limits.totalLimit)
                return refuse(
                    QStringLiteral("中のファイルが合わせて %1 MB を超えています。").arg(megabytes(limits.totalLimit)));
            bytes.append(buffer, static_cast<qsizetype>(got));
        }
        result.entries.push_back({name, std::move(bytes)});
    }
    return result;
}

} // namespace backup
