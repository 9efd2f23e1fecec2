#include "support/ReferenceWalk.h"

std::vector<const Bubble*> listWalk(const Board& board, int row, int column, WalkStep entered,
                                    int depth) {
    std::vector<const Bubble*> list;
    if (depth > Grid::Rows * Grid::Columns || board.grid[row][column] == nullptr) {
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
