#pragma once

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// A text of the scene as the window shows it: each letter rasterised at the window's own
// resolution, at the nearest whole number of pixels to the text's size there, so that each pixel
// of a glyph falls on one of the window's, and each standing where the scene's own size puts it,
// its middle on the same place and on the same baseline, so that the lines keep the scene's
// width however the font rounds each size's advances. At the scene's own size the text is drawn
// as it is. The letters are drawn once into a picture of their own whenever the string changes.
class SharpText : public sf::Drawable {
public:
    // The text keeps the scene's look as its rules set it; its string may change at any time.
    explicit SharpText(const sf::Text& text);
    SharpText(const SharpText&) = delete;
    SharpText& operator=(const SharpText&) = delete;

    // For a window that gives each scene pixel that many device pixels, a quarter to four.
    void fit(float pixelsPerScenePixel);

    const sf::Text& text;
    float pixels = 1.f;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    // The letters for the text's string as it is now, each a text of its own placed in the
    // window's pixels; none at the scene's own size.
    [[nodiscard]] const std::vector<sf::Text>& letters() const;
    void layOut() const;

    mutable std::vector<sf::Text> laidOut;
    mutable sf::String laidOutString;
    mutable bool stale = true;
    // The letters drawn, and where the picture's corner stands in the window's pixels.
    mutable sf::RenderTexture picture;
    mutable sf::Vector2f corner;
};
