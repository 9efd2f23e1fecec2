#pragma once

#include "art/Canvas.h"
#include "layout/Layout.h"

// The one bubble picture behind all four colours. The game tints it by multiplying with pure
// red, green, blue or yellow, so it is painted in light greys only: any darker tone would turn
// every colour towards black and make the four hard to tell apart.
class BubbleArt {
public:
    static constexpr int Size = Layout::BubblePictureSize;

    [[nodiscard]] static Canvas paint();
};
