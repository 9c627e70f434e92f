#include "core/genre_table.h"

namespace core {

const std::array<Genre, 11> &GenreTable() {
    static const std::array<Genre, 11> table{{
        {},
        {QStringLiteral("100"), QStringLiteral("臨床生理学"), QStringLiteral("A"), QStringLiteral("生")},
        {QStringLiteral("200"), QStringLiteral("臨床検査総論"), QStringLiteral("B"), QStringLiteral("検")},
        {QStringLiteral("300"), QStringLiteral("臨床化学"), QStringLiteral("C"), QStringLiteral("化")},
        {QStringLiteral("400"), QStringLiteral("医用工学概論"), QStringLiteral("D"), QStringLiteral("工")},
        {QStringLiteral("500"), QStringLiteral("臨床病理学総論"), QStringLiteral("E"), QStringLiteral("医")},
        {QStringLiteral("600"), QStringLiteral("公衆衛生学"), QStringLiteral("F"), QStringLiteral("衛")},
        {QStringLiteral("700"), QStringLiteral("病理組織細胞学"), QStringLiteral("G"), QStringLiteral("病")},
        {QStringLiteral("800"), QStringLiteral("臨床血液学"), QStringLiteral("H"), QStringLiteral("血")},
        {QStringLiteral("840"), QStringLiteral("臨床微生物学"), QStringLiteral("I"), QStringLiteral("微")},
        {QStringLiteral("860"), QStringLiteral("臨床免疫学"), QStringLiteral("J"), QStringLiteral("免")},
    }};
    return table;
}

int genreIndexOfCode(const QString &code) {
    const auto &table = GenreTable();
    for (int g = 1; g < static_cast<int>(table.size()); ++g)
        if (table[g].code == code) return g;
    return 0;
}

} // namespace core
