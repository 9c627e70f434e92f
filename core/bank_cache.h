#pragma once
// The decoded bank kept between starts: decoding the stored codes of a large bank costs far more than
// reading back text that was decoded once. The cache is only ever a copy; the bank file decides.
#include "core/app_state.h"

#include <QString>

namespace core {

// Reads the bank like ReadBank, through a cache file in cacheFolder. The cache is used only when it
// belongs to the same bank file (path, size, modification time and a hash of the bank's content) and is
// whole (its own checksum and structure); otherwise the bank is decoded and the cache written anew. A
// cache that cannot be written is no error. The results are exactly those of ReadBank. fromCache, when
// given, tells whether the cache was used.
bool ReadBankCached(AppState &state, const QString &cacheFolder, bool *fromCache = nullptr);

// The cache file for the bank at bankPath (an absolute path).
QString bankCachePath(const QString &cacheFolder, const QString &bankPath);

} // namespace core
