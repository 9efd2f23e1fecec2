/*
 * Counts the paths through one colour's group by recursion and marks the cells they reach. No step
 * goes down or straight back, so the recursion ends. Counts and marks stay in the object, which
 * therefore serves one unchanged grid.
 */
#include "board/GroupWalk.h"

namespace {
constexpr int cellIndex(int row, int column) {
    return row * Grid::Columns + column;
}
} // namespace

GroupWalk::GroupWalk(const BubbleGrid& grid, int colour) : grid(grid), colour(colour) {
    for (auto& count : entries) {
        // A finished count is at least 1, so -1 marks a state not yet counted.
        count = -1;
    }
}

std::int64_t GroupWalk::count(Cell from, WalkStep entered) {
    const int row = from.row;
    const int column = from.column;
    std::int64_t& memo = entries[cellIndex(row, column) * StepCount + static_cast<int>(entered)];
    if (memo >= 0) {
        return memo;
    }
    reached[cellIndex(row, column)] = true;
    // The entry itself is 1. In a full 2 by 2 block started lower left, going up adds 2 and right
    // adds 3: 6 entries for 4 cells.
    std::int64_t total = 1;
    if (matches(row - 1, column)) {
        total += count({row - 1, column}, WalkStep::Up);
    }
    if (entered != WalkStep::Right && matches(row, column - 1)) {
        total += count({row, column - 1}, WalkStep::Left);
    }
    if (entered != WalkStep::Left && matches(row, column + 1)) {
        total += count({row, column + 1}, WalkStep::Right);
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
    // The bottom needs no check: count asks only about its own row and the one above.
    if (row < 0 || column < 0 || column >= Grid::Columns) {
        return false;
    }
    const Bubble* bubble = grid[row][column];
    return bubble != nullptr && bubble->colour == colour;
}
