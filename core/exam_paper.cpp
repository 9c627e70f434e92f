#include "core/exam_paper.h"

#include "core/genre_table.h"

namespace core {

const std::array<PaperGenre, 10> &examPaper() {
    static const std::array<PaperGenre, 10> paper{{
        {QStringLiteral("200"), 20}, // 臨床検査総論
        {QStringLiteral("500"), 10}, // 臨床病理学総論
        {QStringLiteral("100"), 26}, // 臨床生理学
        {QStringLiteral("300"), 32}, // 臨床化学
        {QStringLiteral("700"), 28}, // 病理組織細胞学
        {QStringLiteral("800"), 18}, // 臨床血液学
        {QStringLiteral("840"), 22}, // 臨床微生物学
        {QStringLiteral("860"), 22}, // 臨床免疫学
        {QStringLiteral("600"), 10}, // 公衆衛生学
        {QStringLiteral("400"), 12}, // 医用工学概論
    }};
    return paper;
}

QString paperGenreName(const QString &code) {
    const int index = genreIndexOfCode(code);
    return index == 0 ? QString() : GenreTable()[static_cast<size_t>(index)].name;
}

int paperQuestionsOfGenre(const QString &code) {
    for (const PaperGenre &genre : examPaper())
        if (genre.code == code) return genre.questions;
    return 0;
}

int sessionQuestionsOfGenre(const QString &code) {
    return paperQuestionsOfGenre(code) / kSessionCount;
}

} // namespace core
