#pragma once

#include "entities/Bubble.h"
#include "layout/Layout.h"
#include "main/FrameTargets.h"
#include "main/SharpText.h"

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

    explicit Hud(const sf::Font& font);
    ~Hud();
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    // The look of the score and the held count: yellow with a black outline, of the scene's size.
    static void setUpText(sf::Text& text, const sf::Font& font, sf::Vector2f place,
                          const std::string& first);
    [[nodiscard]] static std::string scoreString(int score);
    // The banner slides down by dt and stops exactly at the top edge.
    [[nodiscard]] static float nextBannerY(float y, float dt);

    // The texts are rasterised for a window that gives each scene pixel that many device pixels.
    void fitToWindow(float pixelsPerScenePixel);
    void refreshScoreText(int score);
    // Draws the preview and the count over it only while bubbles are held, rewriting both first.
    void drawHeld(FrameTargets& targets, int heldColour, int heldCount);
    void drawBanner(FrameTargets& targets, float dt);
    void drawScore(FrameTargets& targets);

    sf::Text scoreText;
    sf::Text heldCountText;
    // The two texts as the window shows them.
    SharpText scoreShown;
    SharpText heldCountShown;
    Bubble* heldPreview;
    sf::Texture backgroundTexture;
    sf::Sprite backgroundSprite;
    sf::Texture bannerTexture;
    sf::Sprite bannerSprite;
};
