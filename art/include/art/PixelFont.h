#pragma once

#include "art/Canvas.h"

#include <SFML/System/Vector2.hpp>
#include <string>
#include <vector>

// Capital letters five font pixels wide and seven tall, so the pictures carry their own
// lettering and the generator reads no font file.
class PixelFont {
public:
    static constexpr int GlyphWidth = 5;
    static constexpr int GlyphHeight = 7;
    // One font pixel of space between letters; a space is as wide as a letter.
    static constexpr int Advance = GlyphWidth + 1;

    // Width of a text in canvas pixels when every font pixel is a scale-by-scale block.
    [[nodiscard]] static int textWidth(const std::string& text, int scale);
    // The font pixels of a text, in font-pixel units from its top-left corner.
    [[nodiscard]] static std::vector<sf::Vector2i> pixelsOf(const std::string& text);
    static void draw(Canvas& canvas, const std::string& text, int left, int top, int scale,
                     sf::Color colour);
};
