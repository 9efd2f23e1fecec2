#pragma once

#include "entities/Bubble.h"
#include "layout/Layout.h"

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

    // The look of the score and the held count: yellow with a black outline.
    static void setUpText(sf::Text& text, const sf::Font& font, sf::Vector2f position,
                          const std::string& first);
    [[nodiscard]] static std::string scoreString(int score);
    // The banner slides down by dt and stops exactly at the top edge.
    [[nodiscard]] static float nextBannerY(float y, float dt);

    void refreshScoreText(int score);
    // Draws the preview and the count only while bubbles are held, rewriting both first.
    void drawHeld(sf::RenderTarget& target, int heldColour, int heldCount);
    void drawBanner(sf::RenderTarget& target, float dt);

    sf::Text scoreText;
    sf::Text heldCountText;
    Bubble* heldPreview;
    sf::Texture backgroundTexture;
    sf::Sprite backgroundSprite;
    sf::Texture bannerTexture;
    sf::Sprite bannerSprite;
};
