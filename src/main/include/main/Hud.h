#pragma once

#include "entities/Bubble.h"
#include "layout/Layout.h"
#include "main/FrameTargets.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <string>

// The score and level, the preview of the held bubbles, the background and the game-over banner.
// Fields are declared so that they are destroyed banner first and score text last.
class Hud {
public:
    static constexpr float BannerSpeed = 1250.f;
    static constexpr float BannerStartY = -static_cast<float>(Layout::WindowSize);

    // How the texts are rasterised in a window that gives each scene pixel that many device
    // pixels: at the device's own resolution, the character size being the nearest whole number
    // of device pixels, and drawn scaled back into the scene's units from a place on the device's
    // grid, so that each pixel of a glyph falls on one pixel of the window.
    struct TextRaster {
        unsigned int characterSize;
        float scale;
        float outlineThickness;
        sf::Vector2f position;
    };

    // The texts are rasterised for a window that gives each scene pixel that many device pixels.
    explicit Hud(const sf::Font& font, float pixelsPerScenePixel = 1.f);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // The raster of a text of the scene's size at that place; any window, whatever its size,
    // gives a scene pixel between a quarter and four device pixels.
    [[nodiscard]] static TextRaster textRaster(sf::Vector2f place, float pixelsPerScenePixel);
    // The look of the score and the held count: yellow with a black outline, of the scene's
    // size, rasterised for the window.
    static void setUpText(sf::Text& text, const sf::Font& font, sf::Vector2f place,
                          const std::string& first, float pixelsPerScenePixel = 1.f);
    [[nodiscard]] static std::string scoreString(int score);
    // The banner slides down by dt and stops exactly at the top edge.
    [[nodiscard]] static float nextBannerY(float y, float dt);

    void refreshScoreText(int score);
    // Draws the preview and the count over it only while bubbles are held, rewriting both first.
    void drawHeld(FrameTargets& targets, int heldColour, int heldCount);
    void drawBanner(sf::RenderTarget& target, float dt);

    sf::Text scoreText;
    sf::Text heldCountText;
    Bubble* heldPreview;
    sf::Texture backgroundTexture;
    sf::Sprite backgroundSprite;
    sf::Texture bannerTexture;
    sf::Sprite bannerSprite;
};
