#include "main/Game.h"

#include "compat/AssetFile.h"
#include "compat/SfmlCompat.h"
#include "entities/SoundOutput.h"
#include "layout/Layout.h"
#include "layout/Messages.h"
#include "layout/WindowIcon.h"
#include "main/DesktopFit.h"
#include "main/FontLocator.h"
#include "main/PrimaryMonitor.h"
#include "main/RowFeed.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

Game::~Game() {
    delete hud;
    delete npc;
    delete player;
    delete board;
}

int Game::run() {
    // Started by its path from elsewhere, the game still finds the Assets beside it.
    AssetFile::root = AssetFile::chooseRoot(AssetFile::executablePath(), AssetFile::isFolder);
    if (!startUp()) {
        return 1;
    }
    while (window.isOpen()) {
        runPass();
    }
    return 0;
}

bool Game::startUp() {
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u desktopSize = SfmlCompat::modeSize(desktop);
    // Asked before the window exists, so that the move follows its creation at once and a
    // window manager shows it in its own place for as short a time as can be.
    const sf::IntRect area = PrimaryMonitor::find().value_or(
        sf::IntRect({0, 0}, {static_cast<int>(desktopSize.x), static_cast<int>(desktopSize.y)}));
    SfmlCompat::createWindow(window, {WindowSize, WindowSize},
                             DesktopFit::windowDepth(desktop.bitsPerPixel), Layout::WindowTitle,
                             sf::Style::Close);
    // SFML 2.5 centres the window by the screen's width on both axes, which puts the bottom of
    // it off every widescreen monitor, and no version knows which of two monitors is primary.
    window.setPosition(DesktopFit::windowPosition(area, {WindowSize, WindowSize}));
    SfmlCompat::setIcon(window, {WindowIcon::Width, WindowIcon::Height}, WindowIcon::Pixels);
    if (!SoundOutput::available()) {
        std::cerr << Messages::NoAudioDevice << std::endl;
    }
    // The board's first row already draws its colours from the generator.
    std::srand(static_cast<unsigned int>(static_cast<std::uint32_t>(std::time(nullptr))));
    board = new Board();
    player = new Player();
    npc = new Npc(static_cast<float>(Layout::Mood.left), static_cast<float>(Layout::Mood.top));
    rowFeedClock.restart();
    frameClock.restart();
    const std::string fontPath = FontLocator::fontPath();
    if (!AssetFile::loadFont(font, fontPath)) {
        std::cerr << Messages::FontFailure.about(fontPath) << std::endl;
        return false;
    }
    hud = new Hud(font);
    return true;
}

void Game::runPass() {
    feedRows();
    while (const std::optional<sf::Event> event = SfmlCompat::pollEvent(window)) {
        handleEvent(*event);
    }
    drawFrame();
}

void Game::feedRows() {
    const float elapsed = rowFeedClock.getElapsedTime().asSeconds();
    const RowFeedAction action =
        RowFeed::decide(elapsed, player->score, [this] { return board->bubbleCount(); });
    if (action == RowFeedAction::None) {
        return;
    }
    // A restart drops the time past the limit: the next interval counts from here.
    rowFeedClock.restart();
    board->pushRow();
    if (action == RowFeedAction::FullInterval) {
        npc->setFace(Face::Neutral);
    }
}

void Game::handleEvent(const sf::Event& event) {
    if (SfmlCompat::isClosed(event)) {
        window.close();
    } else if (SfmlCompat::pressedKey(event)) {
        handleKeyPress(event);
    }
}

void Game::handleKeyPress(const sf::Event& event) {
    const PlayerAction action = player->handleKey(event);
    // The glide target names the column the player is on or moving to.
    const int column = static_cast<int>(player->glideTarget.x) / Grid::CellSize;
    if (action == PlayerAction::Throw) {
        throwHeld(column);
    } else if (action == PlayerAction::Grab) {
        grabInto(column);
    }
}

void Game::throwHeld(int column) {
    const ThrowResult result = board->throwBubbles(column, player->heldColour, player->heldCount);
    if (!result.placed) {
        return;
    }
    player->heldCount = 0;
    player->heldColour = BubbleColour::None;
    player->score = addPoints(player->score, result.points);
    if (result.points >= BigThrowPoints) {
        npc->setFace(Face::VeryHappy);
    } else if (result.points > 0) {
        npc->setFace(Face::Happy);
    }
    hud->refreshScoreText(player->score);
}

void Game::grabInto(int column) {
    // While bubbles are held, only more of the same colour may join them.
    const int colourRule = player->heldCount > 0 ? player->heldColour : BubbleColour::None;
    const GrabResult result = board->grab(column, colourRule);
    if (result.count > 0) {
        player->heldColour = result.colour;
        player->heldCount += result.count;
    }
}

void Game::drawFrame() {
    window.clear(sf::Color(0, 0, 0, 255));
    window.draw(hud->backgroundSprite, sf::RenderStates::Default);
    window.draw(npc->sprite, sf::RenderStates::Default);
    const float dt = frameClock.restart().asSeconds();
    drawBoard(dt);
    player->updateGlide(dt);
    window.draw(player->sprite, sf::RenderStates::Default);
    hud->drawHeld(window, player->heldColour, player->heldCount);
    if (board->gameOver) {
        hud->drawBanner(window, dt);
    }
    window.draw(hud->scoreText, sf::RenderStates::Default);
    window.display();
}

void Game::drawBoard(float dt) {
    for (auto& row : board->grid) {
        for (Bubble* bubble : row) {
            if (bubble != nullptr) {
                bubble->updateGlide(dt);
                window.draw(bubble->sprite, sf::RenderStates::Default);
            }
        }
    }
}
