/*
 * Scores a finished mock paper. Each item is matched back to its bank question and judged by
 * loading that question into drill::HiddenFields with the candidate's marks and calling
 * drill::judge, so the mock takes the drill's rule for right and wrong. scorePaper totals the
 * right answers by session and by genre and turns the sessions' used time and the paper's paused
 * time into rounded seconds; weakestFirst orders those genres by their share of right answers, and
 * reviewQuestions lists the wrong and 見直し items. An item whose question the bank no longer holds
 * is skipped in each of them.
 */
#include "mock/mock_scoring.h"

#include "core/exam_paper.h"
#include "drill/judging.h"

#include <algorithm>

namespace mock {
namespace {

// The bank index of an item: the one it was resolved to while it still names the same question.
std::int64_t indexOfItem(const core::Bank &bank, const core::MockItem &item) {
    // The stored index is kept only while the bank still has the same id there; otherwise the id
    // is looked up again, giving 0 when absent.
    if (item.question > 0 && bank.question(item.question).MONDAI_ID == item.questionId) return item.question;
    return bank.indexOf(item.questionId);
}

std::int64_t roundedSeconds(std::int64_t ms) {
    // Rounds half up, with a negative time taken as 0: 1499 ms gives 1 s and 1500 ms gives 2 s.
    return (std::max<std::int64_t>(0, ms) + 500) / 1000;
}

} // namespace

QString answerText(const core::MockItem &item) {
    QString text;
    for (size_t i = 0; i < item.marks.size(); ++i) {
        if (!item.marks[i]) continue;
        if (!text.isEmpty()) text.append(QLatin1Char(','));
        // Choices are numbered from 1: marks false,true,true give "2,3".
        text.append(QChar(u'1' + static_cast<char16_t>(i)));
    }
    return text;
}

bool itemRight(const core::QuestionRecord &question, const core::MockItem &item) {
    // An unanswered item is always wrong.
    if (!item.answered()) return false;
    drill::HiddenFields fields;
    drill::loadQuestionFields(fields, 0, question);
    for (size_t i = 0; i < item.marks.size(); ++i)
        fields.txtKaito[i] = item.marks[i] ? QStringLiteral("1") : QStringLiteral("0");
    return drill::judge(fields);
}

core::MockResult scorePaper(const core::Bank &bank, const core::MockPaper &paper, std::int64_t now) {
    core::MockResult result;
    result.finishedAt = now;
    result.format = paper.format;
    result.wanted = paper.wanted;
    // The paper's genres in its order; a genre it does not know after them, as met.
    std::vector<core::MockGenreScore> genres;
    // Seeded with the paper's genres so the result follows the paper's order, with zero counts
    // until met.
    for (const core::PaperGenre &genre : core::examPaper()) genres.push_back({genre.code, 0, 0});
    std::int64_t usedMs = 0;
    for (const core::MockSession &session : paper.sessions) {
        int right = 0, set = 0;
        for (const core::MockItem &item : session.items) {
            const std::int64_t index = indexOfItem(bank, item);
            // A question the bank no longer holds counts neither in the session's total nor in a
            // genre.
            if (index == 0) continue;
            const bool isRight = itemRight(bank.question(index), item);
            ++set;
            right += isRight ? 1 : 0;
            auto genre = std::find_if(genres.begin(), genres.end(),
                                      [&](const core::MockGenreScore &g) { return g.genre == item.genre; });
            // A genre the paper does not list is appended the first time one of its items is met.
            if (genre == genres.end()) genre = genres.insert(genres.end(), {item.genre, 0, 0});
            ++genre->total;
            genre->right += isRight ? 1 : 0;
        }
        result.sessionRight.push_back(right);
        result.sessionSet.push_back(set);
        result.right += right;
        result.set += set;
        usedMs += session.usedMs;
    }
    // Genres no item fell in are removed, so every listed genre has at least one question.
    std::erase_if(genres, [](const core::MockGenreScore &g) { return g.total == 0; });
    result.genres = std::move(genres);
    result.usedSeconds = roundedSeconds(usedMs);
    // Paused time is kept for the whole paper, not for each session.
    result.pausedSeconds = roundedSeconds(paper.pausedMs);
    result.pauses = paper.pauses;
    return result;
}

std::vector<core::MockGenreScore> weakestFirst(const core::MockResult &result) {
    std::vector<core::MockGenreScore> genres;
    for (const core::MockGenreScore &genre : result.genres)
        if (genre.total > 0) genres.push_back(genre);
    std::stable_sort(genres.begin(), genres.end(), [](const core::MockGenreScore &a, const core::MockGenreScore &b) {
        // Compares right/total by cross-multiplying in 64 bits, without dividing: 3 of 8 against 2
        // of 5 gives 15 < 16, so the 3 of 8 genre comes first; stable_sort keeps the paper's order
        // on ties.
        return std::int64_t(a.right) * b.total < std::int64_t(b.right) * a.total;
    });
    return genres;
}

std::vector<std::int64_t> reviewQuestions(const core::Bank &bank, const core::MockPaper &paper) {
    std::vector<std::int64_t> questions;
    for (const core::MockSession &session : paper.sessions)
        for (const core::MockItem &item : session.items) {
            const std::int64_t index = indexOfItem(bank, item);
            // A 見直し item is listed even when it was answered right, and an unanswered item counts
            // as wrong.
            if (index != 0 && (item.review || !itemRight(bank.question(index), item))) questions.push_back(index);
        }
    return questions;
}

} // namespace mock
