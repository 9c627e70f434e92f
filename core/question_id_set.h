#pragma once
// Sets of question ids, and the questions that count as answered correctly.
#include "core/app_state.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace core {

// Question ids are short Latin-1 texts: packed into one number they hash and compare far faster than
// strings, which matters with a full history of 9,999 records. Other texts fall back to a QSet.
class QuestionIdSet {
public:
    explicit QuestionIdSet(std::int64_t expected);
    void insert(const QString &id);
    bool contains(const QString &id) const;

private:
    static std::optional<std::uint64_t> packed(const QString &id);
    size_t slotOf(std::uint64_t key) const;
    void resize(size_t capacity);

    std::vector<std::uint64_t> slots_;
    size_t used_ = 0;
    int shift_ = 60;
    QSet<QString> others_;
};

// Ids with a history record that counts as answered correctly; room for extra more ids. One pass over the
// history, for asking about many questions at once (History::countsAsCorrect asks about one).
QuestionIdSet correctlyAnsweredIds(const AppState &state, std::int64_t extra = 0);

// The codes of the selected genres.
QStringList selectedGenreCodes(const AppState &state);

} // namespace core
