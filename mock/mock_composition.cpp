/*
 * Composes a mock paper. sessionQuota gives each genre's share of one session. composePaper sorts
 * the bank's eligible questions into per-genre pools in one pass, draws from them at random and
 * deals the draw in turn into the sessions. newPaper turns those index lists into MockItems.
 * AnsweredQuestions gives the flags that split each pool into never answered and answered, and
 * resolvePaper rebinds a stored paper's ids to the current bank, dropping those it no longer has.
 */
#include "mock/mock_composition.h"

#include "core/exam_paper.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace mock {
namespace {

// The exam paper and every quota array are read as exactly this many genres.
constexpr int kPaperGenres = 10;

// The slot of a genre code on the paper, -1 for a genre the paper does not have.
int paperSlot(const QString &code) {
    const auto &paper = core::examPaper();
    for (int g = 0; g < kPaperGenres; ++g)
        if (paper[static_cast<size_t>(g)].code == code) return g;
    return -1;
}

// Moves `count` elements drawn at random to the front of pool (a partial Fisher-Yates shuffle) and appends
// them to out.
void drawInto(std::vector<std::int32_t> &pool, int count, platform::RandomSource &random,
              std::vector<std::int32_t> &out) {
    const auto size = static_cast<std::int64_t>(pool.size());
    count = static_cast<int>(std::min<std::int64_t>(count, size));
    for (int i = 0; i < count; ++i) {
        // j is drawn from [i, size), so the elements already placed before i are never touched
        // again; the count was cut to the pool's size above, so a short pool gives all it has.
        const std::int64_t j = i + platform::uniformIndex(random, size - i);
        std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
        out.push_back(pool[static_cast<size_t>(i)]);
    }
}

} // namespace

std::array<int, 10> largestRemainders(const std::array<int, 10> &weights, int target) {
    std::array<int, 10> shares{};
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    // A zero total or a target of 0 or less gives all zeros.
    if (total <= 0 || target <= 0) return shares;
    std::array<int, 10> remainders{};
    int given = 0;
    for (int g = 0; g < kPaperGenres; ++g) {
        const auto i = static_cast<size_t>(g);
        // Integer floors first, each short of its exact share by less than one, so fewer than ten
        // are still owed afterwards.
        shares[i] = weights[i] * target / total;
        remainders[i] = weights[i] * target % total;
        given += shares[i];
    }
    std::array<int, 10> order{};
    std::iota(order.begin(), order.end(), 0);
    // The largest remainder first; a tie to the larger weight, then to the earlier genre.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const auto ia = static_cast<size_t>(a), ib = static_cast<size_t>(b);
        if (remainders[ia] != remainders[ib]) return remainders[ia] > remainders[ib];
        return weights[ia] > weights[ib];
    });
    // Weights 5,3,2 (the rest 0) with target 5: floors 2,1,1 with remainders 5,5,0 give 4; the tie
    // at 5 goes to weight 5, giving 3,1,1.
    for (int k = 0; given < target && k < kPaperGenres; ++k, ++given) ++shares[static_cast<size_t>(order[k])];
    return shares;
}

std::array<int, 10> sessionQuota(core::MockFormat format) {
    std::array<int, 10> session{};
    const auto &paper = core::examPaper();
    for (int g = 0; g < kPaperGenres; ++g)
        session[static_cast<size_t>(g)] = paper[static_cast<size_t>(g)].questions / core::kSessionCount;
    const int perSession = core::mockFormatInfo(format).questionsPerSession;
    // When the format asks a standard session's count these shares stand; otherwise they become
    // weights for the smaller count.
    if (perSession == core::kSessionQuestionCount) return session;
    return largestRemainders(session, perSession);
}

// One flag per bank index plus slot 0, so indices 1..bankCount are used as they are; a negative
// bankCount gives one slot, and entries outside the range are ignored.
AnsweredQuestions::AnsweredQuestions(std::int64_t bankCount, std::span<const core::AnswerEntry> entries)
    : flags_(new bool[static_cast<size_t>(std::max<std::int64_t>(bankCount, 0) + 1)]()),
      size_(static_cast<size_t>(std::max<std::int64_t>(bankCount, 0) + 1)) {
    for (const core::AnswerEntry &entry : entries)
        if (entry.question > 0 && static_cast<size_t>(entry.question) < size_)
            flags_[static_cast<size_t>(entry.question)] = true;
}

// Counts what was actually drawn, below wanted when a genre is short.
int Composition::setCount() const {
    int count = 0;
    for (const auto &session : sessions) count += static_cast<int>(session.size());
    return count;
}

Composition composePaper(const core::Bank &bank, const DrawChoice &choice, std::span<const bool> answered,
                         platform::RandomSource &random) {
    const core::MockFormatInfo &info = core::mockFormatInfo(choice.format);
    const std::array<int, 10> quota = sessionQuota(choice.format);
    const auto sessionCount = static_cast<size_t>(info.sessions);
    Composition composition;
    composition.wanted = info.sessions * info.questionsPerSession;
    composition.sessions.assign(sessionCount, {});

    // One pass over the bank: each question that may be drawn into its genre's pool, the never answered apart
    // when they come first.
    std::array<std::vector<std::int32_t>, 10> fresh;
    std::array<std::vector<std::int32_t>, 10> seen;
    const auto questions = bank.questions();
    // The examination is read from the id's first two characters: asked once per pair, not per question.
    QHash<std::uint32_t, bool> tickedByPrefix;
    const auto ticked = [&](std::int64_t index, const QString &id) {
        // The key packs the id's first two UTF-16 units; an id shorter than two gives key 0, which
        // is never cached, so the bank is asked each time.
        const std::uint32_t key = id.size() >= 2 ? (std::uint32_t(id[0].unicode()) << 16) | id[1].unicode() : 0;
        auto found = tickedByPrefix.constFind(key);
        if (key != 0 && found != tickedByPrefix.cend()) return *found;
        const double examination = bank.examinationOf(index);
        const bool isTicked = std::any_of(choice.examinations.begin(), choice.examinations.end(),
                                          [&](int e) { return e == examination; });
        if (key != 0) tickedByPrefix.insert(key, isTicked);
        return isTicked;
    };
    // Bank indices run from 1, while the questions span is indexed from 0.
    for (std::int64_t index = 1; index <= bank.count(); ++index) {
        const core::QuestionRecord &question = questions[static_cast<size_t>(index - 1)];
        const int slot = paperSlot(question.GENRE);
        if (slot < 0 || question.MONDAI_ID.isEmpty()) continue;
        if (!choice.examinations.empty() && !ticked(index, question.MONDAI_ID)) continue;
        // A second question under one id would be the same question twice on the paper.
        if (bank.indexOf(question.MONDAI_ID) != index) continue;
        // An answered span shorter than the bank, such as an empty one, treats the questions past
        // its end as never answered.
        const bool wasAnswered = static_cast<size_t>(index) < answered.size() && answered[static_cast<size_t>(index)];
        // Without preferUnanswered every question goes to fresh, so one uniform draw covers the
        // whole genre.
        auto &pool = choice.preferUnanswered && wasAnswered ? seen : fresh;
        pool[static_cast<size_t>(slot)].push_back(static_cast<std::int32_t>(index));
    }

    std::vector<std::int32_t> drawn;
    for (int g = 0; g < kPaperGenres; ++g) {
        const auto i = static_cast<size_t>(g);
        // The genre's count over the whole paper: its share per session times the sessions.
        const int wanted = quota[i] * info.sessions;
        const int available = static_cast<int>(fresh[i].size() + seen[i].size());
        if (available < wanted) composition.shortfalls.push_back({core::examPaper()[i].code, wanted, available});
        drawn.clear();
        drawInto(fresh[i], wanted, random, drawn);
        // The answered pool only fills what the never answered could not.
        drawInto(seen[i], wanted - static_cast<int>(drawn.size()), random, drawn);
        // Dealt in turn, so that each session gets its share of the never answered, and a genre that is short
        // is short by as little as can be in each session (the earlier session gets the odd one).
        std::vector<size_t> starts;
        // Where this genre's block begins in each session, for the shuffle below.
        for (const auto &session : composition.sessions) starts.push_back(session.size());
        // Five drawn over two sessions go to 0,1,0,1,0: three to the first session, two to the
        // second.
        for (size_t k = 0; k < drawn.size(); ++k) composition.sessions[k % sessionCount].push_back(drawn[k]);
        // Within the genre, the never answered are not told apart by their place.
        if (choice.preferUnanswered)
            for (size_t k = 0; k < sessionCount; ++k) {
                auto &session = composition.sessions[k];
                // The block is cut off the session and shuffled whole by drawInto, which appends
                // it back in its new order.
                std::vector<std::int32_t> run(session.begin() + static_cast<std::ptrdiff_t>(starts[k]), session.end());
                session.resize(starts[k]);
                drawInto(run, static_cast<int>(run.size()), random, session);
            }
    }
    return composition;
}

QString shortfallMessage(const Composition &composition) {
    // Nothing short gives the empty message, which the caller reads as nothing to show.
    if (composition.shortfalls.empty()) return {};
    QStringList lines{QStringLiteral("問題集に問題が足りないジャンルがあります。")};
    for (const core::GenreShortfall &shortfall : composition.shortfalls)
        lines.append(QStringLiteral("・%1：%2 問足りません（%3 問のところ %4 問）")
                         .arg(core::paperGenreName(shortfall.genre))
                         .arg(shortfall.shortBy())
                         .arg(shortfall.wanted)
                         .arg(shortfall.available));
    lines.append(
        QStringLiteral("このまま始めると %1 問の試験になります（本来は %2 問）。合格ラインは出題した問題数の 60 %"
                       " とし、結果には問題数が足りなかったことを記します。")
            .arg(composition.setCount())
            .arg(composition.wanted));
    return lines.join(QLatin1Char('\n'));
}

core::MockPaper newPaper(const core::Bank &bank, const Composition &composition, core::MockFormat format,
                         std::int64_t now) {
    core::MockPaper paper;
    paper.format = format;
    paper.startedAt = now;
    paper.wanted = composition.wanted;
    paper.shortfalls = composition.shortfalls;
    for (const auto &drawn : composition.sessions) {
        core::MockSession session;
        session.items.reserve(drawn.size());
        for (const std::int32_t index : drawn) {
            // The indices must come from a composition drawn from this same bank.
            const core::QuestionRecord &question = bank.question(index);
            core::MockItem item;
            item.questionId = question.MONDAI_ID;
            item.question = index;
            item.genre = question.GENRE;
            session.items.push_back(std::move(item));
        }
        paper.sessions.push_back(std::move(session));
    }
    return paper;
}

QString resolvePaper(const core::Bank &bank, core::MockPaper &paper) {
    QStringList dropped;
    for (size_t s = 0; s < paper.sessions.size(); ++s) {
        auto &items = paper.sessions[s].items;
        const bool current = static_cast<int>(s) == paper.currentSession;
        int keptBeforeCurrent = 0;
        std::vector<core::MockItem> kept;
        kept.reserve(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // An index of 0 means the bank has no question with this id.
            const auto index = static_cast<std::int32_t>(bank.indexOf(items[i].questionId));
            if (index == 0) {
                dropped.append(items[i].questionId);
                continue;
            }
            items[i].question = index;
            // Counts the kept items that stood before the current one, which is where the current
            // question lands once the others are removed.
            if (current && static_cast<int>(i) < paper.currentItem) ++keptBeforeCurrent;
            kept.push_back(std::move(items[i]));
        }
        items = std::move(kept);
        // The question the candidate was on, or the one after it when that one is gone.
        if (current)
            paper.currentItem = std::clamp(keptBeforeCurrent, 0, std::max(0, static_cast<int>(items.size()) - 1));
    }
    if (dropped.isEmpty()) return {};
    // Appended, so the ids dropped by earlier calls stay recorded.
    paper.dropped.append(dropped);
    constexpr qsizetype kNamed = 10;
    // Names at most ten ids and marks the rest with ほか.
    QString ids = dropped.mid(0, kNamed).join(QStringLiteral("、"));
    if (dropped.size() > kNamed) ids += QStringLiteral(" ほか");
    return QStringLiteral("今の問題集にない問題が %1 問あったため、模擬試験から除きました（%2）。"
                          "この問題を除いて採点します。")
        .arg(dropped.size())
        .arg(ids);
}

} // namespace mock
