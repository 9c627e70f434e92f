#pragma once
// The study overview as plain logic: how well each question is known, the search, the filters and the
// draw of a run from the listed questions. No widget in sight.
#include "core/app_state.h"
#include "drill/run_state.h"
#include "platform/random_source.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace study {

// How well a question is known, by its answers in the order they were given.
enum class Mastery { Unanswered, Wrong, Once, Twice, Solid };
constexpr int kMasteryCount = 5;

// "未" "×" "△" "○" "◎": a level is always shown with its symbol.
QString masterySymbol(Mastery level);
// "未解答", "最後が不正解", ...: the words behind a symbol, for tooltips and help.
QString masteryName(Mastery level);

// results: the results of the question's history records, oldest first (core::History::resultsOf). A place
// an early-ended block did not reach is no answer; exclusion flags play no part.
Mastery masteryOf(std::span<const core::AnswerResult> results);

// The newest answers, oldest first, as "○" and "×": at most `count` of them.
QString lastResults(std::span<const core::AnswerResult> results, int count = 5);

// Text folded for searching: full-width letters and digits as half-width, upper case as lower case,
// half-width katakana as full-width, hiragana as katakana. "ＡＬＰ" and "alp", "ｱﾙﾌﾞﾐﾝ", "アルブミン" and
// "あるぶみん" each fold to one text.
QString foldForSearch(QStringView text);

// One question of the bank as the overview sees it.
struct StudyEntry {
    std::int64_t index = 0; // bank index
    int genre = 0;          // 1..10, 0 for a code outside the genre table
    int examination = 0;    // 42..49 from the question id, 0 when it has none
    Mastery level = Mastery::Unanswered;
    bool flagged = false;
    bool noted = false;                      // has a note (メモ)
    QString foldedNote;                      // its note folded for searching
    std::vector<core::AnswerResult> results; // of its history records, oldest first
};

// Gives an entry its note as it now stands.
void setEntryNote(StudyEntry &entry, const QString &note);

// Every question of the bank, with its level, flag and note, and its text folded for searching: question text,
// choices and explanation of all questions one after another in one text, which one search runs through.
struct StudyIndex {
    std::vector<StudyEntry> entries;
    QString folded;
    std::vector<qsizetype> starts; // where the text of entry i starts in `folded`; one more at the end

    QStringView foldedText(int entry) const;
};

// The index of the bank of `state`, with the levels from its history and its flags.
StudyIndex buildIndex(const core::AppState &state);

struct StudyFilter {
    int genre = 0; // 0 all, else 1..10
    std::array<bool, kMasteryCount> levels{true, true, true, true, true};
    bool flaggedOnly = false;
    bool notedOnly = false;
    int examination = 0; // 0 all, else 42..49
    QString search;      // as typed; folded before matching
};

bool matchesExceptSearch(const StudyEntry &entry, const StudyFilter &filter);

// Positions in `entries` of the questions that pass the filter, in bank order. When `within` is given
// (the matches of a filter that this one only narrows), only those are examined.
std::vector<int> filterEntries(const StudyIndex &index, const StudyFilter &filter,
                               const std::vector<int> *within = nullptr);

// True when every question that passes `narrower` also passes `wider`: the same filter with a search
// that contains the wider one's.
bool narrows(const StudyFilter &narrower, const StudyFilter &wider);

// Per genre 1..10, how many questions are at each level (slot 0 unused).
using LevelCounts = std::array<std::array<int, kMasteryCount>, core::kGenreCount + 1>;
LevelCounts levelCounts(const std::vector<StudyEntry> &entries);

// A run drawn from listed bank indices: up to `length` of them at random, no question id twice.
std::vector<std::int64_t> drawFromList(const core::AppState &state, const std::vector<std::int64_t> &listed,
                                       platform::RandomSource &random, int length = 10);

// The range symbol of such a run: the genre letter when every listed question is of one genre, else "+".
QString listRangeSymbol(const core::AppState &state, const std::vector<std::int64_t> &listed);

// The plan of a run of the listed questions: ten of them drawn (fewer when fewer are listed), with the
// list's range symbol. None when nothing is listed.
std::optional<drill::RunPlan> listRunPlan(const core::AppState &state, const std::vector<std::int64_t> &listed,
                                          platform::RandomSource &random);

// The first characters of the question text, on one line, for the list.
QString questionBeginning(const core::QuestionRecord &question, int length = 40);

// The question with its answer and explanation, for the read-only view of the overview.
QString questionWithAnswer(const core::AppState &state, std::int64_t index);

} // namespace study
