#include "main/Hud.h"

#include <SFML/Graphics/Color.hpp>
#include <cstdlib>
#include <iostream>

namespace {
constexpr unsigned int textSize = 24;
constexpr float textOutline = 3.f;

void setUpText(sf::Text& text, const sf::Font& font, float x, float y, const std::string& first) {
    text.setFont(font);
    text.setPosition(x, y);
    text.setCharacterSize(textSize);
    text.setFillColor(sf::Color::Yellow);
    text.setOutlineColor(sf::Color::Black);
    text.setOutlineThickness(textOutline);
    text.setString(first);
}

void loadPicture(sf::Texture& texture, sf::Sprite& sprite, const std::string& path) {
    if (!texture.loadFromFile(path, sf::IntRect())) {
        // The banner shares the background's words.
        std::cerr << "Error while loading background image" << std::endl;
    }
    sprite.setTexture(texture, false);
}
} // namespace

Hud::Hud(const sf::Font& font) : heldPreview(nullptr) {
    setUpText(scoreText, font, 584.f, 8.f, scoreString(0));
    setUpText(heldCountText, font, 616.f, 96.f, "0");
    // Never seen in this colour: the held-bubble step re-colours it before every draw.
    heldPreview = new Bubble(584.f, 64.f, std::rand() & 3);
    loadPicture(backgroundTexture, backgroundSprite, "Assets/Background.png");
    bannerSprite.setPosition(0.f, BannerStartY);
    loadPicture(bannerTexture, bannerSprite, "Assets/GameOver.png");
}

Hud::~Hud() {
    delete heldPreview;
}

std::string Hud::scoreString(int score) {
    return "Score: " + std::to_string(score) + "\nLevel: " + std::to_string(score / PointsPerLevel);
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

void Hud::drawHeld(sf::RenderTarget& target, int heldColour, int heldCount) {
    if (heldCount <= 0) {
        return;
    }
    heldPreview->setColour(heldColour);
    heldCountText.setString(std::to_string(heldCount));
    target.draw(heldPreview->sprite, sf::RenderStates::Default);
    target.draw(heldCountText, sf::RenderStates::Default);
}

void Hud::drawBanner(sf::RenderTarget& target, float dt) {
    bannerSprite.setPosition(0.f, nextBannerY(bannerSprite.getPosition().y, dt));
    target.draw(bannerSprite, sf::RenderStates::Default);
}
