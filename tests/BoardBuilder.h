#pragma once

#include "board/Board.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

// Boards drawn as rows of letters, top row first: R, G, B and Y for the four colours, '.' for an
// empty cell. Rows and cells left out are empty.

inline char colourLetter(int colour) {
    constexpr const char* letters = "RGBY";
    return colour >= 0 && colour < BubbleColour::Count ? letters[colour] : '?';
}

// Replaces everything on the board with the drawn bubbles, each resting in its cell.
inline void fillGrid(Board& board, const std::vector<std::string>& rows) {
    for (auto& row : board.grid) {
        for (Bubble*& cell : row) {
            delete cell;
            cell = nullptr;
        }
    }
    const std::string letters = "RGBY";
    for (int row = 0; row < Grid::Rows && row < static_cast<int>(rows.size()); ++row) {
        for (int column = 0; column < Grid::Columns && column < static_cast<int>(rows[row].size());
             ++column) {
            const std::size_t colour = letters.find(rows[row][column]);
            if (colour != std::string::npos) {
                board.grid[row][column] =
                    new Bubble(static_cast<float>(column * Grid::CellSize),
                               static_cast<float>(row * Grid::CellSize), static_cast<int>(colour));
            }
        }
    }
}

// Which bubble stood in each cell, to tell after a move which bubbles stayed, moved or are new.
using GridSnapshot = std::array<std::array<Bubble*, Grid::Columns>, Grid::Rows>;

inline GridSnapshot gridSnapshot(const Board& board) {
    GridSnapshot snapshot{};
    for (int r = 0; r < Grid::Rows; ++r) {
        for (int c = 0; c < Grid::Columns; ++c) {
            snapshot[r][c] = board.grid[r][c];
        }
    }
    return snapshot;
}

// The whole grid, twelve lines of nine letters, for comparisons and failure messages.
inline std::string gridPicture(const Board& board) {
    std::string picture;
    for (const auto& row : board.grid) {
        for (const Bubble* cell : row) {
            picture += cell != nullptr ? colourLetter(cell->colour) : '.';
        }
        picture += '\n';
    }
    return picture;
}

// The same picture for a drawn board, so a short drawing compares with a whole grid.
inline std::string gridPicture(const std::vector<std::string>& rows) {
    std::string picture;
    for (int row = 0; row < Grid::Rows; ++row) {
        std::string line = row < static_cast<int>(rows.size()) ? rows[row] : "";
        line.resize(Grid::Columns, '.');
        picture += line + '\n';
    }
    return picture;
}

// What breaks the board's standing order: a bubble below a gap in its column, or a bubble whose
// glide target is not its own cell. Empty when the board hangs as it should.
inline std::string layoutFaults(const Board& board) {
    std::ostringstream faults;
    for (int column = 0; column < Grid::Columns; ++column) {
        bool gapAbove = false;
        for (int row = 0; row < Grid::Rows; ++row) {
            const Bubble* bubble = board.grid[row][column];
            if (bubble == nullptr) {
                gapAbove = true;
                continue;
            }
            if (gapAbove) {
                faults << "bubble below a gap at row " << row << " column " << column << '\n';
            }
            const sf::Vector2f cell(static_cast<float>(column * Grid::CellSize),
                                    static_cast<float>(row * Grid::CellSize));
            if (bubble->glideTarget != cell) {
                faults << "bubble at row " << row << " column " << column << " heads for ("
                       << bubble->glideTarget.x << ", " << bubble->glideTarget.y << ")\n";
            }
        }
    }
    return faults.str();
}
