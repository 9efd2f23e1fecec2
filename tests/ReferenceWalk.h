#pragma once

#include "board/Board.h"

#include <vector>

// The plain group walk: one entry for every path, no record of visits, with the recursion
// guard. Its list grows about ninefold with every full row of one colour, so it serves only as
// a reference for small boards and as the yardstick of the match benchmark.
inline std::vector<const Bubble*> listWalk(const Board& board, int row, int column,
                                           WalkStep entered, int depth) {
    std::vector<const Bubble*> list;
    if (depth > 108 || board.grid[row][column] == nullptr) {
        return list;
    }
    const Bubble* here = board.grid[row][column];
    list.push_back(here);
    const auto sameColour = [&](int r, int c) {
        return board.grid[r][c] != nullptr && board.grid[r][c]->colour == here->colour;
    };
    const auto append = [&](const std::vector<const Bubble*>& more) {
        list.insert(list.end(), more.begin(), more.end());
    };
    if (row > 0 && sameColour(row - 1, column)) {
        append(listWalk(board, row - 1, column, WalkStep::Up, depth + 1));
    }
    if (entered != WalkStep::Right && column > 0 && sameColour(row, column - 1)) {
        append(listWalk(board, row, column - 1, WalkStep::Left, depth + 1));
    }
    if (entered != WalkStep::Left && column < Grid::LastColumn && sameColour(row, column + 1)) {
        append(listWalk(board, row, column + 1, WalkStep::Right, depth + 1));
    }
    return list;
}
