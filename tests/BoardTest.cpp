/*
 * Checks how the board pushes rows, ends the game and moves bubbles, by comparing the grid before
 * and after each call. Every test gets a new Board that already hangs one row, and tests needing
 * another layout replace it with fillGrid, whose bubbles start at rest. Where it matters that a
 * bubble is the same one, addresses are compared; where only the layout counts, drawn letters are.
 */
#include "board/Board.h"

#include "support/BoardBuilder.h"
#include "support/BoardChecks.h"
#include "support/TableCases.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float cell = static_cast<float>(Grid::CellSize);

class BoardTest : public testing::Test {
protected:
    Board board;
};

// Uses the fixture's board untouched, since fillGrid would delete the bubbles the constructor
// made. Each starts one cell above the board, at y = -cell, and heads for y = 0.
TEST_F(BoardTest, ConstructionHangsNineBubblesGlidingIntoRowZero) {
    EXPECT_EQ(board.bubbleCount(), 9);
    EXPECT_FALSE(board.gameOver);
    for (int c = 0; c < Grid::Columns; ++c) {
        SCOPED_TRACE("column " + std::to_string(c));
        const Bubble* bubble = board.grid[0][c];
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->position, sf::Vector2f(static_cast<float>(c) * cell, -cell));
        EXPECT_EQ(bubble->glideTarget, sf::Vector2f(static_cast<float>(c) * cell, 0.f));
        EXPECT_TRUE(bubble->gliding);
        EXPECT_FLOAT_EQ(bubble->glideDuration, 0.25f);
    }
}

// Each row takes nine numbers from rand, column 0 first; the constructor's row comes first.
TEST_F(BoardTest, RowColoursComeFromRandInColumnOrder) {
    for (const unsigned seed : {1u, 7u, 20261218u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeding twice with the same value replays the sequence: the first pass records the
        // expected colours, the second lets the board draw them.
        std::srand(seed);
        std::vector<int> expected;
        for (int i = 0; i < 2 * Grid::Columns; ++i) {
            expected.push_back(BubbleColour::random());
        }
        std::srand(seed);
        // Built after reseeding, because the constructor itself draws numbers. The fixture's board
        // took its own before the seed was set.
        Board fresh;
        fresh.pushRow();
        std::vector<int> drawn;
        // After one push the constructor's row lies in row 1 and the newer row in row 0, so
        // reading row 1 first restores the order of drawing.
        for (const int row : {1, 0}) {
            for (const Bubble* bubble : fresh.grid[row]) {
                ASSERT_NE(bubble, nullptr);
                drawn.push_back(bubble->colour);
            }
        }
        EXPECT_EQ(drawn, expected);
    }
}

// The drawing may leave out rows and cells, as fillGrid treats them as empty; endsGame is true
// where it has a bubble in row 11.
struct PushCase : NamedCase {
    std::vector<std::string> before;
    bool endsGame;
};

// BoardTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test base.
class PushRowTest : public BoardTest, public testing::WithParamInterface<PushCase> {};

TEST_P(PushRowTest, ShiftsEveryBubbleDownOrEndsTheGame) {
    const PushCase& push = GetParam();
    fillGrid(board, push.before);
    SCOPED_TRACE("before the push:\n" + gridPicture(board));
    // Taken after fillGrid, which deletes the earlier bubbles, and before the push, so it holds
    // the addresses of the drawn ones.
    const GridSnapshot before = gridSnapshot(board);
    const int countBefore = board.bubbleCount();

    board.pushRow();

    if (push.endsGame) {
        EXPECT_TRUE(board.gameOver);
        EXPECT_EQ(board.bubbleCount(), 0) << gridPicture(board);
        // The game stays over: later pushes find the empty grid and leave it so.
        for (int i = 0; i < 2; ++i) {
            board.pushRow();
            EXPECT_TRUE(board.gameOver);
            EXPECT_EQ(board.bubbleCount(), 0) << gridPicture(board);
        }
        return;
    }
    EXPECT_FALSE(board.gameOver);
    EXPECT_EQ(board.bubbleCount(), countBefore + Grid::Columns);
    EXPECT_EQ(boardFaults(board), "") << gridPicture(board);
    for (int c = 0; c < Grid::Columns; ++c) {
        const Bubble* fresh = board.grid[0][c];
        ASSERT_NE(fresh, nullptr) << "column " << c;
        EXPECT_EQ(fresh->position, sf::Vector2f(static_cast<float>(c) * cell, -cell));
        EXPECT_TRUE(fresh->gliding);
        // Stops before the bottom row because r + 1 would leave the grid. Empty cells are compared
        // too, so a gap must also move down one row.
        for (int r = 0; r < Grid::BottomRow; ++r) {
            // The same bubble one row lower, not a new one in its place.
            EXPECT_EQ(board.grid[r + 1][c], before.cells[r][c]) << "row " << r << " column " << c;
        }
    }
}

// Rows count from 0: eleven strings reach row 10 and survive one push, twelve reach row 11 and do
// not. Columns 0 and 8 are tried separately, so that a check missing either end of the bottom row
// fails.
const PushCase pushCases[] = {
    {"EmptyBoardGetsOneBubblePerColumn", {}, false},
    {"RaggedColumns", {"RGBYRGBYR", "RG.Y..B..", "R..Y.....", "...Y"}, false},
    {"SomeColumnsEmpty", {"R.B...G..", "R.B", "..B"}, false},
    {"RowTenReachesRowEleven",
     {"RGBYRGBYR", "GGGGG", "BBBBB", "YYYYY", "RRRRR", "GGGGG", "BBBBB", "YYYYY", "RRRRR", "GGGGG",
      "BB"},
     false},
    {"ColumnZeroInRowElevenEndsTheGame",
     {"RGBYRGBYR", "R", "G", "B", "Y", "R", "G", "B", "Y", "R", "G", "B"},
     true},
    {"ColumnEightInRowElevenEndsTheGame",
     {"RGBYRGBYR", "........R", "........G", "........B", "........Y", "........R", "........G",
      "........B", "........Y", "........R", "........G", "........B"},
     true},
    {"FullBoardEndsTheGame",
     {"RGBYRGBYR", "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY", "RGBYRGBYR", "GBYRGBYRG", "BYRGBYRGB",
      "YRGBYRGBY", "RGBYRGBYR", "GBYRGBYRG", "BYRGBYRGB", "YRGBYRGBY"},
     true},
};

INSTANTIATE_TEST_SUITE_P(Boards, PushRowTest, testing::ValuesIn(pushCases), CaseName());

TEST_F(BoardTest, StackPushedIntoRowElevenEndsTheGameOnTheNextPush) {
    // Eleven letters fill column 0 from row 0 to row 10, so the first push moves the lowest to row
    // 11 and the second finds it there.
    fillGrid(board, {"R", "G", "B", "Y", "R", "G", "B", "Y", "R", "G", "B"});
    board.pushRow();
    ASSERT_FALSE(board.gameOver);
    ASSERT_NE(board.grid[Grid::BottomRow][0], nullptr) << gridPicture(board);
    board.pushRow();
    EXPECT_TRUE(board.gameOver);
    EXPECT_EQ(board.bubbleCount(), 0);
}

TEST_F(BoardTest, MoveFromAnEmptyCellChangesNothing) {
    fillGrid(board, {"RGB", "RG"});
    const std::string before = gridPicture(board);
    // Arguments are source row and column, then target row and column. Cell (1, 2) lies just past
    // the two letters of row 1; row 5 is wholly empty.
    board.moveBubble(1, 2, 2, 2);
    board.moveBubble(5, 5, 4, 5);
    EXPECT_EQ(gridPicture(board), before);
    EXPECT_EQ(boardFaults(board), "");
}

TEST_F(BoardTest, MoveDuringAGlideStartsAFreshGlideFromWhereTheBubbleIsDrawn) {
    fillGrid(board, {"Y"});
    Bubble* bubble = board.grid[0][0];
    board.moveBubble(0, 0, 1, 0);
    // Runs 0.1 of the 0.25 seconds, leaving the bubble drawn strictly between rows 0 and 1.
    bubble->updateGlide(0.1f);
    const sf::Vector2f drawn = bubble->position;
    ASSERT_GT(drawn.y, 0.f);
    ASSERT_LT(drawn.y, cell);

    // The source is row 1 although the bubble is still drawn above it, since the grid changes at
    // once and only the drawing lags.
    board.moveBubble(1, 0, 2, 0);

    EXPECT_EQ(board.grid[2][0], bubble);
    EXPECT_EQ(board.grid[1][0], nullptr);
    // Starting from row 1's cell instead would make the bubble jump on screen.
    EXPECT_EQ(bubble->glideStart, drawn);
    EXPECT_EQ(bubble->glideTarget, sf::Vector2f(0.f, 2 * cell));
    EXPECT_FLOAT_EQ(bubble->glideDuration, 0.25f);
    EXPECT_FLOAT_EQ(bubble->glideElapsed, 0.f);
    EXPECT_TRUE(bubble->gliding);
    bubble->updateGlide(0.25f);
    EXPECT_EQ(bubble->position, sf::Vector2f(0.f, 2 * cell));
}

} // namespace
