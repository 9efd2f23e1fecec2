#include "support/BoardChecks.h"

#include <set>
#include <sstream>

std::string boardFaults(const Board& board) {
    std::ostringstream faults;
    std::set<const Bubble*> seen;
    int occupied = 0;
    for (int column = 0; column < Grid::Columns; ++column) {
        bool gapAbove = false;
        for (int row = 0; row < Grid::Rows; ++row) {
            const Bubble* bubble = board.grid[row][column];
            if (bubble == nullptr) {
                gapAbove = true;
                continue;
            }
            ++occupied;
            if (gapAbove) {
                faults << "bubble below a gap at row " << row << " column " << column << '\n';
            }
            if (!seen.insert(bubble).second) {
                faults << "the bubble at row " << row << " column " << column
                       << " also stands in another cell\n";
            }
            const sf::Vector2f cell(static_cast<float>(column * Grid::CellSize),
                                    static_cast<float>(row * Grid::CellSize));
            if (bubble->glideTarget != cell) {
                faults << "bubble at row " << row << " column " << column << " heads for ("
                       << bubble->glideTarget.x << ", " << bubble->glideTarget.y << ")\n";
            }
        }
    }
    if (board.bubbleCount() != occupied) {
        faults << "bubbleCount() is " << board.bubbleCount() << " with " << occupied
               << " cells occupied\n";
    }
    if (board.gameOver && occupied != 0) {
        faults << occupied << " bubbles on the board after game over\n";
    }
    return faults.str();
}
