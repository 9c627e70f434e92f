#pragma once
// The decoded bank kept between starts: decoding the stored codes of a large bank costs far more than
// reading back text that was decoded once. The cache is only ever a copy; the bank file decides.
#include "core/app_state.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace core {

// Reads the bank like ReadBank, through a cache file in cacheFolder. The cache is used only when it
// belongs to the same bank file (path, size, modification time and a hash of the bank's content) and is
// whole (its own checksum and structure); otherwise the bank is decoded and the cache written anew. A
// cache that cannot be written is no error. The results are exactly those of ReadBank. fromCache, when
// given, tells whether the cache was used.
bool ReadBankCached(AppState &state, const QString &cacheFolder, bool *fromCache = nullptr);

// What ties a cache to one bank file: its absolute path, size, modification time (milliseconds since the
// epoch) and a hash of its content.
struct BankCacheKey {
    QString path;
    quint64 size = 0;
    qint64 modified = 0;
    quint64 hash = 0;
};

// The bytes of the cache of the bank in state; empty when a string is too long to be cached.
QByteArray bankCacheImage(const AppState &state, const BankCacheKey &key);

// Fills state from the bytes of a cache when they are whole, belong to key and hold only what the bank file
// itself could give; leaves state alone otherwise. The strings point into image, which state keeps.
bool readBankCacheImage(AppState &state, std::shared_ptr<const QByteArray> image, const BankCacheKey &key);

// The cache file for the bank at bankPath (an absolute path).
QString bankCachePath(const QString &cacheFolder, const QString &bankPath);

} // namespace core
