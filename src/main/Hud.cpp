#include "main/Hud.h"

#include "assets/AssetFile.h"
#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Messages.h"
#include "layout/Pace.h"

#include <SFML/Graphics/Color.hpp>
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
    sprite.setScale(
        DrawableEntity::scaleToBox(sprite, static_cast<float>(Layout::WindowSize), 1.f));
}
} // namespace

Hud::Hud(const sf::Font& font)
    : scoreText(SfmlCompat::text(font)), heldCountText(SfmlCompat::text(font)),
      scoreShown(scoreText), heldCountShown(heldCountText), heldPreview(nullptr),
      backgroundTexture(), backgroundSprite(backgroundTexture), bannerTexture(),
      bannerSprite(bannerTexture) {
    setUpText(scoreText, font, at(Layout::ScoreText), scoreString(0));
    setUpText(heldCountText, font, at(Layout::HeldCountText), "0");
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

void Hud::setUpText(sf::Text& text, const sf::Font& font, sf::Vector2f place,
                    const std::string& first) {
    text.setFont(font);
    text.setPosition(place);
    text.setCharacterSize(Layout::TextSize);
    text.setFillColor(sf::Color::Yellow);
    text.setOutlineColor(sf::Color::Black);
    text.setOutlineThickness(Layout::TextOutline);
    text.setString(first);
}

void Hud::fitToWindow(float pixelsPerScenePixel) {
    scoreShown.fit(pixelsPerScenePixel);
    heldCountShown.fit(pixelsPerScenePixel);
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
    targets.drawBubble(*heldPreview);
    targets.drawText(heldCountShown);
}

void Hud::drawBanner(FrameTargets& targets, float dt) {
    bannerSprite.setPosition({0.f, nextBannerY(bannerSprite.getPosition().y, dt)});
    targets.drawPicture(bannerSprite);
}

void Hud::drawScore(FrameTargets& targets) {
    targets.drawText(scoreShown);
}
