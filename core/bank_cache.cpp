#include "core/bank_cache.h"

#include "core/bank_file.h"
#include "platform/cp932.h"
#include "platform/durable_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
// Raise it whenever what ReadBank accepts or produces changes: a cache written under other rules is then
// decoded again instead of being trusted. 2: a bank with an unsound question id is never cached.
constexpr quint32 kFormatVersion = 2;
constexpr quint32 kByteOrderMark = 0x01020304;
constexpr int kHeaderLines = 3;

struct Header {
    char magic[8];
    quint32 version;
    quint32 byteOrder;
    quint64 bankSize;
    qint64 bankModified; // milliseconds since the epoch
    quint64 bankHash;
    quint64 questionCount;
    quint64 pathLength;
    quint64 textLength;
};
static_assert(sizeof(Header) == 64);

constexpr qint64 kChecksumSize = sizeof(quint64);

quint64 hashBytes(QByteArrayView bytes) {
    return XXH3_64bits(bytes.data(), static_cast<size_t>(bytes.size()));
}

// Reads the bank once through a small buffer (mapping it would count the whole file into the process's
// memory for a moment).
std::optional<BankCacheKey> bankKey(const QString &path) {
    const QFileInfo info(path);
    if (!info.isFile()) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::nullopt;
    XXH3_state_t hashState;
    XXH3_64bits_reset(&hashState);
    QByteArray chunk(256 * 1024, Qt::Uninitialized);
    quint64 size = 0;
    while (true) {
        const qint64 read = file.read(chunk.data(), chunk.size());
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        XXH3_64bits_update(&hashState, chunk.constData(), static_cast<size_t>(read));
        size += static_cast<quint64>(read);
    }
    return BankCacheKey{path, size, info.lastModified().toMSecsSinceEpoch(), XXH3_64bits_digest(&hashState)};
}

template <typename T> T readAt(const char *at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// Every character of the bank takes at least two bytes there ("7 ") and two here; every record at least
// 52 bytes there and 13 lengths here. A larger file is not a cache of this bank.
qint64 largestCache(const BankCacheKey &key) {
    return static_cast<qint64>(sizeof(Header)) + 2 * key.path.size() + 4 * static_cast<qint64>(key.size)
           + 4 * kHeaderLines + kChecksumSize;
}

// The cache is read into memory and the strings point into that copy: the file may be cut short, replaced
// or deleted while velk runs (it is only a copy) without taking the program down, as a mapping would.
bool readCache(AppState &state, const QString &cachePath, const BankCacheKey &key) {
    if (!QFileInfo(cachePath).isFile()) return false;
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
    const qint64 size = file.size();
    if (size > largestCache(key)) return false;
    auto image = std::make_shared<QByteArray>(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (file.read(image->data(), size) != size) return false;
    return readBankCacheImage(state, std::move(image), key);
}

} // namespace

bool readBankCacheImage(AppState &state, std::shared_ptr<const QByteArray> image, const BankCacheKey &key) {
    const qint64 size = image->size();
    if (size < static_cast<qint64>(sizeof(Header)) + kChecksumSize || size > largestCache(key)) return false;
    const char *const data = image->constData();
    if (hashBytes(QByteArrayView(data, size - kChecksumSize)) != readAt<quint64>(data + size - kChecksumSize))
        return false;

    const auto header = readAt<Header>(data);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.version != kFormatVersion
        || header.byteOrder != kByteOrderMark || header.bankSize != key.size || header.bankModified != key.modified
        || header.bankHash != key.hash || header.pathLength != static_cast<quint64>(key.path.size()))
        return false;

    // The sizes must account for the file exactly; each is bounded first so that nothing overflows.
    const auto bytes = static_cast<quint64>(size);
    if (header.questionCount > bytes / (4 * kRecordFieldCount) || header.textLength > bytes / 2) return false;
    const quint64 strings = kHeaderLines + kRecordFieldCount * header.questionCount;
    if (sizeof(Header) + 2 * header.pathLength + 4 * strings + 2 * header.textLength + kChecksumSize != bytes)
        return false;

    const char *at = data + sizeof(Header);
    if (QStringView(reinterpret_cast<const char16_t *>(at), key.path.size()) != key.path) return false;
    at += 2 * header.pathLength;
    const char *lengths = at;
    // Two-byte aligned: the header, the path and the lengths all have even sizes.
    const auto *const text = reinterpret_cast<const QChar *>(at + 4 * strings);

    // A checksum proves only that the file is whole, not who wrote it: every string must be one that
    // decoding "data" could give (characters that code page 932 names, no empty line, no "|" inside a
    // field), and every question id must be sound, or the history could not store it.
    quint64 used = 0;
    bool sound = true;
    auto next = [&](bool field) {
        const quint64 length = readAt<quint32>(lengths);
        lengths += 4;
        if (length > header.textLength - used) {
            sound = false;
            return QString();
        }
        const QStringView value(text + used, static_cast<qsizetype>(length));
        used += length;
        if (!platform::isCp932Text(value) || (field ? value.contains(QLatin1Char('|')) : value.isEmpty()))
            sound = false;
        return QString::fromRawData(value.data(), value.size());
    };
    std::array<QString, kHeaderLines> headerLines;
    for (QString &line : headerLines) line = next(false);
    std::vector<QuestionRecord> bank(static_cast<size_t>(header.questionCount));
    for (size_t k = 0; sound && k < bank.size(); ++k) {
        for (QString *field : recordFields(bank[k])) *field = next(true);
        sound = sound && isSoundQuestionId(bank[k].MONDAI_ID);
    }
    if (!sound || used != header.textLength) return false;

    state.TextStorage.push_back(std::move(image));
    state.TitleText = std::move(headerLines[0]);
    state.HeaderLine2 = std::move(headerLines[1]);
    state.HeaderLine3 = std::move(headerLines[2]);
    state.QuestionBank = Bank(std::move(bank));
    return true;
}

QByteArray bankCacheImage(const AppState &state, const BankCacheKey &key) {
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
    header.bankSize = key.size;
    header.bankModified = key.modified;
    header.bankHash = key.hash;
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

// Best effort: a cache that cannot be written only means decoding again at the next start.
void writeCache(const AppState &state, const QString &cachePath, const BankCacheKey &key) {
    const QByteArray image = bankCacheImage(state, key);
    if (image.isEmpty()) return;
    // The decoded bank is the user's own: the folder is theirs alone (unless they linked it elsewhere on
    // purpose: the place it points to is not velk's to change).
    const QString folder = QFileInfo(cachePath).path();
    if (!QDir().mkpath(folder)) return;
    if (!QFileInfo(folder).isSymLink()
        && !QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return;
    platform::writeFileDurably(cachePath, image);
}

} // namespace

QString bankCachePath(const QString &cacheFolder, const QString &bankPath) {
    const quint64 pathHash =
        hashBytes(QByteArrayView(reinterpret_cast<const char *>(bankPath.utf16()), 2 * bankPath.size()));
    return QDir(cacheFolder).filePath(QStringLiteral("bank-%1.cache").arg(pathHash, 16, 16, QLatin1Char('0')));
}

bool ReadBankCached(AppState &state, const QString &cacheFolder, bool *fromCache) {
    if (fromCache) *fromCache = false;
    const QString path = QFileInfo(state.filePath(state.BankFileName)).absoluteFilePath();
    const auto key = bankKey(path);
    if (!key) return ReadBank(state);
    const QString cachePath = bankCachePath(cacheFolder, key->path);
    if (readCache(state, cachePath, *key)) {
        if (fromCache) *fromCache = true;
        return true;
    }

    BankImage image;
    const bool opened = image.open(path);
    if (!ReadBankImage(state, opened ? image.bytes() : QByteArrayView())) return false;
    // Only what was decoded from the very bytes the key describes may be kept under that key.
    if (static_cast<quint64>(image.bytes().size()) == key->size && hashBytes(image.bytes()) == key->hash)
        writeCache(state, cachePath, *key);
    return true;
}

} // namespace core
