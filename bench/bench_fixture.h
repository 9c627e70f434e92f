#pragma once
// Realistic, generated banks and histories for the benchmarks.
#include "core/app_state.h"

#include <QByteArray>
#include <QString>

namespace benchfixture {

// A question line in the decoded form, about 600 characters of Japanese text.
QString questionLine(int index);

// The stored form of a whole bank of the given size (about 4 KB a question).
QByteArray storedBank(int questions);

// Writes "data" and "rireki" (full history) into folder.
void writeFolder(const QString &folder, int questions, int historyRecords);

// Fills state in memory: the bank, all genres selected, exclusion on, and a history whose records
// answered every question but the last correctly.
void fillState(core::AppState &state, int questions, int historyRecords);

} // namespace benchfixture
