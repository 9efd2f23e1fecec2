#pragma once

#include "entities/Bubble.h"
#include "layout/Layout.h"

#include <cstdint>
#include <vector>

// A cell of the grid.
struct Cell {
    int row;
    int column;

    friend bool operator==(Cell a, Cell b) { return a.row == b.row && a.column == b.column; }
    friend bool operator!=(Cell a, Cell b) { return !(a == b); }
    friend bool operator<(Cell a, Cell b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    }
};

// How the group walk entered a cell: from below, from the right (a step left) or from the left.
enum class WalkStep { None, Up, Left, Right };

// The group that a walk from one cell reaches. The walk keeps no record of visited cells, so a
// bubble reached along several paths counts once per path: entryCount counts paths, cells lists
// each reached cell once, top row first.
struct WalkResult {
    std::int64_t entryCount;
    std::vector<Cell> cells;
};

using BubbleGrid = Bubble * [Grid::Rows][Grid::Columns];

// Counts and marks the walk over the grid's bubbles of one colour. Each (cell, way of entering)
// state is counted once and remembered, so the work grows with the cells, not with the paths.
class GroupWalk {
public:
    GroupWalk(const BubbleGrid& grid, int colour);

    // The entries of the walk from a cell of the walk's colour, entered by the given step. After
    // an upward step (or at the start) the walk may turn either way along the row; after a
    // sideways step it may not turn straight back.
    [[nodiscard]] std::int64_t count(Cell from, WalkStep entered);
    // Every cell that the counts so far have reached.
    [[nodiscard]] std::vector<Cell> reachedCells() const;

private:
    static constexpr int CellCount = Grid::Rows * Grid::Columns;
    static constexpr int StepCount = static_cast<int>(WalkStep::Right) + 1;

    [[nodiscard]] bool matches(int row, int column) const;

    const BubbleGrid& grid;
    int colour;
    std::int64_t entries[CellCount * StepCount];
    bool reached[CellCount] = {};
};
