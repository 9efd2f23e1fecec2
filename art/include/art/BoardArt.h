#pragma once

#include "art/Canvas.h"

// The two window-sized pictures: the background behind everything and the game-over banner
// that slides down over it. Both are laid out around the places where the game draws the
// held bubble and the mood character, as the layout gives them.
class BoardArt {
public:
    [[nodiscard]] static Canvas paintBackground();
    [[nodiscard]] static Canvas paintBanner();
};
