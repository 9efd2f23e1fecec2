#include "main/Hud.h"

#include "assets/AssetFile.h"
#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Messages.h"
#include "layout/Pace.h"

#include <SFML/Graphics/Color.hpp>
#include <algorithm>
#include <cmath>
#include <iostream>

namespace {
sf::Vector2f at(Layout::Point point) {
    return {static_cast<float>(point.x), static_cast<float>(point.y)};
}

void loadPicture(sf::Texture& texture, sf::Sprite& sprite, const std::string& path) {
    if (!AssetFile::loadTexture(texture, path)) {
        // The banner shares the background's words.
        std::cerr << Messages::PictureFailure << std::endl;
    }
    // The sprite was made before the picture loaded: its rectangle takes the picture's size now.
    sprite.setTexture(texture, true);
}
} // namespace

Hud::Hud(const sf::Font& font, float pixelsPerScenePixel)
    : scoreText(SfmlCompat::text(font)), heldCountText(SfmlCompat::text(font)),
      heldPreview(nullptr), backgroundTexture(), backgroundSprite(backgroundTexture),
      bannerTexture(), bannerSprite(bannerTexture) {
    setUpText(scoreText, font, at(Layout::ScoreText), scoreString(0), pixelsPerScenePixel);
    setUpText(heldCountText, font, at(Layout::HeldCountText), "0", pixelsPerScenePixel);
    // Never seen in this colour: the held-bubble step re-colours it before every draw.
    heldPreview = new Bubble(static_cast<float>(Layout::HeldPreview.left),
                             static_cast<float>(Layout::HeldPreview.top), BubbleColour::random());
    loadPicture(backgroundTexture, backgroundSprite, AssetPaths::Background);
    bannerSprite.setPosition({0.f, BannerStartY});
    loadPicture(bannerTexture, bannerSprite, AssetPaths::GameOverBanner);
}

Hud::~Hud() {
    delete heldPreview;
}

Hud::TextRaster Hud::textRaster(sf::Vector2f place, float pixelsPerScenePixel) {
    constexpr float Fewest = 0.25f;
    constexpr float Most = 4.f;
    // A NaN fails the comparison too.
    const float pixels =
        pixelsPerScenePixel >= Fewest ? std::min(pixelsPerScenePixel, Most) : Fewest;
    const auto onGrid = [pixels](float scene) { return std::round(scene * pixels) / pixels; };
    return {static_cast<unsigned int>(std::lround(static_cast<float>(Layout::TextSize) * pixels)),
            1.f / pixels,
            Layout::TextOutline * pixels,
            {onGrid(place.x), onGrid(place.y)}};
}

void Hud::setUpText(sf::Text& text, const sf::Font& font, sf::Vector2f place,
                    const std::string& first, float pixelsPerScenePixel) {
    const TextRaster raster = textRaster(place, pixelsPerScenePixel);
    text.setFont(font);
    text.setPosition(raster.position);
    text.setCharacterSize(raster.characterSize);
    text.setScale({raster.scale, raster.scale});
    text.setFillColor(sf::Color::Yellow);
    text.setOutlineColor(sf::Color::Black);
    text.setOutlineThickness(raster.outlineThickness);
    text.setString(first);
}

std::string Hud::scoreString(int score) {
    return "Score: " + std::to_string(score) +
           "\nLevel: " + std::to_string(score / Pace::PointsPerLevel);
}

float Hud::nextBannerY(float y, float dt) {
    if (y < 0.f) {
        y = dt * BannerSpeed + y;
    }
    return y <= 0.f ? y : 0.f;
}

void Hud::refreshScoreText(int score) {
    scoreText.setString(scoreString(score));
}

void Hud::drawHeld(FrameTargets& targets, int heldColour, int heldCount) {
    if (heldCount <= 0) {
        return;
    }
    heldPreview->setColour(heldColour);
    heldCountText.setString(std::to_string(heldCount));
    targets.pictures().draw(heldPreview->sprite, sf::RenderStates::Default);
    targets.texts().draw(heldCountText, sf::RenderStates::Default);
}

void Hud::drawBanner(sf::RenderTarget& target, float dt) {
    bannerSprite.setPosition({0.f, nextBannerY(bannerSprite.getPosition().y, dt)});
    target.draw(bannerSprite, sf::RenderStates::Default);
}
