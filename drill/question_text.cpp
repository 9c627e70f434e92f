#include "drill/question_text.h"

#include "core/text_values.h"

namespace drill {

void clearHiddenFields(HiddenFields &fields) {
    for (int i = 0; i < kChoiceCount; ++i) {
        fields.txtKaito[i] = QStringLiteral("0");
        fields.txtSeikai[i] = QStringLiteral("0");
    }
    fields.txtMONDAI_ID.clear();
    fields.txtSYUTUDAI_NEN.clear();
    fields.txtGENRE.clear();
    fields.txtM_GAZO_FILE_NAME.clear();
    fields.txtKAISETSU_HIDDEN.clear();
    fields.txtK_GAZO_FILE_NAME.clear();
}

QString expandQuestionText(const QString &mondai) {
    QString text = mondai;
    text.replace(QStringLiteral("†ａ"), kCrLf + QStringLiteral("†ａ"));
    text.replace(QStringLiteral("†"), kCrLf);
    for (const QChar digit : {u'①', u'②', u'③', u'④', u'⑤'})
        text.replace(QString(QChar(0x3000)) + digit, kCrLf + digit);
    return text;
}

QString answerText(const core::QuestionRecord &question) {
    QString text = question.SEIKAI[1];
    for (int s = 2; s <= 5; ++s)
        if (core::isNumericText(question.SEIKAI[s])) text += QStringLiteral(" , ") + question.SEIKAI[s];
    if (text == QLatin1String("1 , 2 , 3 , 4 , 5")) return kAllCorrectText;
    return text;
}

QString questionDisplayText(std::int64_t index, const core::QuestionRecord &question) {
    return QStringLiteral("[NO.%1] ").arg(index) + question.SYUTUDAI_NEN + kCrLf + expandQuestionText(question.MONDAI);
}

QString explanationDisplayText(std::int64_t index, const core::QuestionRecord &question) {
    QString explanation = question.KAISETSU;
    explanation.replace(QStringLiteral("†"), kCrLf);
    return QStringLiteral("[NO.%1] ").arg(index) + answerText(question) + kCrLf + explanation;
}

QString loadQuestionFields(HiddenFields &fields, std::int64_t index, const core::QuestionRecord &question) {
    fields.txtMONDAI_ID = question.MONDAI_ID;
    fields.txtHanteiHoshiki = question.HANTEI_HOSHIKI;
    fields.txtSYUTUDAI_NEN = question.SYUTUDAI_NEN;
    fields.txtGENRE = question.GENRE;
    fields.txtM_GAZO_FILE_NAME = question.M_GAZO_FILE_NAME;
    fields.txtKAISETSU_HIDDEN = explanationDisplayText(index, question);
    fields.txtK_GAZO_FILE_NAME = question.K_GAZO_FILE_NAME;

    for (auto &mark : fields.txtSeikai) mark = QStringLiteral("0");
    // A value that names no choice (damaged bank) marks nothing; 6 is "解なし".
    for (int s = 1; s <= 5; ++s) {
        const auto choice = core::wholeNumberFromText(question.SEIKAI[s]);
        if (choice && *choice >= 1 && *choice <= kChoiceCount)
            fields.txtSeikai[static_cast<size_t>(*choice - 1)] = QStringLiteral("1");
    }
    if (question.SEIKAI[1].isEmpty() && question.SEIKAI[2].isEmpty()) fields.txtSeikai[5] = QStringLiteral("1");

    return questionDisplayText(index, question);
}

QString choiceCaption(int index, bool marked) {
    const QString plain = index == kChoiceCount - 1 ? kNoAnswerCaption : QString(QChar(u'１' + index));
    return marked ? QStringLiteral("【") + plain + QStringLiteral("】") : plain;
}

QString withLineFeeds(QString text) {
    text.replace(kCrLf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace drill
