#include "main/Game.h"

#include "assets/AssetFile.h"
#include "compat/SfmlCompat.h"
#include "entities/SoundOutput.h"
#include "layout/Layout.h"
#include "layout/Messages.h"
#include "layout/NpcFace.h"
#include "layout/WindowIcon.h"
#include "main/RowFeed.h"
#include "platform/System.h"
#include "platform/WindowPlan.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/View.hpp>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <string>

Game::Game(Desktop& desktop) : desktop(desktop) {}

Game::~Game() {
    delete frameTargets;
    delete hud;
    delete npc;
    delete player;
    delete board;
}

int Game::run() {
    // Started by its path from elsewhere, the game still finds the Assets beside it.
    AssetFile::root = AssetFile::chooseRoot(System::executablePath(), AssetFile::isFolder);
    if (!startUp()) {
        return 1;
    }
    while (window.isOpen()) {
        runPass();
    }
    return 0;
}

bool Game::startUp() {
    openWindow();
    if (!SoundOutput::available()) {
        std::cerr << Messages::NoAudioDevice << std::endl;
    }
    // The board's first row already draws its colours from the generator.
    std::srand(static_cast<unsigned int>(static_cast<std::uint32_t>(std::time(nullptr))));
    board = new Board();
    player = new Player();
    npc = new Npc(static_cast<float>(Layout::NpcBox.left), static_cast<float>(Layout::NpcBox.top));
    rowFeedClock.restart();
    frameClock.restart();
    const std::string fontPath = System::fontPath();
    if (!AssetFile::loadFont(font, fontPath)) {
        std::cerr << Messages::FontFailure.about(fontPath) << std::endl;
        return false;
    }
    hud = new Hud(font);
    fitDrawingToWindow();
    return true;
}

void Game::openWindow() {
    const WindowPlan planned = desktop.plan(Layout::WindowSize);
    const auto size = static_cast<unsigned int>(planned.clientSize);
    SfmlCompat::createWindow(window, {size, size}, planned.bitsPerPixel, Layout::WindowTitle,
                             sf::Style::Close, {planned.screen.width, planned.screen.height});
    // SFML places a new window by itself: SFML 2.5 by the screen's width on both axes, which puts
    // it off every widescreen monitor, no version on the primary one of two monitors, and none
    // with room for panels or the frame.
    window.setPosition({planned.left, planned.top});
    SfmlCompat::setIcon(window, {WindowIcon::Width, WindowIcon::Height}, WindowIcon::Pixels);
    // A manager whose frame turned out other than it said gets the window placed by the real one.
    const WindowPlan shown =
        desktop.shown(planned, SfmlCompat::nativeHandle(window), Layout::WindowSize);
    if (shown.clientSize != planned.clientSize) {
        const auto fitted = static_cast<unsigned int>(shown.clientSize);
        window.setSize({fitted, fitted});
    }
    if (shown.left != planned.left || shown.top != planned.top) {
        window.setPosition({shown.left, shown.top});
    }
    fitDrawingToWindow();
}

void Game::fitDrawingToWindow() {
    // On a scaled desktop the same scene is drawn larger, on a screen too small for the game's
    // size smaller.
    window.setView(sf::View(sf::FloatRect(
        {0.f, 0.f}, {static_cast<float>(WindowSize), static_cast<float>(WindowSize)})));
    if (frameTargets == nullptr) {
        frameTargets = new FrameTargets(window, sf::Shader::isAvailable());
    } else {
        frameTargets->fit();
    }
    // The texts are rasterised at the window's own resolution.
    if (hud != nullptr) {
        hud->fitToWindow(frameTargets->pixelsPerScenePixel());
    }
}

void Game::runPass() {
    feedRows();
    while (const std::optional<sf::Event> event = SfmlCompat::pollEvent(window)) {
        handleEvent(*event);
    }
    // After a close the frame is still drawn, into the closed window, where it shows nothing.
    drawFrame();
}

void Game::feedRows() {
    RowFeed::feed(rowFeedClock.getElapsedTime().asSeconds(), player->score, rowFeedClock, *board,
                  *npc);
}

void Game::handleEvent(const sf::Event& event) {
    if (SfmlCompat::isClosed(event)) {
        window.close();
    } else if (SfmlCompat::isResized(event)) {
        fitDrawingToWindow();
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
        npc->setFace(NpcFace::VeryHappy);
    } else if (result.points > 0) {
        npc->setFace(NpcFace::Happy);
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
    frameTargets->clear();
    frameTargets->drawPicture(hud->backgroundSprite);
    frameTargets->drawPicture(npc->sprite);
    const float dt = frameClock.restart().asSeconds();
    drawBoard(dt);
    player->updateGlide(dt);
    frameTargets->drawPicture(player->sprite);
    hud->drawHeld(*frameTargets, player->heldColour, player->heldCount);
    if (board->gameOver) {
        hud->drawBanner(*frameTargets, dt);
    }
    hud->drawScore(*frameTargets);
    frameTargets->finish();
    window.display();
}

void Game::drawBoard(float dt) {
    for (auto& row : board->grid) {
        for (Bubble* bubble : row) {
            if (bubble != nullptr) {
                bubble->updateGlide(dt);
                frameTargets->drawBubble(*bubble);
            }
        }
    }
}
