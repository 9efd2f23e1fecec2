#pragma once

#include "Canvas.h"

// Pip, the round-eared mood character beside the board, in one picture per mood: -2 very
// unhappy, -1 unhappy, 0 neutral, 1 happy, 2 very happy. Every face has the same size, since the
// game draws each of them through the rectangle of the first.
class FaceArt {
public:
    static constexpr int Size = 40;
    static constexpr int SaddestMood = -2;
    static constexpr int HappiestMood = 2;

    [[nodiscard]] static Canvas paint(int mood);
};
