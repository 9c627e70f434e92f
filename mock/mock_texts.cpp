/*
 * Turns mock-paper state into the strings the mock windows show: marked answers and keys, the
 * countdown and elapsed time, session names and titles, short lists of question numbers, the
 * end-of-session question, and the examinations found in the bank. None of the functions keeps
 * state. endQuestion builds on numberList and sessionName, and sessionTitle builds on sessionName,
 * so a change to either helper shows up in both.
 */
#include "mock/mock_texts.h"

#include "core/exam_paper.h"
#include "drill/question_text.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <set>

namespace mock {

QString shownAnswer(const core::MockItem &item) {
    if (!item.answered()) return QStringLiteral("未解答");
    QStringList marked;
    // The last mark slot stands for 解なし and is shown by its caption. Every other slot shows its
    // 1-based choice number, so marks in slots 0 and 2 give "1・3".
    for (int i = 0; i < core::kMockMarkCount; ++i)
        if (item.marks[static_cast<size_t>(i)])
            marked.append(i == core::kMockMarkCount - 1 ? drill::kNoAnswerCaption : QString::number(i + 1));
    return marked.join(QStringLiteral("・"));
}

QString shownKey(const core::QuestionRecord &question) {
    const QString text = drill::answerText(question);
    // An empty key shows the 解なし caption. Otherwise each " , " separator from drill::answerText
    // becomes ・, so "2 , 4" shows as "2・4".
    if (text.isEmpty()) return drill::kNoAnswerCaption;
    return QString(text).replace(QStringLiteral(" , "), QStringLiteral("・"));
}

QString countdownText(std::int64_t remainingMs) {
    // Adding 999 before dividing rounds up: 1 ms gives 1 s, 1000 ms stays 1 s and 1001 ms gives 2
    // s. A negative remainder clamps to 0 and shows 0:00:00; hours are not padded.
    const std::int64_t seconds = (std::max<std::int64_t>(0, remainingMs) + 999) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString durationText(std::int64_t seconds) {
    seconds = std::max<std::int64_t>(0, seconds);
    // From an hour up the seconds are dropped (4350 s gives 1時間12分). Below an hour they are kept
    // (750 s gives 12分30秒). A negative input shows 0秒.
    if (seconds >= 3600) return QStringLiteral("%1時間%2分").arg(seconds / 3600).arg(seconds / 60 % 60);
    if (seconds >= 60) return QStringLiteral("%1分%2秒").arg(seconds / 60).arg(seconds % 60);
    return QStringLiteral("%1秒").arg(seconds);
}

QString sessionName(core::MockFormat format, int session) {
    // A format with fewer than two sessions has no session name, so sessionTitle falls back to the
    // format's own name.
    if (core::mockFormatInfo(format).sessions < 2) return {};
    return session == 0 ? QStringLiteral("午前") : QStringLiteral("午後");
}

QString sessionTitle(core::MockFormat format, int session) {
    const QString name = sessionName(format, session);
    const QString &formatName = core::mockFormatInfo(format).name;
    return name.isEmpty() ? formatName : formatName + QLatin1Char(' ') + name;
}

QString numberList(const std::vector<int> &numbers) {
    QStringList parts;
    // Each pass extends j over the run of consecutive numbers starting at i. A run of three or
    // more collapses to a range, and a shorter run is listed singly: {3,5,6,7,8,9,12} gives
    // 3、5～9、12, while {5,6} gives 5、6.
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
        if (j >= i + 2)
            parts.append(QStringLiteral("%1～%2").arg(numbers[i]).arg(numbers[j]));
        else
            for (size_t k = i; k <= j; ++k) parts.append(QString::number(numbers[k]));
        i = j + 1;
    }
    return parts.join(QStringLiteral("、"));
}

QString endQuestion(const core::MockPaper &paper) {
    // currentSession is clamped into the sessions' range. With no sessions it clamps to 0, the
    // guard below fails, and both lists stay empty.
    const auto session = static_cast<size_t>(
        std::clamp<int>(paper.currentSession, 0, std::max<int>(0, static_cast<int>(paper.sessions.size()) - 1)));
    std::vector<int> unanswered, review;
    if (session < paper.sessions.size()) {
        const auto &items = paper.sessions[session].items;
        for (size_t i = 0; i < items.size(); ++i) {
            if (!items[i].answered()) unanswered.push_back(static_cast<int>(i) + 1);
            if (items[i].review) review.push_back(static_cast<int>(i) + 1);
        }
    }
    // The last session, or any index past it, ends the paper and scores it. An earlier session
    // only ends that part and moves on to the break.
    const bool last = paper.currentSession + 1 >= static_cast<int>(paper.sessions.size());
    QString text = last ? QStringLiteral("解答を終了して採点しますか？")
                        : QStringLiteral("%1の解答を終了して休憩に入りますか？\n終了した部には戻れません。")
                              .arg(sessionName(paper.format, paper.currentSession));
    if (!unanswered.empty())
        text += QStringLiteral("\n\n未解答の問題（%1問）：問%2").arg(unanswered.size()).arg(numberList(unanswered));
    if (!review.empty())
        text += QStringLiteral("\n\n見直しの印がある問題（%1問）：問%2").arg(review.size()).arg(numberList(review));
    return text;
}

QString genreName(const QString &code) {
    return core::paperGenreName(code);
}

std::vector<int> bankExaminations(const core::Bank &bank) {
    std::set<int> found;
    for (std::int64_t q = 1; q <= bank.count(); ++q) {
        const double examination = bank.examinationOf(q);
        // Only the whole part of examinationOf counts, and values below 1 are skipped. The set
        // drops duplicates and keeps the result ascending.
        if (examination >= 1) found.insert(static_cast<int>(std::floor(examination)));
    }
    return {found.begin(), found.end()};
}

QString examinationName(int examination) {
    // The 42nd examination was held in 1996, one a year.
    return QStringLiteral("第%1回（%2年）").arg(examination).arg(1954 + examination);
}

} // namespace mock
