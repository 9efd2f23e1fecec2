#pragma once

#include "Canvas.h"

// The two window-sized pictures: the background behind everything and the game-over banner
// that slides down over it. Both are laid out around the places where the game draws the
// score, the held bubble and the mood character.
class BoardArt {
public:
    static constexpr int WindowSize = 768;

    [[nodiscard]] static Canvas paintBackground();
    [[nodiscard]] static Canvas paintBanner();
};
