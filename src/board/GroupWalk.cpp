#include "board/GroupWalk.h"

namespace {
constexpr int cellIndex(int row, int column) {
    return row * Grid::Columns + column;
}
} // namespace

GroupWalk::GroupWalk(const BubbleGrid& grid, int colour) : grid(grid), colour(colour) {
    for (auto& count : entries) {
        count = -1;
    }
}

std::int64_t GroupWalk::count(Cell from, WalkStep entered) {
    const Mode mode = entered == WalkStep::Left    ? LeftWalk
                      : entered == WalkStep::Right ? RightWalk
                                                   : FreeWalk;
    return countFrom(from.row, from.column, mode);
}

std::int64_t GroupWalk::countFrom(int row, int column, Mode mode) {
    std::int64_t& memo = entries[cellIndex(row, column) * Modes + mode];
    if (memo >= 0) {
        return memo;
    }
    reached[cellIndex(row, column)] = true;
    std::int64_t total = 1;
    if (matches(row - 1, column)) {
        total += countFrom(row - 1, column, FreeWalk);
    }
    if (mode != RightWalk && matches(row, column - 1)) {
        total += countFrom(row, column - 1, LeftWalk);
    }
    if (mode != LeftWalk && matches(row, column + 1)) {
        total += countFrom(row, column + 1, RightWalk);
    }
    memo = total;
    return total;
}

std::vector<Cell> GroupWalk::reachedCells() const {
    std::vector<Cell> cells;
    for (int row = 0; row < Grid::Rows; ++row) {
        for (int column = 0; column < Grid::Columns; ++column) {
            if (reached[cellIndex(row, column)]) {
                cells.push_back({row, column});
            }
        }
    }
    return cells;
}

bool GroupWalk::matches(int row, int column) const {
    if (row < 0 || column < 0 || column >= Grid::Columns) {
        return false;
    }
    const Bubble* bubble = grid[row][column];
    return bubble != nullptr && bubble->colour == colour;
}
