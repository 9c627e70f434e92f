/*
 * Keeps the questions in file order and finds them by a 1-based index or by id, building the id
 * table at the first lookup by id.
 */
#include "core/bank.h"

#include "core/text_values.h"

namespace core {

const QuestionRecord &Bank::question(std::int64_t index) const {
    static const QuestionRecord empty;
    if (index < 1 || index > count()) return empty;
    return questions_[static_cast<size_t>(index - 1)];
}

std::int64_t Bank::indexOf(const QString &questionId) const {
    if (byId_.isEmpty() && !questions_.empty()) {
        byId_.reserve(static_cast<qsizetype>(questions_.size()));
        // Filled from last to first, so when an id repeats, the earlier index overwrites the later
        // one and is kept.
        for (std::int64_t k = count(); k >= 1; --k) byId_.insert(questions_[static_cast<size_t>(k - 1)].MONDAI_ID, k);
    }
    return byId_.value(questionId, 0);
}

double Bank::examinationOf(std::int64_t index) const {
    // Only the id's first two characters are read.
    return leadingNumber(question(index).MONDAI_ID.left(2));
}

} // namespace core
