#include "menu/menu_refresh.h"

#include "core/option_values.h"
#include "core/question_id_set.h"
#include "core/review_today.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace menu {

QString editionText(const QString &title) {
    return title.right(4) + QStringLiteral("年版");
}

namespace {

// A genre code ("300") packed with its length into one number, so that each of 20,000 questions is matched
// against the selected codes without a string comparison; nullopt for a longer text.
std::optional<quint64> packedCode(const QString &code) {
    if (code.size() > 3) return std::nullopt;
    quint64 packed = quint64(code.size()) << 48;
    // constData: the bank's strings point into the file read, and utf16() would copy them.
    std::memcpy(&packed, code.constData(), static_cast<size_t>(code.size()) * sizeof(QChar));
    return packed;
}

} // namespace

std::int64_t countRemaining(const core::AppState &state) {
    const QStringList selectedCodes = core::selectedGenreCodes(state);
    std::vector<quint64> selectedPacked;
    for (const QString &code : selectedCodes)
        if (const auto packed = packedCode(code)) selectedPacked.push_back(*packed);
    const auto selected = [&](const QString &genre) {
        const auto packed = packedCode(genre);
        if (!packed) return selectedCodes.contains(genre);
        return std::find(selectedPacked.begin(), selectedPacked.end(), *packed) != selectedPacked.end();
    };
    // Index the correctly answered ids once instead of scanning the history for every question.
    const core::QuestionIdSet answeredCorrectly = core::correctlyAnsweredIds(state);
    const core::Bank &bank = state.QuestionBank;
    std::int64_t remaining = bank.count();
    for (const core::QuestionRecord &question : bank.questions())
        if (!selected(question.GENRE) || answeredCorrectly.contains(question.MONDAI_ID)) --remaining;
    return remaining;
}

MenuView refreshMenu(core::AppState &state) {
    MenuView view;
    view.edition = editionText(state.TitleText);
    if (core::excludeCorrect(state) && core::selectMode(state) == core::SelectionMode::ByGenre) {
        state.RemainingCount = countRemaining(state);
        view.remaining = QString::number(state.RemainingCount) + QStringLiteral("問");
        view.startEnabled = state.RemainingCount != 0;
    } else {
        view.startEnabled = core::anyGenreSelected(state);
        state.RemainingCount = 0;
    }
    if (!view.startEnabled)
        view.startTip = core::anyGenreSelected(state)
                            ? QStringLiteral("選んだジャンルの問題はすべて正解済みです。\n"
                                             "オプション画面で「全問題からの出題」にするか、"
                                             "「不出題問題のクリア」を押すと、また出題されます。")
                            : QStringLiteral("出題するジャンルが1つも選ばれていません。\n"
                                             "オプション画面でジャンルを1つ以上選んでください。");
    view.reviewCountLater = !state.AnswerLog.isRead();
    view.review = view.reviewCountLater ? QStringLiteral("今日の復習") : reviewCaption(core::reviewsDueToday(state));
    return view;
}

QString reviewCaption(std::int64_t due) {
    return QStringLiteral("今日の復習 (%1)").arg(due);
}

} // namespace menu
