#include "study/study_logic.h"

#include "core/genre_table.h"
#include "core/text_values.h"
#include "drill/question_text.h"

#include <QHash>
#include <QSet>

#include <algorithm>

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

bool isAnswer(QChar result) {
    return result == QLatin1Char('1') || result == QLatin1Char('0');
}

} // namespace

Mastery masteryOf(QStringView results) {
    int streak = 0;
    bool answered = false;
    for (qsizetype i = results.size() - 1; i >= 0; --i) {
        const QChar result = results.at(i);
        if (!isAnswer(result)) continue;
        answered = true;
        if (result != QLatin1Char('1')) break;
        ++streak;
    }
    if (!answered) return Mastery::Unanswered;
    if (streak == 0) return Mastery::Wrong;
    if (streak == 1) return Mastery::Once;
    if (streak == 2) return Mastery::Twice;
    return Mastery::Solid;
}

QString lastResults(QStringView results, int count) {
    QString marks;
    for (qsizetype i = results.size() - 1; i >= 0 && marks.size() < count; --i) {
        const QChar result = results.at(i);
        if (isAnswer(result)) marks.prepend(result == QLatin1Char('1') ? QChar(u'○') : QChar(u'×'));
    }
    return marks;
}

namespace {

// Half-width katakana U+FF66..U+FF9D as full-width katakana.
constexpr char16_t kHalfKatakana[] = {
    u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ', u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ',
    u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ', u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ',
    u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ', u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ',
    u'ミ', u'ム', u'メ', u'モ', u'ヤ', u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン'};

// The voiced form of a full-width katakana (ガ for カ), or 0 when it has none.
char16_t voiced(char16_t kana) {
    if (kana == u'ウ') return u'ヴ';
    if ((kana >= u'カ' && kana <= u'ヂ' && (kana - u'カ') % 2 == 0)
        || (kana >= u'ツ' && kana <= u'ド' && (kana - u'ツ') % 2 == 0))
        return static_cast<char16_t>(kana + 1);
    if (kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0) return static_cast<char16_t>(kana + 1);
    return 0;
}

// The semi-voiced form (パ for ハ), or 0.
char16_t semiVoiced(char16_t kana) {
    if (kana >= u'ハ' && kana <= u'ホ' && (kana - u'ハ') % 3 == 0) return static_cast<char16_t>(kana + 2);
    return 0;
}

} // namespace

QString foldForSearch(QStringView text) {
    QString out(text.size(), Qt::Uninitialized);
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    qsizetype n = 0;
    for (const QChar ch : text) {
        char16_t c = ch.unicode();
        if (c >= u'Ａ' && c <= u'Ｚ') {
            c = static_cast<char16_t>(c - u'Ａ' + u'a');
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            c = static_cast<char16_t>(c - 0xFEE0);
        } else if (c == 0x3000) {
            c = u' ';
        } else if (c >= 0x3041 && c <= 0x3096) {
            c = static_cast<char16_t>(c + 0x60); // hiragana to katakana
        } else if (c == 0x309D || c == 0x309E) {
            c = static_cast<char16_t>(c + 0x60); // ゝゞ to ヽヾ
        } else if (c >= 0xFF66 && c <= 0xFF9D) {
            c = kHalfKatakana[c - 0xFF66];
        } else if ((c == 0xFF9E || c == 0xFF9F) && n > 0) {
            // A half-width voiced mark joins the kana before it.
            const char16_t joined = c == 0xFF9E ? voiced(o[n - 1]) : semiVoiced(o[n - 1]);
            if (joined != 0) {
                o[n - 1] = joined;
                continue;
            }
            c = c == 0xFF9E ? u'゛' : u'゜';
        } else if (c >= 0xFF61 && c <= 0xFF65) {
            c = u"。「」、・"[c - 0xFF61];
        }
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
        o[n++] = c;
    }
    out.truncate(n);
    return out;
}

QHash<QString, QString> resultsById(const core::AppState &state) {
    QHash<QString, QString> results;
    results.reserve(static_cast<qsizetype>(std::min<std::int64_t>(state.HistoryCount, 4096)));
    for (std::int64_t h = 1; h <= state.HistoryCount; ++h) {
        const auto &record = state.QuestionHistory[static_cast<size_t>(h)];
        if (record.QuestionId.trimmed().isEmpty() || record.Result.size() != 1) continue;
        results[record.QuestionId].append(record.Result.front());
    }
    return results;
}

std::vector<StudyEntry> buildEntries(const core::AppState &state) {
    const QHash<QString, QString> results = resultsById(state);
    std::vector<StudyEntry> entries;
    entries.reserve(static_cast<size_t>(std::max<std::int64_t>(state.QuestionCount, 0)));
    QString joined;
    for (std::int64_t q = 1; q <= state.QuestionCount && q < static_cast<std::int64_t>(state.QuestionBank.size());
         ++q) {
        const core::QuestionRecord &question = state.QuestionBank[static_cast<size_t>(q)];
        StudyEntry entry;
        entry.index = q;
        entry.genre = core::genreIndexOfCode(question.GENRE);
        const int exam = static_cast<int>(core::leadingNumber(question.MONDAI_ID.left(2)));
        entry.examination = exam >= 42 && exam <= 49 ? exam : 0;
        entry.results = results.value(question.MONDAI_ID);
        entry.level = masteryOf(entry.results);
        entry.flagged = state.Flags.contains(question.MONDAI_ID);
        // A line break between the parts keeps a search from matching across them.
        joined.clear();
        joined.append(question.MONDAI).append(QLatin1Char('\n')).append(question.KAISETSU);
        entry.folded = foldForSearch(joined);
        entries.push_back(std::move(entry));
    }
    return entries;
}

bool matchesExceptSearch(const StudyEntry &entry, const StudyFilter &filter) {
    if (filter.genre != 0 && entry.genre != filter.genre) return false;
    if (!filter.levels[static_cast<size_t>(entry.level)]) return false;
    if (filter.flaggedOnly && !entry.flagged) return false;
    if (filter.examination != 0 && entry.examination != filter.examination) return false;
    return true;
}

std::vector<int> filterEntries(const std::vector<StudyEntry> &entries, const StudyFilter &filter,
                               const std::vector<int> *within) {
    const QString needle = foldForSearch(filter.search.trimmed());
    std::vector<int> matches;
    auto test = [&](int i) {
        const StudyEntry &entry = entries[static_cast<size_t>(i)];
        if (!matchesExceptSearch(entry, filter)) return;
        if (!needle.isEmpty() && !entry.folded.contains(needle)) return;
        matches.push_back(i);
    };
    if (within) {
        matches.reserve(within->size());
        for (int i : *within) test(i);
    } else {
        matches.reserve(entries.size());
        for (int i = 0; i < static_cast<int>(entries.size()); ++i) test(i);
    }
    return matches;
}

bool narrows(const StudyFilter &narrower, const StudyFilter &wider) {
    return narrower.genre == wider.genre && narrower.levels == wider.levels && narrower.flaggedOnly == wider.flaggedOnly
           && narrower.examination == wider.examination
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
        if (index < 1 || index > state.QuestionCount) continue;
        const QString &id = state.QuestionBank[static_cast<size_t>(index)].MONDAI_ID;
        if (seen.contains(id)) continue;
        seen.insert(id);
        pool.push_back(index);
    }
    std::vector<std::int64_t> run;
    while (static_cast<int>(run.size()) < length && !pool.empty()) {
        const auto pick = static_cast<size_t>(platform::uniformIndex(random, static_cast<std::int64_t>(pool.size())));
        run.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    return run;
}

QString listRangeSymbol(const core::AppState &state, const std::vector<std::int64_t> &listed) {
    int genre = -1;
    for (std::int64_t index : listed) {
        if (index < 1 || index > state.QuestionCount) continue;
        const int g = core::genreIndexOfCode(state.QuestionBank[static_cast<size_t>(index)].GENRE);
        if (genre == -1) genre = g;
        if (g != genre || g == 0) return QStringLiteral("+");
    }
    return genre > 0 ? core::GenreTable()[static_cast<size_t>(genre)].letter : QStringLiteral("+");
}

bool prepareListRun(core::AppState &state, const std::vector<std::int64_t> &listed, platform::RandomSource &random) {
    std::vector<std::int64_t> run = drawFromList(state, listed, random, static_cast<int>(core::kStandardRunLength));
    if (run.empty()) return false;
    state.ListRangeSymbol = listRangeSymbol(state, listed);
    state.ListRun = std::move(run);
    state.RunLength = core::kStandardRunLength;
    state.StartMode = core::kStartModeList;
    return true;
}

QString questionBeginning(const core::QuestionRecord &question, int length) {
    QString text = question.MONDAI.left(length * 2);
    text.replace(QChar(u'†'), QChar(u' '));
    text = text.simplified();
    return text.size() > length ? text.left(length - 1) + QChar(u'…') : text;
}

QString questionWithAnswer(const core::AppState &state, std::int64_t index) {
    if (index < 1 || index > state.QuestionCount) return {};
    const core::QuestionRecord &question = state.QuestionBank[static_cast<size_t>(index)];
    return drill::withLineFeeds(drill::questionDisplayText(index, question) + drill::kCrLf + drill::kCrLf
                                + QStringLiteral("◇解説文") + drill::kCrLf
                                + drill::explanationDisplayText(index, question));
}

} // namespace study
