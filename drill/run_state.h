#pragma once
// The record of the run in the question window, created afresh every time the window opens.
#include <array>
#include <cstdint>

namespace drill {

// Positions of one block; RunLength is always set to this by the openers.
constexpr int kMaxRunLength = 10;
// Choices 1..5 and 6 for "解なし".
constexpr int kChoiceCount = 6;

struct RunState {
    // Position of the question on screen, 1..RunLength; 0 right after a block of a run in bank order.
    std::int64_t Position = 0;
    // Bank index of the question last shown in examination order; 0 before the first.
    std::int64_t YearCursor = 0;
    // Per position 1..10 (slot 0 unused).
    std::array<std::int64_t, kMaxRunLength + 1> QuestionIndex{};
    // [position][choice 1..6]: 1 when the choice was marked at the verdict.
    std::array<std::array<int, kChoiceCount + 1>, kMaxRunLength + 1> Marks{};
    // 1 judged correct, 0 judged wrong.
    std::array<int, kMaxRunLength + 1> Results{};
};

} // namespace drill
