#pragma once
// The question on screen: its hidden fields and the rules that turn stored text into shown text.
#include "core/app_state.h"
#include "drill/run_state.h"

#include <QString>

#include <array>
#include <cstdint>

namespace drill {

inline const QString kCrLf = QStringLiteral("\r\n");
inline const QString kAllCorrectText = QStringLiteral("全問正解");
inline const QString kNoAnswerCaption = QStringLiteral("解なし");

// The invisible fields of the question window; every value is text, marks are "1" or "0".
struct HiddenFields {
    QString txtMONDAI_ID;
    QString txtSYUTUDAI_NEN;
    QString txtGENRE;
    QString txtHanteiHoshiki;
    QString txtM_GAZO_FILE_NAME;
    QString txtK_GAZO_FILE_NAME;
    QString txtKAISETSU_HIDDEN;
    std::array<QString, kChoiceCount> txtSeikai; // index 5: "解なし" is the answer
    std::array<QString, kChoiceCount> txtKaito;  // the user's marks; index 5: "解なし"
};

// The part of clearing the screen that concerns the hidden fields: marks to "0", texts emptied.
// txtHanteiHoshiki is left as it is.
void clearHiddenFields(HiddenFields &fields);

// Expands the layout marks of a stored question text ("†ａ", "†", an ideographic space before ①..⑤).
QString expandQuestionText(const QString &mondai);

// The correct choices as the explanation header shows them ("2 , 4", "全問正解", "" for "解なし").
QString answerText(const core::QuestionRecord &question);

// "[NO.12] " + the examination + CRLF + the expanded question text.
QString questionDisplayText(std::int64_t index, const core::QuestionRecord &question);

// "[NO.12] " + the answer text + CRLF + the explanation with every "†" as a line break.
QString explanationDisplayText(std::int64_t index, const core::QuestionRecord &question);

// Fills the hidden fields from question `index` (the marks in txtKaito are not touched) and returns the
// text of the question field.
QString loadQuestionFields(HiddenFields &fields, std::int64_t index, const core::QuestionRecord &question);

// Caption of choice button i (0..5), marked in brackets: "１" / "【１】", "解なし" / "【解なし】".
QString choiceCaption(int index, bool marked);

// Text with CR LF line ends as a text field shows it.
QString withLineFeeds(QString text);

} // namespace drill
