#pragma once

#include "art/Canvas.h"
#include "layout/Layout.h"

// Glorp, the player's creature: a violet blob with two antennae and big eyes that look up at
// the bubbles. Violet is none of the four bubble colours, so Glorp never passes for a bubble.
class GlorpArt {
public:
    static constexpr int Size = Layout::PlayerPictureSize;

    [[nodiscard]] static Canvas paint();
    // Glorp blown up by a whole number, which keeps every icon size crisp: the desktop icons and
    // the window's own icon alike.
    [[nodiscard]] static Canvas paintIcon(int scale);
};
