#pragma once

#include "board/GroupWalk.h"
#include "entities/Bubble.h"
#include "layout/Layout.h"

#include <SFML/Audio/Sound.hpp>
#include <SFML/Audio/SoundBuffer.hpp>
#include <cstdint>
#include <optional>
#include <vector>

struct GrabResult {
    int colour;
    int count;
};

struct ThrowResult {
    bool placed;
    int points;
};

// The 12 by 9 playfield. It owns every bubble in its grid and destroys the ones that leave it.
class Board {
public:
    Board();
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // Pushes a row in from the top, or ends the game when the bottom row is occupied.
    void pushRow();
    void moveBubble(int fromRow, int fromColumn, int toRow, int toColumn);
    [[nodiscard]] int bubbleCount() const;

    // Takes the run of one colour at the lower end of a column; colourRule -1 takes any colour.
    [[nodiscard]] GrabResult grab(int column, int colourRule);
    // Places bubbles under the column's lowest bubble, then bursts and settles.
    [[nodiscard]] ThrowResult throwBubbles(int column, int colour, int count);

    // Bursts the group walked from a cell when it has at least three entries.
    int matchAt(int row, int column);
    [[nodiscard]] WalkResult collectGroup(int row, int column, WalkStep entered) const;
    // Lets bubbles rise into the gaps above them, pass after pass, bursting as they arrive.
    int settle();

    BubbleGrid grid;
    // Made once the first row is in, so that row arrives silently; never made without an audio
    // device, where it could not play.
    std::optional<sf::Sound> rowSound;
    bool gameOver;

private:
    void clearGrid();
};

// The row sound's buffer is shared by the whole program and loaded by the first board. Made at
// first use, after the game has opened the audio device, so it is destroyed before the device.
sf::SoundBuffer& rowSoundBuffer();

// Adds points without passing the largest 32-bit score.
[[nodiscard]] int addPoints(int total, std::int64_t points);
