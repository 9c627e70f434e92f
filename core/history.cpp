#include "core/history.h"

#include <algorithm>

namespace core {

std::int64_t History::recordsToDrop(std::int64_t count, std::int64_t adding) {
    const std::int64_t excess = count + adding - kHistoryCapacity;
    if (excess <= 0) return 0;
    return std::min(count, (excess + kStandardRunLength - 1) / kStandardRunLength * kStandardRunLength);
}

void History::assign(std::vector<HistoryRecord> records) {
    const std::int64_t drop = recordsToDrop(static_cast<std::int64_t>(records.size()), 0);
    records.erase(records.begin(), records.begin() + drop);
    records_ = std::move(records);
    byQuestion_.clear();
    indexed_ = false;
    firstSerial_ = 0;
}

void History::dropOldest(std::int64_t drop) {
    if (drop <= 0) return;
    if (indexed_) {
        for (std::int64_t k = 0; k < drop; ++k) {
            const auto found = byQuestion_.find(records_[static_cast<size_t>(k)].QuestionId);
            if (found == byQuestion_.end()) continue;
            auto &serials = found.value();
            // The dropped records are the oldest, so theirs are the first serials of each list.
            serials.erase(serials.begin());
            if (serials.empty()) byQuestion_.erase(found);
        }
    }
    records_.erase(records_.begin(), records_.begin() + drop);
    firstSerial_ += drop;
}

void History::appendBlock(std::span<const HistoryRecord> block) {
    dropOldest(recordsToDrop(count(), static_cast<std::int64_t>(block.size())));
    for (const HistoryRecord &record : block) {
        if (indexed_) byQuestion_[record.QuestionId].push_back(firstSerial_ + count());
        records_.push_back(record);
    }
}

void History::clearExclusions() {
    for (HistoryRecord &record : records_) record.Exclusion = ExclusionFlag::Cleared;
}

void History::clear() {
    records_.clear();
    byQuestion_.clear();
    indexed_ = false;
    firstSerial_ = 0;
}

const std::vector<std::int64_t> *History::serialsOf(const QString &questionId) const {
    if (!indexed_) {
        byQuestion_.clear();
        byQuestion_.reserve(static_cast<qsizetype>(records_.size()));
        for (size_t k = 0; k < records_.size(); ++k)
            byQuestion_[records_[k].QuestionId].push_back(firstSerial_ + static_cast<std::int64_t>(k));
        indexed_ = true;
    }
    const auto found = byQuestion_.constFind(questionId);
    return found == byQuestion_.cend() ? nullptr : &found.value();
}

std::vector<const HistoryRecord *> History::recordsOf(const QString &questionId) const {
    std::vector<const HistoryRecord *> found;
    if (const auto *serials = serialsOf(questionId)) {
        found.reserve(serials->size());
        for (const std::int64_t serial : *serials)
            found.push_back(&records_[static_cast<size_t>(serial - firstSerial_)]);
    }
    return found;
}

std::vector<AnswerResult> History::resultsOf(const QString &questionId) const {
    std::vector<AnswerResult> results;
    for (const HistoryRecord *record : recordsOf(questionId)) results.push_back(record->Result);
    return results;
}

bool History::countsAsCorrect(const QString &questionId) const {
    const auto records = recordsOf(questionId);
    return std::any_of(records.begin(), records.end(), [](const HistoryRecord *r) { return r->countsAsCorrect(); });
}

} // namespace core
