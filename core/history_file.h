#pragma once
// The answer history "rireki" and the settings "set1" and "set2": code page 932, one value or record per line.
#include "core/app_state.h"

#include <QStringList>
#include <QStringView>

#include <vector>

namespace core {

void ReadSettings(AppState &state);
void ReadHistory(AppState &state);

// Writes the three files, each atomically. Returns the names of the files that could not be saved; each
// of those keeps its previous content. A history that could not be read at start-up is first copied to
// "rireki.bak" (once), and never replaced by an empty one.
QStringList SaveAll(AppState &state);

// The message that names files a save could not write.
QString saveFailureMessage(const QStringList &fileNames);

// The stored line of one history record and back.
QString historyLine(const HistoryRecord &record);
HistoryRecord historyRecordFromLine(QStringView line);

// The one-character fields and the genre code take a handful of values across thousands of records: one
// shared string per value instead of a string per record.
class SharedValues {
public:
    QString get(QStringView value);

private:
    static constexpr size_t kMaxValues = 32; // a damaged file must not make every look-up long
    std::vector<QString> known_;
};
HistoryRecord historyRecordFromLine(QStringView line, SharedValues &values);

} // namespace core
