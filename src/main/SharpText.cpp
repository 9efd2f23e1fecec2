#include "main/SharpText.h"

#include "compat/SfmlCompat.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr float FewestPixels = 0.25f;
constexpr float MostPixels = 4.f;
// Room around the letters' rectangles for the pixels that smoothing touches.
constexpr float Margin = 2.f;

sf::Vector2f middleOf(const sf::FloatRect& rect) {
    return SfmlCompat::rectPosition(rect) + SfmlCompat::rectSize(rect) / 2.f;
}

// Where a text of one letter has its pen, on its baseline.
sf::Vector2f penOf(const sf::Text& letter) {
    const std::vector<SfmlCompat::LetterPlace> places = SfmlCompat::letterPlaces(letter);
    return places.empty() ? sf::Vector2f(0.f, static_cast<float>(letter.getCharacterSize()))
                          : places.front().pen;
}

// The smallest rectangle of whole pixels holding both.
sf::FloatRect joined(const sf::FloatRect& a, const sf::FloatRect& b) {
    const sf::Vector2f aStart = SfmlCompat::rectPosition(a);
    const sf::Vector2f bStart = SfmlCompat::rectPosition(b);
    const sf::Vector2f start(std::min(aStart.x, bStart.x), std::min(aStart.y, bStart.y));
    const sf::Vector2f aEnd = aStart + SfmlCompat::rectSize(a);
    const sf::Vector2f bEnd = bStart + SfmlCompat::rectSize(b);
    const sf::Vector2f end(std::max(aEnd.x, bEnd.x), std::max(aEnd.y, bEnd.y));
    return {start, end - start};
}

// The whole character size nearest to the text's size on the window's pixels. In a window
// smaller than the scene, where each of its pixels is more than a scene pixel, it is the size
// above or below whose letters come out nearest to their widths at the text's own size: each
// size's glyphs are whole pixels wide, rounded its own way.
unsigned int rasterSizeFor(const sf::Text& text, const sf::String& string, float pixels) {
    const float exact = static_cast<float>(text.getCharacterSize()) * pixels;
    const auto below = std::max(1U, static_cast<unsigned int>(std::floor(exact)));
    const auto above = std::max(1U, static_cast<unsigned int>(std::ceil(exact)));
    const auto widthsOff = [&](unsigned int rasterSize) {
        sf::Text scene(text);
        sf::Text raster(text);
        raster.setCharacterSize(rasterSize);
        raster.setOutlineThickness(text.getOutlineThickness() * pixels);
        float off = 0.f;
        for (std::size_t at = 0; at < string.getSize(); ++at) {
            scene.setString(sf::String(string[at]));
            raster.setString(sf::String(string[at]));
            off += std::fabs(SfmlCompat::rectSize(raster.getLocalBounds()).x / pixels -
                             SfmlCompat::rectSize(scene.getLocalBounds()).x);
        }
        return off;
    };
    if (pixels >= 1.f || below == above) {
        return static_cast<unsigned int>(std::max(1L, std::lround(exact)));
    }
    const float belowOff = widthsOff(below);
    const float aboveOff = widthsOff(above);
    if (belowOff != aboveOff) {
        return belowOff < aboveOff ? below : above;
    }
    return exact - static_cast<float>(below) < static_cast<float>(above) - exact ? below : above;
}
} // namespace

SharpText::SharpText(const sf::Text& text) : text(text) {}

void SharpText::fit(float pixelsPerScenePixel) {
    // A NaN fails the comparison too.
    pixels = pixelsPerScenePixel >= FewestPixels ? std::min(pixelsPerScenePixel, MostPixels)
                                                 : FewestPixels;
    stale = true;
}

const std::vector<sf::Text>& SharpText::letters() const {
    if (stale || text.getString() != laidOutString) {
        layOut();
    }
    return laidOut;
}

void SharpText::draw(sf::RenderTarget& target, sf::RenderStates states) const {
    if (pixels == 1.f) {
        target.draw(text, states);
        return;
    }
    if (letters().empty()) {
        return;
    }
    sf::Sprite shown(picture.getTexture());
    shown.setPosition(corner / pixels);
    shown.setScale({1.f / pixels, 1.f / pixels});
    // The picture holds its colours weighed by their coverage, as drawing onto clear pixels
    // leaves them.
    states.blendMode =
        sf::BlendMode(sf::BlendMode::Factor::One, sf::BlendMode::Factor::OneMinusSrcAlpha);
    target.draw(shown, states);
}

void SharpText::layOut() const {
    laidOut.clear();
    laidOutString = text.getString();
    stale = false;
    const sf::Font* font = SfmlCompat::fontOf(text);
    if (pixels == 1.f || font == nullptr) {
        return;
    }
    const float thickness = text.getOutlineThickness();
    const unsigned int rasterSize = rasterSizeFor(text, laidOutString, pixels);
    // Where the letters stand, in the window's pixels.
    sf::FloatRect drawn;
    for (const SfmlCompat::LetterPlace& place : SfmlCompat::letterPlaces(text)) {
        const sf::Vector2f pen = text.getTransform().transformPoint(place.pen);
        sf::Text scene(text);
        scene.setString(sf::String(laidOutString[place.index]));
        scene.setPosition({0.f, 0.f});
        sf::Text raster(scene);
        raster.setCharacterSize(rasterSize);
        raster.setOutlineThickness(thickness * pixels);
        // The letter's middle where the scene's size puts it, and its baseline, on the window's
        // pixel grid.
        const float middle = (pen.x + middleOf(scene.getLocalBounds()).x - penOf(scene).x) * pixels;
        const float baseline = std::round(pen.y * pixels);
        raster.setPosition(
            {std::round(middle - middleOf(raster.getLocalBounds()).x), baseline - penOf(raster).y});
        drawn =
            laidOut.empty() ? raster.getGlobalBounds() : joined(drawn, raster.getGlobalBounds());
        laidOut.push_back(raster);
    }
    if (laidOut.empty()) {
        return;
    }
    const sf::Vector2f start(std::floor(SfmlCompat::rectPosition(drawn).x - Margin),
                             std::floor(SfmlCompat::rectPosition(drawn).y - Margin));
    const sf::Vector2f end = SfmlCompat::rectPosition(drawn) + SfmlCompat::rectSize(drawn) +
                             sf::Vector2f(Margin, Margin);
    const sf::Vector2u extent(static_cast<unsigned int>(std::ceil(end.x - start.x)),
                              static_cast<unsigned int>(std::ceil(end.y - start.y)));
    // The picture only grows, so that a score of fewer digits is drawn into the same one.
    if (picture.getSize().x < extent.x || picture.getSize().y < extent.y) {
        static_cast<void>(SfmlCompat::resize(picture, {std::max(extent.x, picture.getSize().x),
                                                       std::max(extent.y, picture.getSize().y)}));
    }
    const sf::Vector2u room = picture.getSize();
    picture.setView(
        sf::View(sf::FloatRect(start, {static_cast<float>(room.x), static_cast<float>(room.y)})));
    corner = start;
    picture.clear(sf::Color(0, 0, 0, 0));
    // Every outline first and every letter over them, as a text of many letters is drawn.
    for (const sf::Text& letter : laidOut) {
        sf::Text outline(letter);
        outline.setFillColor(sf::Color(0, 0, 0, 0));
        picture.draw(outline);
    }
    for (const sf::Text& letter : laidOut) {
        sf::Text fill(letter);
        fill.setOutlineThickness(0.f);
        picture.draw(fill);
    }
    picture.display();
}
