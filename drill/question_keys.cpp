#include "drill/question_keys.h"

#include <QKeyEvent>

#include <array>

namespace drill {
namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

constexpr std::array kKeys{
    QuestionKey{Qt::Key_1, kNone, QuestionAction::Choice1},
    QuestionKey{Qt::Key_2, kNone, QuestionAction::Choice2},
    QuestionKey{Qt::Key_3, kNone, QuestionAction::Choice3},
    QuestionKey{Qt::Key_4, kNone, QuestionAction::Choice4},
    QuestionKey{Qt::Key_5, kNone, QuestionAction::Choice5},
    QuestionKey{Qt::Key_0, kNone, QuestionAction::NoAnswer},
    QuestionKey{Qt::Key_Return, kNone, QuestionAction::GoOn},
    QuestionKey{Qt::Key_Enter, kNone, QuestionAction::GoOn},
    QuestionKey{Qt::Key_F, kNone, QuestionAction::Flag},
    QuestionKey{Qt::Key_Z, kNone, QuestionAction::Figure},
    QuestionKey{Qt::Key_A, Qt::ControlModifier, QuestionAction::ShowAnswer},
    QuestionKey{Qt::Key_Escape, kNone, QuestionAction::Leave},
    QuestionKey{Qt::Key_U, kNone, QuestionAction::Unsure},
    QuestionKey{Qt::Key_M, kNone, QuestionAction::Note},
    // "+" is a shifted key on most layouts, and Ctrl+= is what many users type for it.
    QuestionKey{Qt::Key_Plus, Qt::ControlModifier, QuestionAction::TextLarger},
    QuestionKey{Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, QuestionAction::TextLarger},
    QuestionKey{Qt::Key_Equal, Qt::ControlModifier, QuestionAction::TextLarger},
    QuestionKey{Qt::Key_Semicolon, Qt::ControlModifier | Qt::ShiftModifier, QuestionAction::TextLarger},
    QuestionKey{Qt::Key_Minus, Qt::ControlModifier, QuestionAction::TextSmaller},
    QuestionKey{Qt::Key_0, Qt::ControlModifier, QuestionAction::TextNormal},
};

} // namespace

std::span<const QuestionKey> questionKeys() {
    return kKeys;
}

std::optional<QuestionAction> questionAction(const QKeyEvent &event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const QuestionKey &entry : kKeys)
        if (entry.key == event.key() && entry.modifiers == modifiers) return entry.action;
    return std::nullopt;
}

} // namespace drill
