/*
 * Exercises grabbing and throwing on a bare board, without a game or window around it. A case
 * draws the grid, makes its calls and compares both the returned result and the grid's picture
 * with what is expected. A grab takes the run of one colour at the lower end of a column; a throw
 * places bubbles under the lowest one, or refuses and leaves the grid alone, and a run that
 * reaches three bursts. Fixed tables cover the edges, and a seeded random test repeats the
 * bursting rule on many boards.
 */
#include "board/Board.h"
#include "support/BoardBuilder.h"
#include "support/BoardChecks.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr float cell = static_cast<float>(Grid::CellSize);

class GrabThrowTest : public testing::Test {
protected:
    Board board;
};

struct GrabStep {
    int column;
    // With -1 the lowest bubble's colour decides; otherwise only a run of the given colour is
    // taken.
    int colourRule;
    // When nothing is taken the count is 0 and the colour is the rule handed back, so Yellow on an
    // empty column gives {3, 0}. Without a rule, an empty column gives {-1, 0}.
    GrabResult expected;
    std::vector<std::string> after;
};

// The steps run one after another on the same board, each starting from what the step before it
// left.
struct GrabCase : NamedCase {
    std::vector<std::string> before;
    std::vector<GrabStep> steps;
};

class GrabTest : public GrabThrowTest, public testing::WithParamInterface<GrabCase> {};

TEST_P(GrabTest, TakesTheRunAtTheLowerEndOfTheColumn) {
    fillGrid(board, GetParam().before);
    for (const GrabStep& step : GetParam().steps) {
        // Built before the grab, so a failure shows the board that the grab worked on rather than
        // its result.
        SCOPED_TRACE("grab(" + std::to_string(step.column) + ", " +
                     std::to_string(step.colourRule) + ") on\n" + gridPicture(board));
        const GrabResult result = board.grab(step.column, step.colourRule);
        EXPECT_EQ(result.colour, step.expected.colour);
        EXPECT_EQ(result.count, step.expected.count);
        EXPECT_EQ(gridPicture(board), gridPicture(step.after));
    }
}

// These drawings have to stay above the case table: objects at namespace scope in one file are
// initialised in the order they are defined, and the table copies them.
const std::vector<std::string> redsOverBlues = {".GR", ".BR", "..B", "..B"};
const std::vector<std::string> redsLeft = {".GR", ".BR"};
const std::vector<std::string> rowOfColours = {"RGBYRGBYR", "GGG"};

// In the first case column 2 holds Red, Red, Blue, Blue. The free grab takes two Blues, the Blue
// rule then finds Red lowest and takes none, and the Red rule takes the two Reds. Columns outside
// the grid, such as -1, 9 and 100, answer like empty ones.
const GrabCase grabCases[] = {
    {"RedRedBlueBlueInThreeGrabs",
     redsOverBlues,
     {{2, -1, {2, 2}, redsLeft}, {2, 2, {2, 0}, redsLeft}, {2, 0, {0, 2}, {".G", ".B"}}}},
    {"RuleThatDoesNotMatchTakesNothing",
     rowOfColours,
     {{1, BubbleColour::Blue, {2, 0}, rowOfColours}, {1, BubbleColour::Red, {0, 0}, rowOfColours}}},
    {"EmptyColumn", {"RGB"}, {{5, -1, {-1, 0}, {"RGB"}}}},
    {"EmptyColumnWithRule", {"R"}, {{1, BubbleColour::Yellow, {3, 0}, {"R"}}}},
    {"StopsAtTheFirstOtherColour",
     {"B", "R", "B", "B"},
     {{0, -1, {2, 2}, {"B", "R"}}, {0, BubbleColour::Blue, {2, 0}, {"B", "R"}}}},
    {"WholeColumnOfOneColour", {"YR", "YR", "Y"}, {{0, -1, {3, 3}, {".R", ".R"}}}},
    {"RunReachingRowEleven",
     {"G", "G", "G", "G", "G", "G", "G", "G", "G", "G", "B", "B"},
     {{0, -1, {2, 2}, {"G", "G", "G", "G", "G", "G", "G", "G", "G", "G"}}}},
    {"ColumnsOutsideTheGrid",
     rowOfColours,
     {{9, -1, {-1, 0}, rowOfColours},
      {9, BubbleColour::Green, {1, 0}, rowOfColours},
      {-1, -1, {-1, 0}, rowOfColours},
      {-1, BubbleColour::Yellow, {3, 0}, rowOfColours},
      {100, BubbleColour::Red, {0, 0}, rowOfColours}}},
};

INSTANTIATE_TEST_SUITE_P(Columns, GrabTest, testing::ValuesIn(grabCases), CaseName());

struct ThrowCase : NamedCase {
    std::vector<std::string> before;
    int column;
    int colour;
    int count;
    ThrowResult expected;
    std::vector<std::string> after;
};

class ThrowTest : public GrabThrowTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, PlacesUnderTheLowestBubbleOrRefuses) {
    const ThrowCase& toss = GetParam();
    fillGrid(board, toss.before);
    SCOPED_TRACE("before the throw:\n" + gridPicture(board));
    // Taken before the throw, since the position check below needs to know which cells were empty
    // then.
    const GridSnapshot before = gridSnapshot(board);

    const ThrowResult result = board.throwBubbles(toss.column, toss.colour, toss.count);

    EXPECT_EQ(result.placed, toss.expected.placed);
    EXPECT_EQ(result.points, toss.expected.points);
    EXPECT_EQ(gridPicture(board), gridPicture(toss.after));
    EXPECT_EQ(boardFaults(board), "");
    // New bubbles appear in their cells; they do not slide in.
    for (int r = 0; r < Grid::Rows; ++r) {
        for (int c = 0; c < Grid::Columns; ++c) {
            // Only cells that were empty before and are filled now count as new; after a full
            // burst there may be none. The column gives x and the row gives y.
            const Bubble* bubble = board.grid[r][c];
            if (bubble != nullptr && before.cells[r][c] == nullptr) {
                EXPECT_EQ(bubble->position,
                          sf::Vector2f(static_cast<float>(c) * cell, static_cast<float>(r) * cell))
                    << "new bubble at row " << r << " column " << c;
            }
        }
    }
}

// Column 0 alternates Red and Green from row 0, so nothing thrown under it bursts.
std::vector<std::string> stackDownTo(int lowestRow) {
    std::vector<std::string> rows;
    // The bound is inclusive: 9 gives ten rows with the lowest bubble in row 9.
    for (int r = 0; r <= lowestRow; ++r) {
        rows.push_back(r % 2 == 0 ? "RY" : "GY");
    }
    return rows;
}

// Takes the rows by value, so the caller's drawing keeps its length.
std::vector<std::string> withRow(std::vector<std::string> rows, const std::string& row) {
    rows.push_back(row);
    return rows;
}

// Row 10 is the lowest a throw may fill: under row 9 one bubble fits, while two would reach row 11
// and are both refused. In the last case a Blue lands in row 4 under Blues in rows 2 and 3, and
// the three burst for 3 * 2 = 6 points.
const ThrowCase throwCases[] = {
    {"LowestInRowNineTakesOne",
     stackDownTo(9),
     0,
     BubbleColour::Blue,
     1,
     {true, 0},
     withRow(stackDownTo(9), "B")},
    {"LowestInRowNineRefusesTwo",
     stackDownTo(9),
     0,
     BubbleColour::Blue,
     2,
     {false, 0},
     stackDownTo(9)},
    {"LowestInRowTenRefusesOne",
     stackDownTo(10),
     0,
     BubbleColour::Blue,
     1,
     {false, 0},
     stackDownTo(10)},
    {"LowestInRowElevenRefusesOne",
     stackDownTo(11),
     0,
     BubbleColour::Blue,
     1,
     {false, 0},
     stackDownTo(11)},
    {"EmptyColumnRefusesOne", {"RY"}, 2, BubbleColour::Red, 1, {false, 0}, {"RY"}},
    {"EmptyColumnRefusesThree", {"RY"}, 5, BubbleColour::Red, 3, {false, 0}, {"RY"}},
    {"TwoThatMatchNothingStandInTheirCells",
     {"RGB", "RG"},
     1,
     BubbleColour::Yellow,
     2,
     {true, 0},
     {"RGB", "RG", ".Y", ".Y"}},
    {"ThreeOfOneColourBurstThemselves",
     {"RGB", "RG"},
     2,
     BubbleColour::Red,
     3,
     {true, 6},
     {"RGB", "RG"}},
    {"OneBlueUnderTwoBluesBurstsThree",
     {"RGGR", "RYYR", "R.BR", "..B"},
     2,
     BubbleColour::Blue,
     1,
     {true, 6},
     {"RGGR", "RYYR", "R..R"}},
};

INSTANTIATE_TEST_SUITE_P(Columns, ThrowTest, testing::ValuesIn(throwCases), CaseName());

TEST_F(GrabThrowTest, ThreeOrMoreOfOneColourAlwaysBurstAtLeastThemselves) {
    // A fixed seed repeats the engine's numbers on each run, though the distributions may map them
    // differently from one standard library to another.
    std::mt19937 random(4);
    for (int round = 0; round < 30; ++round) {
        fillGrid(board, randomBoard(random, 1, 7));
        const int column = std::uniform_int_distribution<int>(0, Grid::LastColumn)(random);
        const int colour = std::uniform_int_distribution<int>(0, 3)(random);
        const int count = std::uniform_int_distribution<int>(3, 4)(random);
        SCOPED_TRACE("throw of " + std::to_string(count) + " " + colourLetter(colour) +
                     " into column " + std::to_string(column) + " on\n" + gridPicture(board));

        const ThrowResult result = board.throwBubbles(column, colour, count);

        // This needs a bubble in the chosen column and room beneath it: four thrown bubbles end in
        // row 10 at the latest, so the lowest one may stand no deeper than row 6.
        EXPECT_TRUE(result.placed);
        // A lower bound, because bubbles already on the board can burst along with the thrown
        // ones: three thrown give at least 6 points, four at least 8.
        EXPECT_GE(result.points, 2 * count);
        EXPECT_EQ(boardFaults(board), "") << gridPicture(board);
    }
}

} // namespace
