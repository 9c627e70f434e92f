#pragma once
// Marking, the two judging rules and the texts around a verdict.
#include "drill/question_text.h"

#include <QString>

#include <cstdint>

namespace drill {

inline const QString kChooseAnswerMessage = QStringLiteral("答えを選択してください。");

// Toggles the mark of choice i (0..5) and returns the button's new caption.
QString toggleMark(HiddenFields &fields, int index);

// True when at least one choice is marked.
bool anyMarked(const HiddenFields &fields);

// txtHanteiHoshiki empty or "0": every mark must equal the correct marks.
bool judgeExact(const std::array<QString, kChoiceCount> &kaito, const std::array<QString, kChoiceCount> &seikai);

// Any other rule: some correct choice is marked and nothing else is.
bool judgeAnyOne(const std::array<QString, kChoiceCount> &kaito, const std::array<QString, kChoiceCount> &seikai);

// The verdict by the rule the question names.
bool judge(const HiddenFields &fields);

// "3 / 2": right, then wrong.
QString scoreText(std::int64_t correct, std::int64_t wrong);

// The correct choices for the hidden Ctrl+A key: "1, 3", "全問正解", or "解なし".
QString correctAnswerMessage(const HiddenFields &fields);

// 正解に印をつける: what a choice button shows after 判定. The key is ○ whether chosen or not; a choice
// chosen that is not the key is ×; any other shows nothing.
enum class AnswerMark { None, Key, WrongChoice };
AnswerMark answerMark(bool key, bool marked);
// "○" or "×" in front of the caption; "" for None.
QString answerMarkCaption(AnswerMark mark);

// Score band 1..7 of a run by its share of correct answers (a share on a boundary takes the higher band).
int judgmentBand(std::int64_t correct, std::int64_t wrong);

// Banner element 0..27: the band's four banners, pick 0..3 among them.
int bannerElement(int band, int pick);

} // namespace drill
