/*
 * Derives the study overview's data from the bank and the answer history. The mastery level comes
 * from the run of correct answers at the end of a question's history. buildIndex folds every
 * question's text and explanation once into one buffer, with an offset where each question starts.
 * Folding maps full-width ASCII to ASCII, upper case to lower, hiragana and half-width katakana to
 * full-width katakana, and joins half-width voiced marks to their kana. filterEntries checks the
 * non-text criteria, searches that buffer or a previous result, and searches each folded note;
 * setEntryNote must be called whenever a note changes so the search sees it. The rest draws random
 * runs of distinct questions from a list and builds short texts for display.
 */
#include "study/study_logic.h"

#include "drill/run_plans.h"

#include "core/genre_table.h"
#include "core/memo_file.h"
#include "core/text_values.h"
#include "drill/question_text.h"

#include <QHash>
#include <QSet>
#include <QStringMatcher>

#include <algorithm>
#include <iterator>

namespace study {

QString masterySymbol(Mastery level) {
    switch (level) {
    case Mastery::Unanswered:
        return QStringLiteral("未");
    case Mastery::Wrong:
        return QStringLiteral("×");
    case Mastery::Once:
        return QStringLiteral("△");
    case Mastery::Twice:
        return QStringLiteral("○");
    case Mastery::Solid:
        return QStringLiteral("◎");
    }
    // A value outside the enum gives an empty string.
    return {};
}

QString masteryName(Mastery level) {
    switch (level) {
    case Mastery::Unanswered:
        return QStringLiteral("まだ解いていない");
    case Mastery::Wrong:
        return QStringLiteral("最後に解いたときは不正解");
    case Mastery::Once:
        return QStringLiteral("最後に正解（1回続けて）");
    case Mastery::Twice:
        return QStringLiteral("2回続けて正解");
    case Mastery::Solid:
        return QStringLiteral("3回以上続けて正解");
    }
    return {};
}

namespace {

// Only Correct and Wrong count as answers. Any other result is ignored by the mastery level and
// the marks.
bool isAnswer(core::AnswerResult result) {
    return result == core::AnswerResult::Correct || result == core::AnswerResult::Wrong;
}

} // namespace

// Walks from the end of the history and counts Corrects until the first Wrong. For example,
// Correct, Wrong, Correct, a non-answer, Correct gives a streak of 2, which is Twice. A streak of
// 3 or more is Solid.
Mastery masteryOf(std::span<const core::AnswerResult> results) {
    int streak = 0;
    bool answered = false;
    for (auto result = results.rbegin(); result != results.rend(); ++result) {
        if (!isAnswer(*result)) continue;
        answered = true;
        if (*result != core::AnswerResult::Correct) break;
        ++streak;
    }
    if (!answered) return Mastery::Unanswered;
    if (streak == 0) return Mastery::Wrong;
    if (streak == 1) return Mastery::Once;
    if (streak == 2) return Mastery::Twice;
    return Mastery::Solid;
}

// Collects at most count marks from the end, prepending each so they read oldest to newest.
// Correct, Wrong, Correct with count 2 gives "×○".
QString lastResults(std::span<const core::AnswerResult> results, int count) {
    QString marks;
    for (auto result = results.rbegin(); result != results.rend() && marks.size() < count; ++result)
        if (isAnswer(*result)) marks.prepend(*result == core::AnswerResult::Correct ? QChar(u'○') : QChar(u'×'));
    return marks;
}

namespace {

// Half-width katakana U+FF66..U+FF9D as full-width katakana.
constexpr char16_t kHalfKatakana[] = {
    u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ',
    u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ',
    u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ',
    u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン'};

constexpr char16_t kVoicedMark = 0xFF9E;
constexpr char16_t kSemiVoicedMark = 0xFF9F;

// The voiced form of a full-width katakana (ガ for カ), or 0 when it has none.
char16_t voiced(char16_t kana) {
    if (kana == u'ウ') return u'ヴ';
    // In these ranges each plain kana is followed by its voiced form, so adding 1 gives it: カ
    // becomes ガ. The second range starts at ツ because the small ッ just before it breaks the
    // pairing.
    if ((kana >= u'カ' && kana <= u'ヂ' && (kana - u'カ') % 2 == 0)
        || (kana >= u'ツ' && kana <= u'ド' && (kana - u'ツ') % 2 == 0))
        return static_cast<char16_t>(kana + 1);
    // ハ, ヒ, フ, ヘ and ホ each lead a group of three: the plain form, then the voiced one at +1, then
    // the semi-voiced one at +2.
    if (kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0) return static_cast<char16_t>(kana + 1);
    return 0;
}

// The semi-voiced form (パ for ハ), or 0.
char16_t semiVoiced(char16_t kana) {
    if (kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0) return static_cast<char16_t>(kana + 2);
    return 0;
}

// One character folded on its own; the two half-width voiced marks stay, to be joined to the kana before.
char16_t foldCharacter(char16_t c) {
    // Full-width ASCII is shifted down to ASCII first, so a full-width upper-case letter goes on
    // to become lower case on the next line.
    if (c >= 0xFF01 && c <= 0xFF5E) c = static_cast<char16_t>(c - 0xFEE0); // full-width ASCII
    if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
    if (c == 0x3000) return u' ';
    // Hiragana, including ゝ and ゞ, move 0x60 up to the matching katakana.
    if ((c >= 0x3041 && c <= 0x3096) || c == 0x309D || c == 0x309E) return static_cast<char16_t>(c + 0x60);
    // The half-width punctuation marks become their full-width forms, by position in this string.
    if (c >= 0xFF61 && c <= 0xFF65) return u"。「」、・"[c - 0xFF61];
    if (c >= 0xFF66 && c <= 0xFF9D) return kHalfKatakana[c - 0xFF66];
    return c;
}

// Every character's fold, worked out once: folding the whole bank is then one look-up a character.
const std::array<char16_t, 0x10000> &foldTable() {
    // The table of all 65,536 folds is built once, on first use.
    static const auto table = [] {
        std::array<char16_t, 0x10000> t{};
        // The counter is 32-bit: a char16_t counter would wrap at 0xFFFF and the loop would never
        // end.
        for (std::uint32_t c = 0; c < t.size(); ++c) t[c] = foldCharacter(static_cast<char16_t>(c));
        return t;
    }();
    return table;
}

// Writes the fold of text to out from n on; returns the new length.
qsizetype appendFolded(QStringView text, char16_t *out, qsizetype n) {
    // The caller must leave room for text.size() more units. Each input character gives at most
    // one output unit, so the output never grows.
    const auto &table = foldTable();
    for (const QChar ch : text) {
        const char16_t c = table[ch.unicode()];
        // For example, the half-width カ followed by the half-width voiced mark folds to カ, and
        // then the mark rewrites it to ガ: two input units give one output unit.
        if ((c == kVoicedMark || c == kSemiVoicedMark) && n > 0) {
            // A half-width voiced mark joins the kana before it.
            if (const char16_t joined = c == kVoicedMark ? voiced(out[n - 1]) : semiVoiced(out[n - 1])) {
                out[n - 1] = joined;
                continue;
            }
        }
        // A mark with nothing to join, at the start or after a kana without that form, becomes the
        // full-width ゛ or ゜.
        if (c == kVoicedMark || c == kSemiVoicedMark) {
            out[n++] = c == kVoicedMark ? u'゛' : u'゜';
            continue;
        }
        out[n++] = c;
    }
    return n;
}

} // namespace

QString foldForSearch(QStringView text) {
    // The input length is an upper bound on the output, since folding never lengthens. The result
    // is then cut to the real length: five half-width units for パソコン fold to four.
    QString out(text.size(), Qt::Uninitialized);
    out.truncate(appendFolded(text, reinterpret_cast<char16_t *>(out.data()), 0));
    return out;
}

QStringView StudyIndex::foldedText(int entry) const {
    const auto i = static_cast<size_t>(entry);
    // An entry's slice runs from its own start to the next entry's start, so it takes in the line
    // feeds after its text and its explanation.
    return QStringView(folded).sliced(starts[i], starts[i + 1] - starts[i]);
}
StudyIndex buildIndex(const core::AppState &state) {
    const std::int64_t count = state.QuestionBank.count();
    StudyIndex index;
    index.entries.reserve(static_cast<size_t>(count));
    index.starts.reserve(static_cast<size_t>(count) + 1);
    qsizetype length = 0;
    for (std::int64_t q = 1; q <= count; ++q) {
        const core::QuestionRecord &question = state.QuestionBank.question(q);
        // A first pass sums the raw lengths, plus two line feeds for each question, to size the
        // buffer once. Folding can only shorten this.
        length += question.MONDAI.size() + question.KAISETSU.size() + 2;
    }
    index.folded = QString(length, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(index.folded.data());
    qsizetype n = 0;
    for (std::int64_t q = 1; q <= count; ++q) {
        const core::QuestionRecord &question = state.QuestionBank.question(q);
        StudyEntry entry;
        entry.index = q;
        entry.genre = core::genreIndexOfCode(question.GENRE);
        const auto exam = static_cast<int>(state.QuestionBank.examinationOf(q));
        // Only values 42 through 49 are kept. Any other becomes 0, which no nonzero examination
        // filter matches.
        entry.examination = exam >= 42 && exam <= 49 ? exam : 0;
        entry.results = state.QuestionHistory.resultsOf(question.MONDAI_ID);
        entry.level = masteryOf(entry.results);
        entry.flagged = state.Flags.contains(question.MONDAI_ID);
        setEntryNote(entry, core::noteOf(state, question.MONDAI_ID));
        index.entries.push_back(std::move(entry));
        // A line break after each part keeps a search (one line) from matching across parts or questions.
        index.starts.push_back(n);
        n = appendFolded(question.MONDAI, out, n);
        out[n++] = u'\n';
        n = appendFolded(question.KAISETSU, out, n);
        out[n++] = u'\n';
    }
    // The final start marks the end of the text, so starts has one more item than entries and
    // foldedText works for the last entry.
    index.starts.push_back(n);
    index.folded.truncate(n);
    return index;
}
bool matchesExceptSearch(const StudyEntry &entry, const StudyFilter &filter) {
    // A genre or examination of 0 in the filter means any. levels is indexed by the Mastery value.
    if (filter.genre != 0 && entry.genre != filter.genre) return false;
    if (!filter.levels[static_cast<size_t>(entry.level)]) return false;
    if (filter.flaggedOnly && !entry.flagged) return false;
    if (filter.notedOnly && !entry.noted) return false;
    if (filter.examination != 0 && entry.examination != filter.examination) return false;
    return true;
}

// With within, the filter is applied to an earlier result, keeping its order and searching each
// entry's own slice. Otherwise it returns entry positions in ascending order.
std::vector<int> filterEntries(const StudyIndex &index, const StudyFilter &filter, const std::vector<int> *within) {
    const QString needle = foldForSearch(filter.search.trimmed());
    const auto &entries = index.entries;
    const auto passes = [&](int i) { return matchesExceptSearch(entries[static_cast<size_t>(i)], filter); };
    const auto inNote = [&](int i) {
        const QString &note = entries[static_cast<size_t>(i)].foldedNote;
        return !note.isEmpty() && note.contains(needle);
    };
    std::vector<int> matches;
    if (within) {
        matches.reserve(within->size());
        for (int i : *within)
            if (passes(i) && (needle.isEmpty() || index.foldedText(i).contains(needle) || inNote(i)))
                matches.push_back(i);
        return matches;
    }
    const int count = static_cast<int>(entries.size());
    matches.reserve(entries.size());
    if (needle.isEmpty()) {
        for (int i = 0; i < count; ++i)
            if (passes(i)) matches.push_back(i);
        return matches;
    }
    // One search through the whole text; after a hit it goes on at the next question.
    const QStringView text(index.folded);
    const QStringMatcher matcher(needle);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype found = matcher.indexIn(text, from);
        if (found < 0) break;
        // upper_bound finds the first start past the hit, and the entry is the one before it. For
        // starts {0, 50, 120, …}, a hit at 60 gives entry 1, and the search goes on at 120, so
        // each entry is added at most once.
        const auto next = std::upper_bound(index.starts.begin(), index.starts.end(), found);
        const int i = static_cast<int>(next - index.starts.begin()) - 1;
        if (passes(i)) matches.push_back(i);
        from = *next;
    }
    // The notes are few and change while the overview is open: each is searched on its own.
    std::vector<int> inNotes;
    for (int i = 0; i < count; ++i)
        if (inNote(i) && passes(i)) inNotes.push_back(i);
    if (!inNotes.empty()) {
        std::vector<int> merged;
        merged.reserve(matches.size() + inNotes.size());
        // set_union needs both lists sorted ascending, which they are, and it keeps an entry that
        // matched in both its text and its note only once.
        std::set_union(matches.begin(), matches.end(), inNotes.begin(), inNotes.end(), std::back_inserter(merged));
        matches = std::move(merged);
    }
    return matches;
}

void setEntryNote(StudyEntry &entry, const QString &note) {
    entry.noted = !note.isEmpty();
    // noted and foldedNote must stay in step with the note, because filterEntries reads only
    // these.
    entry.foldedNote = entry.noted ? foldForSearch(note) : QString();
}

bool narrows(const StudyFilter &narrower, const StudyFilter &wider) {
    // Holds when every non-search criterion is equal and the narrower folded search contains the
    // wider one. Each match of the narrower filter then also matched the wider one, so the
    // narrower filter can be run within that earlier result: "ネット" and then "ネットワーク".
    return narrower.genre == wider.genre && narrower.levels == wider.levels && narrower.flaggedOnly == wider.flaggedOnly
           && narrower.notedOnly == wider.notedOnly && narrower.examination == wider.examination
           && foldForSearch(narrower.search.trimmed()).contains(foldForSearch(wider.search.trimmed()));
}

LevelCounts levelCounts(const std::vector<StudyEntry> &entries) {
    LevelCounts counts{};
    for (const StudyEntry &entry : entries)
        if (entry.genre >= 1 && entry.genre <= core::kGenreCount)
            ++counts[static_cast<size_t>(entry.genre)][static_cast<size_t>(entry.level)];
    return counts;
}

std::vector<std::int64_t> drawFromList(const core::AppState &state, const std::vector<std::int64_t> &listed,
                                       platform::RandomSource &random, int length) {
    // One place per question id: a bank that holds an id twice must not ask it twice in a run.
    std::vector<std::int64_t> pool;
    QSet<QString> seen;
    for (std::int64_t index : listed) {
        if (index < 1 || index > state.QuestionBank.count()) continue;
        const QString &id = state.QuestionBank.question(index).MONDAI_ID;
        if (seen.contains(id)) continue;
        seen.insert(id);
        pool.push_back(index);
    }
    std::vector<std::int64_t> run;
    while (static_cast<int>(run.size()) < length && !pool.empty()) {
        // Each pick is removed from the pool, so the run draws without repeats. The run is
        // min(length, distinct valid questions) long, and empty when length is 0 or less.
        const auto pick = static_cast<size_t>(platform::uniformIndex(random, static_cast<std::int64_t>(pool.size())));
        run.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return run;
}

QString listRangeSymbol(const core::AppState &state, const std::vector<std::int64_t> &listed) {
    return drill::listRangeSymbol(state, listed);
}

std::optional<drill::RunPlan> listRunPlan(const core::AppState &state, const std::vector<std::int64_t> &listed,
                                          platform::RandomSource &random) {
    std::vector<std::int64_t> run = drawFromList(state, listed, random, static_cast<int>(core::kStandardRunLength));
    // No valid question in the list gives no plan.
    if (run.empty()) return std::nullopt;
    return drill::listPlan(std::move(run), listRangeSymbol(state, listed));
}

QString questionBeginning(const core::QuestionRecord &question, int length) {
    // Twice the length is taken because replacing † and collapsing whitespace can shorten the
    // text.
    QString text = question.MONDAI.left(length * 2);
    text.replace(QChar(u'†'), QChar(u' '));
    text = text.simplified();
    // A longer text is cut to length − 1 characters plus an ellipsis: length 5 on "ABCDEFG" gives
    // "ABCD…".
    return text.size() > length ? text.left(length - 1) + QChar(u'…') : text;
}

QString questionWithAnswer(const core::AppState &state, std::int64_t index) {
    // An index outside the bank gives an empty string.
    if (index < 1 || index > state.QuestionBank.count()) return {};
    const core::QuestionRecord &question = state.QuestionBank.question(index);
    return drill::withLineFeeds(drill::questionDisplayText(index, question) + drill::kCrLf + drill::kCrLf
                                + QStringLiteral("◇解説文") + drill::kCrLf
                                + drill::explanationDisplayText(index, question));
}

} // namespace study
