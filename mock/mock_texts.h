#pragma once
// The words and numbers of the mock windows, apart from the widgets: the clock, the answers, the lists of
// question numbers, the examinations a paper can be drawn from.
#include "core/app_state.h"
#include "core/mock_paper.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace mock {

// The marks as the windows show them: "1・3", "解なし", "未解答".
QString shownAnswer(const core::MockItem &item);
// The key of a question as the windows show it: "2・4", "全問正解", "解なし".
QString shownKey(const core::QuestionRecord &question);

// "2:29:59" (hours, minutes, seconds), rounded up so that the last second shows 0:00:01.
QString countdownText(std::int64_t remainingMs);
// "1時間12分" / "12分30秒" / "0秒".
QString durationText(std::int64_t seconds);

// 午前 / 午後 for 本番形式, else "".
QString sessionName(core::MockFormat format, int session);
// "本番形式 午前" / "1部" / "ミニ模試".
QString sessionTitle(core::MockFormat format, int session);

// Question numbers 1-based as a short list: "3、5～9、12".
QString numberList(const std::vector<int> &numbers);

// What 解答を終了する asks: the numbers still unanswered and those marked 見直し.
QString endQuestion(const core::MockPaper &paper);

// The genre's name for a code of the paper ("" for an unknown code).
QString genreName(const QString &code);

// The examinations the bank holds (the numbers its ids start with), ascending, and their names: "第45回（1999年）".
std::vector<int> bankExaminations(const core::Bank &bank);
QString examinationName(int examination);

} // namespace mock
