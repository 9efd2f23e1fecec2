#include "support/BoardBuilder.h"

char colourLetter(int colour) {
    return BubbleColour::isColour(colour) ? BubbleColour::looks[colour].letter : '?';
}

namespace {
int colourOfLetter(char letter) {
    for (int colour = 0; colour < BubbleColour::Count; ++colour) {
        if (BubbleColour::looks[colour].letter == letter) {
            return colour;
        }
    }
    return BubbleColour::None;
}

float pixelOf(int cell) {
    return static_cast<float>(cell * Grid::CellSize);
}
} // namespace

void fillGrid(Board& board, const std::vector<std::string>& rows) {
    // A row due after game over empties the grid: the board's own way to clear it.
    const bool wasOver = board.gameOver;
    board.gameOver = true;
    board.pushRow();
    board.gameOver = wasOver;
    for (int row = 0; row < Grid::Rows && row < static_cast<int>(rows.size()); ++row) {
        const std::string& line = rows[static_cast<std::size_t>(row)];
        for (int column = 0; column < Grid::Columns && column < static_cast<int>(line.size());
             ++column) {
            const int colour = colourOfLetter(line[static_cast<std::size_t>(column)]);
            if (colour != BubbleColour::None) {
                board.grid[row][column] = new Bubble(pixelOf(column), pixelOf(row), colour);
            }
        }
    }
}

std::vector<std::string> fullRows(int count) {
    return std::vector<std::string>(static_cast<std::size_t>(count),
                                    std::string(Grid::Columns, 'G'));
}

std::vector<std::string> randomBoard(std::mt19937& random, int shortest, int tallest,
                                     const std::string& letters) {
    std::vector<std::string> rows(static_cast<std::size_t>(tallest),
                                  std::string(Grid::Columns, '.'));
    const int lastLetter = static_cast<int>(letters.size()) - 1;
    for (std::size_t column = 0; column < Grid::Columns; ++column) {
        const int height = std::uniform_int_distribution<int>(shortest, tallest)(random);
        for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row) {
            const int letter = std::uniform_int_distribution<int>(0, lastLetter)(random);
            rows[row][column] = letters[static_cast<std::size_t>(letter)];
        }
    }
    return rows;
}

GridSnapshot gridSnapshot(const Board& board) {
    GridSnapshot snapshot{};
    for (int row = 0; row < Grid::Rows; ++row) {
        for (int column = 0; column < Grid::Columns; ++column) {
            snapshot.cells[row][column] = board.grid[row][column];
        }
    }
    return snapshot;
}

std::string gridPicture(const Board& board) {
    std::string picture;
    for (const auto& row : board.grid) {
        for (const Bubble* cell : row) {
            picture += cell != nullptr ? colourLetter(cell->colour) : '.';
        }
        picture += '\n';
    }
    return picture;
}

std::string gridPicture(const std::vector<std::string>& rows) {
    std::string picture;
    for (std::size_t row = 0; row < Grid::Rows; ++row) {
        std::string line = row < rows.size() ? rows[row] : "";
        line.resize(Grid::Columns, '.');
        picture += line + '\n';
    }
    return picture;
}
