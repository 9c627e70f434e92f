#include "menu/menu_refresh.h"

#include "core/genre_table.h"

#include <QSet>
#include <QStringList>

#include <optional>

namespace menu {

QString editionText(const QString &title) {
    return title.right(4) + QStringLiteral("年版");
}

namespace {

// Question ids are seven Latin characters in practice: such an id packs exactly into one integer, which
// hashes and compares far faster than a string. Other ids fall back to a string set.
std::optional<quint64> packedId(const QString &id) {
    if (id.size() > 7) return std::nullopt;
    quint64 key = static_cast<quint64>(id.size()) << 56;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t c = id.at(i).unicode();
        if (c > 0xFF) return std::nullopt;
        key |= static_cast<quint64>(c) << (8 * i);
    }
    return key;
}

class IdSet {
public:
    void reserve(qsizetype size) { packed_.reserve(size); }
    void insert(const QString &id) {
        if (const auto key = packedId(id)) packed_.insert(*key);
        else other_.insert(id);
    }
    bool contains(const QString &id) const {
        if (const auto key = packedId(id)) return packed_.contains(*key);
        return other_.contains(id);
    }

private:
    QSet<quint64> packed_;
    QSet<QString> other_;
};

} // namespace

std::int64_t countRemaining(const core::AppState &state) {
    const auto &genres = core::GenreTable();
    QStringList selectedCodes;
    for (int g = 1; g <= core::kGenreCount; ++g)
        if (state.GenreSelection[g] == QLatin1String("1")) selectedCodes.append(genres[g].code);

    // Index the correctly answered ids once instead of scanning the history for every question.
    IdSet answeredCorrectly;
    answeredCorrectly.reserve(static_cast<qsizetype>(state.HistoryCount));
    for (std::int64_t h = 1; h <= state.HistoryCount; ++h) {
        const auto &record = state.QuestionHistory[static_cast<size_t>(h)];
        if (record.countsAsCorrect()) answeredCorrectly.insert(record.QuestionId);
    }

    std::int64_t remaining = state.QuestionCount;
    for (std::int64_t q = 1; q <= state.QuestionCount; ++q) {
        const auto &question = state.QuestionBank[static_cast<size_t>(q)];
        if (!selectedCodes.contains(question.GENRE) || answeredCorrectly.contains(question.MONDAI_ID)) --remaining;
    }
    return remaining;
}

MenuView refreshMenu(core::AppState &state) {
    MenuView view;
    view.edition = editionText(state.TitleText);
    if (state.Settings[core::ExcludeCorrect] == QLatin1String("1") &&
        state.Settings[core::SelectMode] == QLatin1String("0")) {
        state.RemainingCount = countRemaining(state);
        view.remaining = QString::number(state.RemainingCount) + QStringLiteral("問");
        view.startEnabled = state.RemainingCount != 0;
    } else {
        view.startEnabled = false;
        for (int g = 1; g <= core::kGenreCount; ++g)
            if (state.GenreSelection[g] == QLatin1String("1")) view.startEnabled = true;
        state.RemainingCount = 0;
    }
    return view;
}

} // namespace menu
