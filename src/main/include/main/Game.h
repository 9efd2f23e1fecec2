#pragma once

#include "board/Board.h"
#include "entities/Npc.h"
#include "entities/Player.h"
#include "layout/Layout.h"
#include "main/FrameTargets.h"
#include "main/Hud.h"
#include "platform/Desktop.h"

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/System/Clock.hpp>
#include <SFML/Window/Event.hpp>

// The game shell: one window, one board, one run of the game until the window is closed.
class Game {
public:
    static constexpr unsigned int WindowSize = Layout::WindowSize;
    static constexpr int BigThrowPoints = 10;

    // The desktop must have been found able to show the game.
    explicit Game(Desktop& desktop);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Start-up, the main loop and shut-down; answers the process exit status.
    int run();

    // Opens the window and creates everything in the game's fixed order. False when the font
    // is missing: the message has been written and nothing after the font was created.
    [[nodiscard]] bool startUp();
    // One pass of the main loop: row feed, events, frame.
    void runPass();
    // The row feed's step on this game's clock, board and Npc (RowFeed::feed).
    void feedRows();
    void handleEvent(const sf::Event& event);
    void handleKeyPress(const sf::Event& event);
    void drawFrame();
    // Everything that depends on the window's size in pixels: the frame targets, the texts'
    // rasterisation. Called once the window has its size, again once the Hud exists, and again
    // whenever the window's size changes; the game's state is left as it is.
    void fitDrawingToWindow();

    Desktop& desktop;
    sf::RenderWindow window;
    Board* board = nullptr;
    Player* player = nullptr;
    Npc* npc = nullptr;
    sf::Clock rowFeedClock;
    sf::Clock frameClock;
    sf::Font font;
    Hud* hud = nullptr;
    // Made once the window has its size, and fitted to it again whenever that changes.
    FrameTargets* frameTargets = nullptr;

private:
    // The window at the largest size up to the game's own that fits whole, frame and all, in the
    // primary monitor's work area, placed in its middle, as the desktop plans it.
    void openWindow();
    void throwHeld(int column);
    void grabInto(int column);
    void drawBoard(float dt);
};
