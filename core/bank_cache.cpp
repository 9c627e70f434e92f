#include "core/bank_cache.h"

#include "core/bank_file.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/durable_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <optional>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace core {
namespace {

// Layout of a cache file, in the machine's own byte order (a cache never leaves the machine):
//   Header
//   the bank's absolute path             pathLength UTF-16 code units
//   the length of every string           (3 + 13 * questionCount) x quint32
//   the strings one after the other      textLength UTF-16 code units
//   XXH3 of everything before it         quint64
// The strings are the three header lines, then the 13 fields of each record in file order.
constexpr char kMagic[8] = {'v', 'e', 'l', 'k', 'b', 'a', 'n', 'k'};
// Raise it whenever what readBank accepts or produces changes: a cache written under other rules is then
// decoded again instead of being trusted. 2: a bank with an unsound question id is never cached. 3: tied
// to the bank by its file stamp. 4: checked by content wherever the file system's stamp cannot tell.
constexpr quint32 kFormatVersion = 4;
constexpr quint32 kByteOrderMark = 0x01020304;
constexpr int kHeaderLines = 3;

struct Header {
    char magic[8];
    quint32 version;
    quint32 byteOrder;
    quint64 bankSize;
    qint64 bankModified;
    qint64 bankChanged;
    quint64 bankDevice;
    quint64 bankInode;
    quint64 bankContentHash; // compared only when checkContent is 1
    quint32 checkContent;
    quint32 unused;
    quint64 questionCount;
    quint64 pathLength;
    quint64 textLength;
};
static_assert(sizeof(Header) == 96);

constexpr qint64 kChecksumSize = sizeof(quint64);

// File times come from a clock that moves in steps of a few milliseconds: a bank changed less than this
// before it was read may change again with the same stamp.
constexpr qint64 kStampResolution = 2'000'000'000;

bool changedTooRecently(const platform::FileStamp &stamp, qint64 now) {
    return stamp.changed > now - kStampResolution; // a time ahead of the clock included
}

// Whether the stamp alone cannot tell this bank from another of the same size and times: changed a moment
// ago, or on a file system that keeps neither its own change time nor a new file number (FAT, exFAT).
bool contentMustBeChecked(const platform::FileStamp &stamp, qint64 now) {
    return !stamp.changeTimeTrusted || changedTooRecently(stamp, now);
}

quint64 hashBytes(QByteArrayView bytes) {
    return XXH3_64bits(bytes.data(), static_cast<size_t>(bytes.size()));
}

// Reads the bank once through a small buffer (mapping it would count the whole file into the process's
// memory for a moment).
std::optional<quint64> hashOfFile(const QString &path) {
    if (!QFileInfo(path).isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    XXH3_state_t hashState;
    XXH3_64bits_reset(&hashState);
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    while (true) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        XXH3_64bits_update(&hashState, chunk.constData(), static_cast<size_t>(read));
    }
    return XXH3_64bits_digest(&hashState);
}

template <typename T> T readAt(const char *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Every character of the bank takes at least two bytes there ("7 ") and two here; every record at least
// 52 bytes there and 13 lengths here. A larger file is not a cache of this bank.
qint64 largestCache(const BankCacheKey &key) {
    return static_cast<qint64>(sizeof(Header)) + 2 * key.path.size() + 4 * static_cast<qint64>(key.stamp.size)
           + 4 * kHeaderLines + kChecksumSize;
}

} // namespace

// The strings point into the image: reading the cache makes no string of its own for each field.
CacheUse readBankCacheImage(AppState &state, std::shared_ptr<const void> owner, QByteArrayView image,
                            const BankCacheKey &key, const std::function<std::optional<quint64>()> &bankContentHash) {
    const qint64 size = image.size();
    if (size < static_cast<qint64>(sizeof(Header)) + kChecksumSize || size > largestCache(key))
        return CacheUse::Refused;
    const char *const data = image.data();
    if (hashBytes(QByteArrayView(data, size - kChecksumSize)) != readAt<quint64>(data + size - kChecksumSize))
        return CacheUse::Refused;

    const auto header = readAt<Header>(data);
    const platform::FileStamp &stamp = key.stamp;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion
        || header.byteOrder != kByteOrderMark || header.bankSize != stamp.size || header.bankModified != stamp.modified
        || header.bankChanged != stamp.changed || header.bankDevice != stamp.device || header.bankInode != stamp.inode
        || header.checkContent > 1 || (!stamp.changeTimeTrusted && header.checkContent != 1)
        || header.pathLength != static_cast<quint64>(key.path.size()))
        return CacheUse::Refused;

    // The sizes must account for the file exactly; each is bounded first so that nothing overflows.
    const auto bytes = static_cast<quint64>(size);
    if (header.questionCount > bytes / (4 * kRecordFieldCount) || header.textLength > bytes / 2)
        return CacheUse::Refused;
    const quint64 strings = kHeaderLines + kRecordFieldCount * header.questionCount;
    if (sizeof(Header) + 2 * header.pathLength + 4 * strings + 2 * header.textLength + kChecksumSize != bytes)
        return CacheUse::Refused;

    const char *at = data + sizeof(Header);
    if (QStringView(reinterpret_cast<const char16_t *>(at), key.path.size()) != key.path) return CacheUse::Refused;
    at += 2 * header.pathLength;
    const char *lengths = at;
    // Two-byte aligned: the header, the path and the lengths all have even sizes.
    const auto *const text = reinterpret_cast<const QChar *>(at + 4 * strings);

    // A checksum proves only that the file is whole, not who wrote it: every string must be one that
    // decoding "data" could give (characters that code page 932 names, no empty line, no "|" inside a
    // field), and every question id must be sound, or the history could not store it.
    quint64 used = 0;
    bool sound = true;
    auto next = [&](bool headerLine) {
        const quint64 length = readAt<quint32>(lengths);
        lengths += 4;
        if (length > header.textLength - used) {
            sound = false;
            return QString();
        }
        const QStringView value(text + used, static_cast<qsizetype>(length));
        used += length;
        if (headerLine && (!platform::isCp932Text(value) || value.isEmpty())) sound = false;
        return QString::fromRawData(value.data(), value.size());
    };
    std::array<QString, kHeaderLines> headerLines;
    for (QString &line : headerLines) line = next(true);
    // The fields fill the rest of the text, one after another (their lengths must add up to it): checked
    // there in one pass, which is several times faster than field by field.
    const QStringView fields(text + used, static_cast<qsizetype>(header.textLength - used));
    if (!sound || !platform::isCp932Text(fields) || fields.contains(QLatin1Char('|'))) return CacheUse::Refused;
    std::vector<QuestionRecord> bank;
    bank.reserve(static_cast<size_t>(header.questionCount));
    platform::adviseLargePages(bank.data(), bank.capacity() * sizeof(QuestionRecord));
    while (sound && bank.size() < header.questionCount) {
        QuestionRecord &record = bank.emplace_back();
        for (QString *field : recordFields(record)) *field = next(false);
        sound = sound && isSoundQuestionId(record.MONDAI_ID);
    }
    if (!sound || used != header.textLength) return CacheUse::Refused;
    // Last, as it reads the whole bank.
    if (header.checkContent == 1 && bankContentHash() != std::optional<quint64>(header.bankContentHash))
        return CacheUse::Refused;

    state.TextStorage.push_back(std::move(owner));
    state.TitleText = std::move(headerLines[0]);
    state.HeaderLine2 = std::move(headerLines[1]);
    state.HeaderLine3 = std::move(headerLines[2]);
    state.QuestionBank = Bank(std::move(bank));
    return header.checkContent == 1 ? CacheUse::UsedAfterContentCheck : CacheUse::Used;
}

QByteArray bankCacheImage(const AppState &state, const BankCacheKey &key, std::optional<quint64> contentHash) {
    std::vector<const QString *> strings{&state.TitleText, &state.HeaderLine2, &state.HeaderLine3};
    const Bank &bank = state.QuestionBank;
    strings.reserve(kHeaderLines + kRecordFieldCount * static_cast<size_t>(bank.count()));
    for (std::int64_t k = 1; k <= bank.count(); ++k)
        for (const QString *field : recordFields(bank.question(k))) strings.push_back(field);
    quint64 textLength = 0;
    for (const QString *s : strings) {
        if (s->size() > std::numeric_limits<quint32>::max()) return {};
        textLength += static_cast<quint64>(s->size());
    }

    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kFormatVersion;
    header.byteOrder = kByteOrderMark;
    header.bankSize = key.stamp.size;
    header.bankModified = key.stamp.modified;
    header.bankChanged = key.stamp.changed;
    header.bankDevice = key.stamp.device;
    header.bankInode = key.stamp.inode;
    header.bankContentHash = contentHash.value_or(0);
    header.checkContent = contentHash ? 1 : 0;
    header.questionCount = static_cast<quint64>(bank.count());
    header.pathLength = static_cast<quint64>(key.path.size());
    header.textLength = textLength;

    QByteArray image;
    image.reserve(static_cast<qsizetype>(sizeof header + 2 * header.pathLength + 4 * strings.size() + 2 * textLength
                                         + kChecksumSize));
    image.append(reinterpret_cast<const char *>(&header), sizeof header);
    image.append(reinterpret_cast<const char *>(key.path.utf16()), 2 * key.path.size());
    for (const QString *s : strings) {
        const auto length = static_cast<quint32>(s->size());
        image.append(reinterpret_cast<const char *>(&length), sizeof length);
    }
    for (const QString *s : strings) image.append(reinterpret_cast<const char *>(s->constData()), 2 * s->size());
    const quint64 checksum = hashBytes(image);
    image.append(reinterpret_cast<const char *>(&checksum), sizeof checksum);
    return image;
}

namespace {

// Best effort: a cache that cannot be written only means decoding again at the next start. A cache is
// written only into a folder of the user's alone (velk makes its own so; one that exists, or that a link
// leads to, is not velk's to change), as a file only the user may write.
void writeCache(const AppState &state, const QString &cachePath, const BankCacheKey &key,
                std::optional<quint64> contentHash) {
    // The folder first: making the image of a large bank costs more than finding that it has nowhere to go.
    const QString folder = QFileInfo(cachePath).path();
    if (!QDir().mkpath(QFileInfo(folder).path())) return;
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) return;
    if (!platform::openPrivateFolder(folder).isOpen()) return;
    const QByteArray image = bankCacheImage(state, key, contentHash);
    if (image.isEmpty()) return;
    platform::StagedFile file(cachePath);
    if (file.open() && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) && file.write(image)
        && file.finish())
        file.commit();
}

// The cache is read into memory and the strings point into that copy: the file may be cut short, replaced
// or deleted while velk runs (it is only a copy) without taking the program down, as a mapping would.
// Anyone who may write the file or its folder could forge the questions and their keys: such a cache is
// not read. Both are checked on what was opened, not by name.
CacheUse readCache(AppState &state, const QString &cachePath, const BankCacheKey &key) {
    const QFileInfo where(cachePath);
    const auto image = platform::readFileIntoMemory(
        platform::openPrivateFile(platform::openPrivateFolder(where.path()), where.fileName()), largestCache(key));
    if (!image) return CacheUse::Refused;
    return readBankCacheImage(state, image->owner, image->bytes, key, [&] { return hashOfFile(key.path); });
}

} // namespace

QString bankCachePath(const QString &cacheFolder, const QString &bankPath) {
    const quint64 pathHash =
        hashBytes(QByteArrayView(reinterpret_cast<const char *>(bankPath.utf16()), 2 * bankPath.size()));
    return QDir(cacheFolder).filePath(QStringLiteral("bank-%1.cache").arg(pathHash, 16, 16, QLatin1Char('0')));
}

bool readBankThroughCache(AppState &state, const QString &cacheFolder, bool *fromCache) {
    return readBankThroughCache(state, cacheFolder, readBankImage, fromCache);
}

bool readBankThroughCache(AppState &state, const QString &cacheFolder, const BankDecoder &decode, bool *fromCache) {
    if (fromCache) *fromCache = false;
    const QString path = QFileInfo(state.filePath(state.BankFileName)).absoluteFilePath();
    const qint64 now = platform::clock().wallNanoseconds(); // before the stamp: see changedTooRecently
    const auto stamp = platform::regularFileStamp(path);
    if (!stamp) return readBank(state);
    const BankCacheKey key{path, *stamp};
    const bool checkContent = contentMustBeChecked(key.stamp, now);
    const QString cachePath = bankCachePath(cacheFolder, key.path);
    if (const CacheUse use = readCache(state, cachePath, key); use != CacheUse::Refused) {
        if (fromCache) *fromCache = true;
        // Once the stamp alone tells, later starts need not read the whole bank.
        if (use == CacheUse::UsedAfterContentCheck && !checkContent) writeCache(state, cachePath, key, std::nullopt);
        return true;
    }

    BankImage image;
    const bool opened = image.open(path);
    const std::optional<quint64> hashBefore =
        opened && checkContent ? std::optional(hashBytes(image.bytes())) : std::nullopt;
    if (!decode(state, opened ? image.bytes() : QByteArrayView())) return false;
    // Only what was decoded from the very bytes the key describes may be kept under that key.
    if (platform::regularFileStamp(path) != key.stamp || static_cast<quint64>(image.bytes().size()) != key.stamp.size)
        return true;
    if (!checkContent)
        writeCache(state, cachePath, key, std::nullopt);
    else if (hashBytes(image.bytes()) == hashBefore)
        writeCache(state, cachePath, key, hashBefore);
    return true;
}

} // namespace core
