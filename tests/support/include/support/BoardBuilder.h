#pragma once

#include "board/Board.h"

#include <random>
#include <string>
#include <vector>

// Boards drawn as rows of letters, top row first: R, G, B and Y for the four colours, '.' for an
// empty cell. Rows and cells left out are empty.

// The colour's letter, '?' for a value that is none of the four colours.
[[nodiscard]] char colourLetter(int colour);

// Replaces everything on the board with the drawn bubbles, each resting in its cell.
void fillGrid(Board& board, const std::vector<std::string>& rows);

// Rows completely filled with Green.
[[nodiscard]] std::vector<std::string> fullRows(int count);

// Ragged columns, each an unbroken run from row 0 of shortest to tallest bubbles, drawn from the
// given letters.
[[nodiscard]] std::vector<std::string> randomBoard(std::mt19937& random, int shortest, int tallest,
                                                   const std::string& letters = "RGBY");

// Which bubble stood in each cell, to tell after a move which bubbles stayed, moved or are new.
struct GridSnapshot {
    const Bubble* cells[Grid::Rows][Grid::Columns];
};
[[nodiscard]] GridSnapshot gridSnapshot(const Board& board);

// The whole grid, twelve lines of nine letters, for comparisons and failure messages.
[[nodiscard]] std::string gridPicture(const Board& board);
// The same picture for a drawn board, so a short drawing compares with a whole grid.
[[nodiscard]] std::string gridPicture(const std::vector<std::string>& rows);
