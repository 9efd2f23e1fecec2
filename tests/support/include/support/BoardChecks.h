#pragma once

#include "board/Board.h"

#include <string>

// What breaks the rules that hold between any two steps of the game: a bubble below a gap in its
// column, one bubble in two cells, a bubble whose glide target is not its own cell, a bubble count
// that disagrees with the cells, bubbles left after game over. Empty when the board is whole.
[[nodiscard]] std::string boardFaults(const Board& board);
