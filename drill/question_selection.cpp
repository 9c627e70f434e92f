#include "drill/question_selection.h"

#include "core/genre_table.h"
#include "drill/text_values.h"
#include "platform/random_source.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace drill {

RunOrder runOrder(const core::AppState &state) {
    if (state.StartMode == 1) return RunOrder::FromStartNumber;
    return state.Settings[core::SelectMode] == QLatin1String("0") ? RunOrder::ByGenre : RunOrder::ByExamination;
}

const core::QuestionRecord &questionAt(const core::AppState &state, std::int64_t index) {
    static const core::QuestionRecord empty;
    if (index < 1 || index > state.QuestionCount || index >= static_cast<std::int64_t>(state.QuestionBank.size()))
        return empty;
    return state.QuestionBank[static_cast<size_t>(index)];
}

std::int64_t examinationTarget(const QString &examIndex) {
    const auto index = static_cast<std::int64_t>(leadingNumber(examIndex));
    return static_cast<std::int64_t>(leadingNumber(QStringLiteral("4") + QString::number(index + 2)));
}

namespace {

// Question ids and genre codes are short Latin-1 texts; packed into one number they compare and hash
// far faster than strings, which matters with a full history of 9,999 records.
std::optional<std::uint64_t> packedKey(const QString &text) {
    if (text.size() > 7) return std::nullopt;
    std::uint64_t key = static_cast<std::uint64_t>(text.size() + 1) << 56;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c > 0xFF) return std::nullopt;
        key |= static_cast<std::uint64_t>(c) << (8 * i);
    }
    return key;
}

bool isOne(const QString &text) { return text.size() == 1 && text.at(0) == u'1'; }

// A set of texts: packed keys in an open-addressing table, anything else in a QSet.
class TextSet {
public:
    explicit TextSet(std::int64_t expected) {
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(expected) * 2) capacity *= 2;
        slots_.assign(capacity, 0);
    }
    void insert(const QString &text) {
        if (const auto key = packedKey(text)) {
            size_t &slot = find(*key);
            slot = *key;
        } else {
            others_.insert(text);
        }
    }
    bool contains(const QString &text) const {
        if (const auto key = packedKey(text)) return const_cast<TextSet *>(this)->find(*key) == *key;
        return others_.contains(text);
    }

private:
    size_t &find(std::uint64_t key) {
        const size_t mask = slots_.size() - 1;
        size_t i = static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> 20) & mask;
        while (slots_[i] != 0 && slots_[i] != key) i = (i + 1) & mask;
        return slots_[i];
    }
    std::vector<std::uint64_t> slots_;
    QSet<QString> others_;
};

} // namespace

std::vector<std::int64_t> drawCandidates(const core::AppState &state, const RunState &run,
                                         std::int64_t shownPositions) {
    QStringList selectedCodes;
    const auto &genres = core::GenreTable();
    for (int g = 1; g <= core::kGenreCount; ++g)
        if (state.GenreSelection[g] == QLatin1String("1")) selectedCodes.append(genres[g].code);

    const bool excludeCorrect = state.Settings[core::ExcludeCorrect] == QLatin1String("1");
    TextSet excluded(excludeCorrect ? state.HistoryCount + kMaxRunLength : kMaxRunLength);
    if (excludeCorrect) {
        for (std::int64_t h = 1; h <= state.HistoryCount; ++h) {
            const auto &record = state.QuestionHistory[static_cast<size_t>(h)];
            if (isOne(record.Result) && isOne(record.ExclusionFlag)) excluded.insert(record.QuestionId);
        }
    }
    const std::int64_t shown = std::min<std::int64_t>(shownPositions, kMaxRunLength);
    for (std::int64_t p = 1; p <= shown; ++p)
        excluded.insert(questionAt(state, run.QuestionIndex[static_cast<size_t>(p)]).MONDAI_ID);

    std::vector<std::int64_t> candidates;
    for (std::int64_t q = 1; q <= state.QuestionCount; ++q) {
        const auto &question = questionAt(state, q);
        if (selectedCodes.contains(question.GENRE) && !excluded.contains(question.MONDAI_ID))
            candidates.push_back(q);
    }
    return candidates;
}

std::int64_t FC_MondaiGet(const core::AppState &state, RunState &run) {
    if (state.Settings[core::SelectMode] != QLatin1String("0")) {
        if (run.YearCursor != 0) return ++run.YearCursor;
        const std::int64_t target = examinationTarget(state.Settings[core::ExamIndex]);
        for (std::int64_t q = 1; q <= state.QuestionCount; ++q) {
            if (static_cast<std::int64_t>(leadingNumber(questionAt(state, q).MONDAI_ID.left(2))) >= target) {
                run.YearCursor = q;
                break;
            }
        }
        return run.YearCursor;
    }

    // Drawing among the qualifying questions gives the distribution of drawing from the whole bank until
    // one qualifies, and cannot hang when none does.
    const auto candidates = drawCandidates(state, run, run.Position - 1);
    if (candidates.empty()) return 0;
    const auto pick = platform::uniformIndex(platform::randomSource(), static_cast<std::int64_t>(candidates.size()));
    return candidates[static_cast<size_t>(pick)];
}

std::int64_t chooseQuestion(core::AppState &state, RunState &run, bool firstOfRun) {
    std::int64_t index = 0;
    if (state.StartMode == 1) {
        if (!firstOfRun) state.StartNumber = state.StartNumber == state.QuestionCount ? 1 : state.StartNumber + 1;
        index = state.StartNumber;
    } else {
        index = FC_MondaiGet(state, run);
    }
    if (index < 1 || index > state.QuestionCount) index = 0;
    if (run.Position >= 1 && run.Position <= kMaxRunLength) run.QuestionIndex[static_cast<size_t>(run.Position)] = index;
    return index;
}

} // namespace drill
