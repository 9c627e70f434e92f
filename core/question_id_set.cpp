#include "core/question_id_set.h"

#include "core/genre_table.h"
#include "core/option_values.h"

namespace core {

QuestionIdSet::QuestionIdSet(std::int64_t expected) {
    size_t capacity = 16;
    while (capacity < static_cast<size_t>(std::max<std::int64_t>(expected, 0)) * 2) capacity *= 2;
    resize(capacity);
}

std::optional<std::uint64_t> QuestionIdSet::packed(const QString &id) {
    if (id.size() > 7) return std::nullopt;
    // The length in the top byte keeps every key non-zero (zero marks a free slot) and ids distinct.
    std::uint64_t key = static_cast<std::uint64_t>(id.size() + 1) << 56;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t c = id.at(i).unicode();
        if (c > 0xFF) return std::nullopt;
        key |= static_cast<std::uint64_t>(c) << (8 * i);
    }
    return key;
}

size_t QuestionIdSet::slotOf(std::uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    // Fibonacci hashing: the top bits of the product mix every byte of the id.
    size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_);
    while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) & mask;
    return i;
}

void QuestionIdSet::insert(const QString &id) {
    if (const auto key = packed(id)) {
        // Kept at most half full, so probing always ends at a free slot.
        if (slots_[slotOf(*key)] == *key) return;
        if (++used_ * 2 > slots_.size()) resize(slots_.size() * 2);
        slots_[slotOf(*key)] = *key;
    } else {
        others_.insert(id);
    }
}

bool QuestionIdSet::contains(const QString &id) const {
    if (const auto key = packed(id)) return slots_[slotOf(*key)] == *key;
    return others_.contains(id);
}

void QuestionIdSet::resize(size_t capacity) {
    std::vector<std::uint64_t> old(capacity, 0);
    old.swap(slots_);
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    for (std::uint64_t key : old)
        if (key != 0) slots_[slotOf(key)] = key;
}

QuestionIdSet correctlyAnsweredIds(const AppState &state, std::int64_t extra) {
    QuestionIdSet ids(state.QuestionHistory.count() + extra);
    for (const HistoryRecord &record : state.QuestionHistory.records())
        if (record.countsAsCorrect()) ids.insert(record.QuestionId);
    return ids;
}

QStringList selectedGenreCodes(const AppState &state) {
    QStringList codes;
    const auto &genres = GenreTable();
    for (int g = 1; g <= kGenreCount; ++g)
        if (genreSelected(state, g)) codes.append(genres[g].code);
    return codes;
}

} // namespace core
