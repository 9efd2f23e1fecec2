#include "board/Board.h"

#include "assets/AssetFile.h"
#include "entities/SoundOutput.h"
#include "layout/AssetPaths.h"

#include <limits>

namespace {
constexpr float GlideSeconds = 0.25f;
constexpr float RowSoundVolume = 5.f;
constexpr int BurstThreshold = 3;
constexpr int PointsPerEntry = 2;
constexpr float CellSizeF = static_cast<float>(Grid::CellSize);
} // namespace

sf::SoundBuffer& rowSoundBuffer() {
    static sf::SoundBuffer buffer;
    return buffer;
}

int addPoints(int total, std::int64_t points) {
    const std::int64_t sum = static_cast<std::int64_t>(total) + points;
    const std::int64_t largest = std::numeric_limits<int>::max();
    return static_cast<int>(sum > largest ? largest : sum);
}

Board::Board() : grid(), rowSound(), gameOver(false) {
    // The first row is pushed before the row sound has a buffer, so it arrives silently.
    pushRow();
    static bool rowSoundLoaded = false;
    if (!rowSoundLoaded) {
        // A missing row sound is silent by design: nothing to report.
        static_cast<void>(AssetFile::loadSound(rowSoundBuffer(), AssetPaths::RowSound));
        rowSoundLoaded = true;
    }
    if (SoundOutput::available()) {
        rowSound.emplace(rowSoundBuffer());
        rowSound->setVolume(RowSoundVolume);
    }
}

Board::~Board() {
    clearGrid();
}

void Board::clearGrid() {
    for (auto& row : grid) {
        for (Bubble*& cell : row) {
            delete cell;
            cell = nullptr;
        }
    }
}

void Board::pushRow() {
    bool bottomOccupied = false;
    for (const Bubble* cell : grid[Grid::BottomRow]) {
        bottomOccupied = bottomOccupied || cell != nullptr;
    }
    // After game over this empties a grid that is already empty, on every push.
    if (gameOver || bottomOccupied) {
        gameOver = true;
        clearGrid();
        return;
    }
    // The lowest row moves first, so every destination is already free.
    for (int row = Grid::BottomRow - 1; row >= 0; --row) {
        for (int column = 0; column < Grid::Columns; ++column) {
            moveBubble(row, column, row + 1, column);
        }
    }
    for (int column = 0; column < Grid::Columns; ++column) {
        const float x = static_cast<float>(column) * CellSizeF;
        Bubble* bubble = new Bubble(x, -CellSizeF, BubbleColour::random());
        grid[0][column] = bubble;
        bubble->glideTo(x, 0.f, GlideSeconds);
    }
    if (rowSound.has_value()) {
        SoundOutput::play(*rowSound);
    }
}

void Board::moveBubble(int fromRow, int fromColumn, int toRow, int toColumn) {
    Bubble* bubble = grid[fromRow][fromColumn];
    if (bubble == nullptr) {
        return;
    }
    grid[toRow][toColumn] = bubble;
    grid[fromRow][fromColumn] = nullptr;
    bubble->glideTo(static_cast<float>(toColumn) * CellSizeF, static_cast<float>(toRow) * CellSizeF,
                    GlideSeconds);
}

int Board::bubbleCount() const {
    int count = 0;
    for (const auto& row : grid) {
        for (const Bubble* cell : row) {
            count += cell != nullptr ? 1 : 0;
        }
    }
    return count;
}

GrabResult Board::grab(int column, int colourRule) {
    if (column < 0 || column > Grid::LastColumn) {
        return {colourRule, 0};
    }
    int rule = colourRule;
    int count = 0;
    for (int row = Grid::BottomRow; row >= 0; --row) {
        Bubble*& cell = grid[row][column];
        if (cell == nullptr) {
            continue;
        }
        if (rule == BubbleColour::None) {
            rule = cell->colour;
        } else if (cell->colour != rule) {
            break;
        }
        delete cell;
        cell = nullptr;
        ++count;
    }
    return {rule, count};
}

ThrowResult Board::throwBubbles(int column, int colour, int count) {
    if (column < 0 || column > Grid::LastColumn) {
        return {false, 0};
    }
    // An empty column counts as free from row 11 only, so it never takes a throw.
    int firstFreeRow = Grid::BottomRow;
    for (int row = Grid::BottomRow; row >= 0; --row) {
        if (grid[row][column] != nullptr) {
            firstFreeRow = row + 1;
            break;
        }
    }
    if (firstFreeRow + count >= Grid::Rows) {
        return {false, 0};
    }
    const float x = static_cast<float>(column) * CellSizeF;
    for (int i = 0; i < count; ++i) {
        const int row = firstFreeRow + i;
        const float y = static_cast<float>(row) * CellSizeF;
        Bubble* bubble = new Bubble(x, y, colour);
        grid[row][column] = bubble;
        // A glide to where the bubble already stands: it stays put but glides for that time.
        bubble->glideTo(x, y, GlideSeconds);
    }
    int points = matchAt(firstFreeRow + count - 1, column);
    points = addPoints(points, settle());
    return {true, points};
}

WalkResult Board::collectGroup(int row, int column, WalkStep entered) const {
    if (row < 0 || row > Grid::BottomRow || column < 0 || column > Grid::LastColumn ||
        grid[row][column] == nullptr) {
        return {0, {}};
    }
    GroupWalk walk(grid, grid[row][column]->colour);
    const std::int64_t entries = walk.count({row, column}, entered);
    return {entries, walk.reachedCells()};
}

int Board::matchAt(int row, int column) {
    const WalkResult group = collectGroup(row, column, WalkStep::None);
    if (group.entryCount < BurstThreshold) {
        return 0;
    }
    // Every entry would restart the one burst voice from its beginning: once sounds the same.
    playBurstSound();
    std::vector<Bubble*> burst;
    burst.reserve(group.cells.size());
    for (const Cell& reached : group.cells) {
        Bubble*& cell = grid[reached.row][reached.column];
        burst.push_back(cell);
        cell = nullptr;
    }
    for (Bubble* bubble : burst) {
        delete bubble;
    }
    return addPoints(0, group.entryCount * PointsPerEntry);
}

int Board::settle() {
    int points = 0;
    bool moved = true;
    while (moved) {
        moved = false;
        // Bottom row first: a bubble that rises is met again in the row it rose into.
        for (int row = Grid::BottomRow; row >= 1; --row) {
            for (int column = Grid::LastColumn; column >= 0; --column) {
                if (grid[row][column] != nullptr && grid[row - 1][column] == nullptr) {
                    moveBubble(row, column, row - 1, column);
                    moved = true;
                    points = addPoints(points, matchAt(row - 1, column));
                }
            }
        }
    }
    return points;
}
