#include "main/Game.h"

#include "entities/SoundOutput.h"
#include "main/DesktopFit.h"
#include "main/FontLocator.h"
#include "main/RowFeed.h"
#include "main/WindowIcon.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Window/VideoMode.hpp>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

namespace {
constexpr float npcX = 608.f;
constexpr float npcY = 160.f;
constexpr int worriedFace = 2;
constexpr int pleasedFace = 3;
constexpr int delightedFace = 4;
} // namespace

Game::~Game() {
    delete hud;
    delete npc;
    delete player;
    delete board;
}

int Game::run() {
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
    window.create(
        sf::VideoMode(WindowSize, WindowSize, DesktopFit::windowDepth(desktop.bitsPerPixel)),
        "Quorvane", sf::Style::Close, sf::ContextSettings());
    // SFML 2.5 centres the window by the screen's width on both axes, which puts the bottom of
    // it off every widescreen monitor.
    window.setPosition(
        DesktopFit::windowPosition({desktop.width, desktop.height}, {WindowSize, WindowSize}));
    window.setIcon(WindowIcon::Width, WindowIcon::Height, WindowIcon::Pixels);
    if (!SoundOutput::available()) {
        std::cerr << "No audio device could be opened: the game plays without sound" << std::endl;
    }
    // The board's first row already draws its colours from the generator.
    std::srand(static_cast<unsigned int>(static_cast<std::uint32_t>(std::time(nullptr))));
    board = new Board();
    player = new Player();
    npc = new Npc(npcX, npcY);
    rowFeedClock.restart();
    frameClock.restart();
    const std::string fontPath = FontLocator::fontPath();
    if (!font.loadFromFile(fontPath)) {
        std::cerr << "Failed to load font from '" << fontPath << "'" << std::endl;
        return false;
    }
    hud = new Hud(font);
    return true;
}

void Game::runPass() {
    feedRows();
    sf::Event event;
    while (window.pollEvent(event)) {
        handleEvent(event);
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
        npc->setFace(worriedFace);
    }
}

void Game::handleEvent(const sf::Event& event) {
    if (event.type == sf::Event::Closed) {
        window.close();
    } else if (event.type == sf::Event::KeyPressed) {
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
        npc->setFace(delightedFace);
    } else if (result.points > 0) {
        npc->setFace(pleasedFace);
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
