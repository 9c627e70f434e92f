#pragma once
// The question window's keys, in one table: each key stands for one action, and the table is what the
// window reads. Keys kept for the actions that the window's additions will bring take no other action,
// so that none of today's keys has to move when they arrive.
#include <Qt>

#include <optional>
#include <span>

class QKeyEvent;

namespace drill {

enum class QuestionAction {
    Choice1,
    Choice2,
    Choice3,
    Choice4,
    Choice5,
    NoAnswer,    // 解なし
    GoOn,        // 判定, 次問へ or 戻る: the one button that goes on
    Flag,        // 付箋
    Figure,      // the question's figure (図)
    ShowAnswer,  // Ctrl+A on 判定: the correct choices before judging
    Leave,       // Esc: back to the menu
    Unsure,      // 迷った (after the verdict)
    Note,        // メモ (after the verdict)
    TextLarger,  // Ctrl++: 文字の大きさ up a step
    TextSmaller, // Ctrl+−: down a step
    TextNormal,  // Ctrl+0: back to 100 %
};

struct QuestionKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QuestionAction action;
    // Kept for an action the window does not have yet: the key does nothing.
    bool kept = false;
};

// Every key of the question window; the keypad's digits count as the digits.
std::span<const QuestionKey> questionKeys();

// The action of a key press, if the table has one.
std::optional<QuestionAction> questionAction(const QKeyEvent &event);

} // namespace drill
