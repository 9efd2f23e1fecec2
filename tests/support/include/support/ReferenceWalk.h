#pragma once

#include "board/Board.h"

#include <vector>

// The plain group walk: one entry for every path, no record of visits, with the recursion
// guard. Its list grows about ninefold with every full row of one colour, so it serves only as
// a reference for small boards and as the yardstick of the match benchmark.
[[nodiscard]] std::vector<const Bubble*> listWalk(const Board& board, int row, int column,
                                                  WalkStep entered, int depth);
