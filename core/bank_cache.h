#pragma once
// The decoded bank kept between starts: decoding the stored codes of a large bank costs far more than
// reading back text that was decoded once. The cache is only ever a copy; the bank file decides.
#include "core/app_state.h"
#include "platform/file_stamp.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace core {

// Reads the bank like readBank, through a cache file in cacheFolder. The cache is used only when it
// belongs to the same bank file (see BankCacheKey), is whole (its own checksum and structure) and lies where
// only the user may write (its folder and itself); otherwise the bank is decoded and the cache written anew
// where that holds. A cache that cannot be written is no error. The results
// are exactly those of readBank. fromCache, when given, tells whether the cache was used.
bool readBankThroughCache(AppState &state, const QString &cacheFolder, bool *fromCache = nullptr);

// The same with the bank's bytes decoded by decode (readBankImage): what a test drives to change the bank
// while it is decoded.
using BankDecoder = std::function<bool(AppState &, QByteArrayView)>;
bool readBankThroughCache(AppState &state, const QString &cacheFolder, const BankDecoder &decode,
                          bool *fromCache = nullptr);

// What ties a cache to one bank file without reading the bank: its absolute path and the file's stamp.
struct BankCacheKey {
    QString path;
    platform::FileStamp stamp;
    bool operator==(const BankCacheKey &) const = default;
};

// The bytes of the cache of the bank in state; empty when a string is too long to be cached. contentHash
// is given when the bank's stamp cannot tell a second change (changed within the same tick of the file
// clock, or on a file system without a change time of its own, such as FAT or exFAT: see
// platform::FileStamp): a reader then checks the bank's content against it.
QByteArray bankCacheImage(const AppState &state, const BankCacheKey &key, std::optional<quint64> contentHash);

enum class CacheUse { Refused, Used, UsedAfterContentCheck };

// Fills state from the bytes of a cache when they are whole, belong to key and hold only what the bank file
// itself could give; leaves state alone otherwise. bankContentHash is called only when the cache asks for
// the content to be checked. The strings point into image, which owner keeps alive and state keeps.
CacheUse readBankCacheImage(AppState &state, std::shared_ptr<const void> owner, QByteArrayView image,
                            const BankCacheKey &key, const std::function<std::optional<quint64>()> &bankContentHash);

// The cache file for the bank at bankPath (an absolute path).
QString bankCachePath(const QString &cacheFolder, const QString &bankPath);

} // namespace core
