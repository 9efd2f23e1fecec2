/*
 * Checks how groups of one colour are found and burst, and how bubbles that rise into the gaps
 * start further bursts. A group has two measures: the entries, counted along every path of the
 * walk, and the distinct cells reached. Entries decide whether it bursts and what it scores, cells
 * decide which bubbles go. Small boards drawn as text pin exact numbers, and seeded random boards
 * are compared with listWalk, which lists one bubble per entry. A burst empties cells of the
 * board, so the group is read before matchAt is called.
 */
#include "board/Board.h"
#include "support/BoardBuilder.h"
#include "support/BoardChecks.h"
#include "support/ReferenceWalk.h"
#include "support/TableCases.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int largestPoints = std::numeric_limits<int>::max();

// GoogleTest builds a new fixture for each test, so the board starts fresh and nothing carries
// over between table rows.
class MatchTest : public testing::Test {
protected:
    Board board;
};

// The start cell is given by row and column, with row 0 at the top. Entries need 64 bits, since a
// full board has far more paths than an int can hold.
struct WalkCase : NamedCase {
    std::vector<std::string> rows;
    int row;
    int column;
    std::int64_t entries;
    int cellsReached;
};

// MatchTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WalkTest : public MatchTest, public testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, CountsEveryPathAndBurstsEachCellOnce) {
    const WalkCase& walk = GetParam();
    fillGrid(board, walk.rows);
    SCOPED_TRACE("walk from row " + std::to_string(walk.row) + " column " +
                 std::to_string(walk.column) + " on\n" + gridPicture(board));

    const WalkResult group = board.collectGroup(walk.row, walk.column, WalkStep::None);
    EXPECT_EQ(group.entryCount, walk.entries);
    EXPECT_EQ(static_cast<int>(group.cells.size()), walk.cellsReached);

    const int countBefore = board.bubbleCount();
    // The threshold is on entries, not cells. A two by two block holds four bubbles, but from its
    // upper left cell the walk has only 2 entries, so nothing bursts.
    const bool bursts = walk.entries >= 3;
    const std::int64_t points = 2 * walk.entries;
    // Two points per entry, held at the largest int. The full board's 317733228540 entries would
    // give 635466457080 points and so must score 2147483647.
    const int expectedPoints = !bursts                  ? 0
                               : points > largestPoints ? largestPoints
                                                        : static_cast<int>(points);
    EXPECT_EQ(board.matchAt(walk.row, walk.column), expectedPoints);
    EXPECT_EQ(board.bubbleCount(), countBefore - (bursts ? walk.cellsReached : 0))
        << gridPicture(board);
    if (bursts) {
        for (const Cell& cell : group.cells) {
            EXPECT_EQ(board.grid[cell.row][cell.column], nullptr)
                << "row " << cell.row << " column " << cell.column << " survived the burst";
        }
    }
}

// The walk goes up, left and right but not down, and does not turn straight back. From the lower
// left of a two by two block it counts the start, up and then right (2), and right, up and then
// left (3): 6 entries over 4 cells. Across full rows of nine, each of the 9 cells in the start row
// adds itself and a walk of the rows above, so the counts run 9, 9 + 9 * 9 = 90, 9 + 9 * 90 = 819,
// and on to the full board.
const WalkCase walkCases[] = {
    {"EmptyCell", {"RRR", "RRR"}, 2, 0, 0, 0},
    {"VerticalRunFromBelow", {"RB", "RB", "RB"}, 2, 1, 3, 3},
    {"VerticalRunFromTheTop", {"RB", "RB", "RB"}, 0, 1, 1, 1},
    {"HorizontalRunFromTheLeft", {"RGGGR"}, 0, 1, 3, 3},
    {"HorizontalRunFromTheMiddle", {"RGGGR"}, 0, 2, 3, 3},
    {"HorizontalRunFromTheRight", {"RGGGR"}, 0, 3, 3, 3},
    {"TwoByTwoFromLowerLeft", {"YYR", "YYR"}, 1, 0, 6, 4},
    {"TwoByTwoFromLowerRight", {"YYR", "YYR"}, 1, 1, 6, 4},
    {"TwoByTwoFromUpperLeft", {"YYR", "YYR"}, 0, 0, 2, 2},
    {"TwoByTwoFromUpperRight", {"YYR", "YYR"}, 0, 1, 2, 2},
    {"ThirdBelowTheRightOneIsNotReached", {"BB", ".B"}, 0, 0, 2, 2},
    {"StopsAtOtherColours", {"RBR", "BBB", "RBR"}, 2, 1, 5, 5},
    {"TwoByThree", {"GGGR", "GGGR"}, 1, 0, 12, 6},
    {"ThreeByThree", {"BBBR", "BBBR", "BBBR"}, 2, 0, 39, 9},
    {"TwoFullRows", fullRows(2), 1, 0, 90, 18},
    {"ThreeFullRows", fullRows(3), 2, 0, 819, 27},
    {"FourFullRows", fullRows(4), 3, 0, 7380, 36},
    {"FullBoard", fullRows(Grid::Rows), Grid::BottomRow, 0, 317733228540, 108},
};

INSTANTIATE_TEST_SUITE_P(Groups, WalkTest, testing::ValuesIn(walkCases), CaseName());

// Cells read back from the glide targets, as a burst finds them.
std::set<Cell> cellsOf(const std::vector<const Bubble*>& list) {
    // The list names a bubble once per path that reaches it; the set folds these repeats into one
    // cell each.
    std::set<Cell> cells;
    for (const Bubble* bubble : list) {
        // Relies on a settled bubble's target being its cell's corner: an x of 3 * CellSize gives
        // column 3.
        const int column = static_cast<int>(bubble->glideTarget.x) / Grid::CellSize;
        const int row = static_cast<int>(bubble->glideTarget.y) / Grid::CellSize;
        cells.insert({row, column});
    }
    return cells;
}

TEST_F(MatchTest, WalkAgreesWithTheListBuildingWalkOnRandomBoards) {
    // A fixed seed makes a failing board come back on the next run.
    std::mt19937 random(11);
    // Ragged columns of few colours, so that groups grow large and branch.
    for (int round = 0; round < 12; ++round) {
        fillGrid(board, randomBoard(random, 0, 5, round % 2 == 0 ? "RG" : "RGB"));
        SCOPED_TRACE("board\n" + gridPicture(board));
        for (int r = 0; r < Grid::Rows; ++r) {
            for (int c = 0; c < Grid::Columns; ++c) {
                if (board.grid[r][c] == nullptr) {
                    continue;
                }
                SCOPED_TRACE("from row " + std::to_string(r) + " column " + std::to_string(c));
                const std::vector<const Bubble*> list = listWalk(board, r, c, WalkStep::None, 0);
                const WalkResult group = board.collectGroup(r, c, WalkStep::None);
                // The list's length includes repeats, so it is compared with the entry count, and
                // its distinct cells with the cells reached.
                EXPECT_EQ(group.entryCount, static_cast<std::int64_t>(list.size()));
                EXPECT_EQ(std::set<Cell>(group.cells.begin(), group.cells.end()), cellsOf(list));
            }
        }
    }
}

TEST_F(MatchTest, BurstAgreesWithTheListBuildingWalkOnRandomBoards) {
    std::mt19937 random(12);
    for (int round = 0; round < 20; ++round) {
        fillGrid(board, randomBoard(random, 0, 5, "RG"));
        // The start may be an empty cell or belong to a group too small to burst; matchAt must
        // then return 0 and remove nothing.
        const int row = std::uniform_int_distribution<int>(0, 4)(random);
        const int column = std::uniform_int_distribution<int>(0, Grid::LastColumn)(random);
        SCOPED_TRACE("burst from row " + std::to_string(row) + " column " + std::to_string(column) +
                     " on\n" + gridPicture(board));
        const std::vector<const Bubble*> list = listWalk(board, row, column, WalkStep::None, 0);
        const bool bursts = list.size() >= 3;
        // Worked out before matchAt, because the list points at bubbles that the burst takes off
        // the board.
        const std::set<Cell> burstCells = bursts ? cellsOf(list) : std::set<Cell>();
        const int countBefore = board.bubbleCount();

        EXPECT_EQ(board.matchAt(row, column), bursts ? 2 * static_cast<int>(list.size()) : 0);

        EXPECT_EQ(board.bubbleCount(), countBefore - static_cast<int>(burstCells.size()));
        for (const Cell& cell : burstCells) {
            EXPECT_EQ(board.grid[cell.row][cell.column], nullptr);
        }
    }
}

TEST_F(MatchTest, ThrowStartsAChainOfTwoBursts) {
    fillGrid(board, {"GGGGGGGGG", "..YBRR", "...B", "...R", "...R"});

    // The Blue lands at row 2 of column 2 and reaches the two Blues of column 3: 3 entries, 6
    // points. The upper Red of column 3 then rises to row 1 beside two more Reds for another 6,
    // and the lower Red closes up under the Green. The top row stays, as no Green was thrown or
    // rose.
    const ThrowResult result = board.throwBubbles(2, BubbleColour::Blue, 1);

    EXPECT_TRUE(result.placed);
    EXPECT_EQ(result.points, 12);
    EXPECT_EQ(gridPicture(board), gridPicture({"GGGGGGGGG", "..YR"}));
    EXPECT_EQ(boardFaults(board), "");
}

// The Red throw bursts four and leaves two Greens below gaps. Column 3's rises first and finds
// nothing; column 2's then joins it and the two Greens of row 0: four entries, not three.
TEST_F(MatchTest, SettleTakesEachRowFromTheRightmostColumn) {
    fillGrid(board, {"GGRRR", "..GG"});

    const ThrowResult result = board.throwBubbles(4, BubbleColour::Red, 1);

    EXPECT_TRUE(result.placed);
    // Taken from the left instead, column 2's Green would burst with the two of row 0 for 6
    // points, and column 3's would be left behind.
    EXPECT_EQ(result.points, 8 + 8);
    EXPECT_EQ(board.bubbleCount(), 0) << gridPicture(board);
}

TEST_F(MatchTest, SettleOnABoardWithoutGapsMovesNothingAndEarnsNothing) {
    // Groups already standing stay: only a rise makes the board look for a burst.
    const std::vector<std::string> rows = {"RRRGGBBYY", "RRRG.BBY", "YBR..BB"};
    fillGrid(board, rows);
    const GridSnapshot before = gridSnapshot(board);

    EXPECT_EQ(board.settle(), 0);

    EXPECT_EQ(gridPicture(board), gridPicture(rows));
    for (int r = 0; r < Grid::Rows; ++r) {
        for (int c = 0; c < Grid::Columns; ++c) {
            // Compares the bubbles themselves, so two of one colour changing places would show
            // here though not in the picture.
            EXPECT_EQ(board.grid[r][c], before.cells[r][c]);
            if (board.grid[r][c] != nullptr) {
                EXPECT_FALSE(board.grid[r][c]->gliding) << "row " << r << " column " << c;
            }
        }
    }
}

TEST_F(MatchTest, EveryThrowLeavesTheColumnsHangingFromTheTop) {
    std::mt19937 random(13);
    for (int game = 0; game < 6; ++game) {
        fillGrid(board, randomBoard(random, 0, 8));
        for (int turn = 0; turn < 15; ++turn) {
            const int column = std::uniform_int_distribution<int>(0, Grid::LastColumn)(random);
            const int colour = std::uniform_int_distribution<int>(0, 3)(random);
            const int count = std::uniform_int_distribution<int>(1, 3)(random);
            const std::string before = gridPicture(board);
            const int countBefore = board.bubbleCount();

            const ThrowResult result = board.throwBubbles(column, colour, count);

            SCOPED_TRACE("throw of " + std::to_string(count) + " " + colourLetter(colour) +
                         " into column " + std::to_string(column) + " on\n" + before + "left\n" +
                         gridPicture(board));
            const std::string after = gridPicture(board);
            // A throw is placed whole or not at all: when refused, it leaves no bubble behind and
            // earns nothing.
            if (!result.placed) {
                EXPECT_EQ(after, before);
                EXPECT_EQ(result.points, 0);
            }
            // Points come with bursts alone, and every burst earns points.
            const int burst = countBefore + (result.placed ? count : 0) - board.bubbleCount();
            EXPECT_EQ(result.points > 0, burst > 0)
                << result.points << " points, " << burst << " bubbles burst";
            EXPECT_EQ(boardFaults(board), "");
            // The throw's own settling went on until nothing could rise any more.
            EXPECT_EQ(board.settle(), 0);
            EXPECT_EQ(gridPicture(board), after);
        }
    }
}

} // namespace
