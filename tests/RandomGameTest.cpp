// A long seeded game of random moves, driven through the game shell's own key handling, with the
// board's rules checked after every step. Replay a failure with QUORVANE_RANDOM_GAME_SEED=<seed>.

#include "main/Game.h"
#include "platform/Desktop.h"
#include "support/AssetFolder.h"
#include "support/BoardBuilder.h"
#include "support/BoardChecks.h"
#include "support/KeyPress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr long minimumSteps = 100000;
// A throw lands from row 1 at the highest and must stay clear of the bottom row.
constexpr int mostBubblesAThrowPlaces = Grid::Rows - 2;

// Long enough to run into dozens of game overs and many chains, short enough for the sanitized
// build. QUORVANE_RANDOM_GAME_STEPS may ask for a longer game, never a shorter one.
long stepCount() {
    const char* text = std::getenv("QUORVANE_RANDOM_GAME_STEPS");
    const long asked = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return asked > minimumSteps ? asked : minimumSteps;
}

std::uint32_t chooseSeed() {
    const char* text = std::getenv("QUORVANE_RANDOM_GAME_SEED");
    if (text != nullptr && *text != '\0') {
        return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    }
    return std::random_device{}();
}

::testing::AssertionResult handsAreConsistent(const Player& player) {
    if ((player.heldColour == BubbleColour::None) != (player.heldCount == 0)) {
        return ::testing::AssertionFailure()
               << "held colour " << player.heldColour << " with held count " << player.heldCount;
    }
    return ::testing::AssertionSuccess();
}

// The game reads its files relative to the working directory: a folder of tiny stand-ins keeps
// the thousands of bubble loads fast.
class RandomGameTest : public ::testing::Test {
protected:
    void SetUp() override { AssetFolder::writeStandIns(); }

    AssetFolder folder;
};

TEST_F(RandomGameTest, RulesHoldThroughAHundredThousandRandomSteps) {
    const std::uint32_t seed = chooseSeed();
    SCOPED_TRACE("replay with QUORVANE_RANDOM_GAME_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    Desktop desktop;
    ASSERT_EQ(desktop.problem, "");
    Game game(desktop);
    ASSERT_TRUE(game.startUp()) << "the game needs its font";
    // The board's colours come from the C library's generator: seed it too, then start a board
    // of our own so the whole game replays.
    std::srand(seed);
    delete game.board;
    game.board = new Board();

    const sf::Keyboard::Key keys[] = {sf::Keyboard::Key::Left,  sf::Keyboard::Key::Right,
                                      sf::Keyboard::Key::Left,  sf::Keyboard::Key::Right,
                                      sf::Keyboard::Key::Down,  sf::Keyboard::Key::Down,
                                      sf::Keyboard::Key::Up,    sf::Keyboard::Key::Up,
                                      sf::Keyboard::Key::Space, sf::Keyboard::Key::Escape};
    // A row or a key press on most steps, and about one frame in seventy: a real frame costs
    // as much as hundreds of moves.
    std::uniform_int_distribution<int> pickStep(0, 70);
    std::uniform_int_distribution<int> pickKey(0, sizeof keys / sizeof keys[0] - 1);
    std::uniform_int_distribution<int> pickStepsAfterGameOver(0, 40);
    // Each game gets its own pace of rows, from a crowded board to a calm one with long chains.
    std::uniform_int_distribution<int> pickPushChance(1, 10);
    int pushChance = pickPushChance(random);

    const long steps = stepCount();
    int gamesEnded = 0;
    int scoringThrows = 0;
    int stepsLeftAfterGameOver = -1;
    for (long step = 0; step < steps; ++step) {
        const int scoreBefore = game.player->score;
        const int kind = pickStep(random);
        if (kind < pushChance) {
            game.board->pushRow();
        } else if (kind < 70) {
            game.handleKeyPress(keyPress(keys[pickKey(random)]));
        } else {
            // The game's own frame advances every glide by the time since the last one, so
            // moves land on bubbles and on a player in mid-glide.
            game.drawFrame();
        }

        ASSERT_EQ(boardFaults(*game.board), "") << "after step " << step << ":\n"
                                                << gridPicture(*game.board);
        ASSERT_TRUE(handsAreConsistent(*game.player)) << "after step " << step;
        ASSERT_GE(game.player->score, scoreBefore) << "after step " << step;
        scoringThrows += game.player->score > scoreBefore ? 1 : 0;

        // After game over the moves go on for a while, as they do in the loop, and the board must
        // stay empty; then a new game starts on a new board, and the player and score carry on.
        if (game.board->gameOver && stepsLeftAfterGameOver < 0) {
            ++gamesEnded;
            stepsLeftAfterGameOver = pickStepsAfterGameOver(random);
        }
        if (stepsLeftAfterGameOver == 0) {
            delete game.board;
            game.board = new Board();
            pushChance = pickPushChance(random);
            // Hands that hold more than any column can take never throw again, and the rest of
            // the run would score nothing: such a player hands over to a fresh one, score kept.
            if (game.player->heldCount > mostBubblesAThrowPlaces) {
                const int score = game.player->score;
                delete game.player;
                game.player = new Player();
                game.player->score = score;
            }
        }
        if (stepsLeftAfterGameOver >= 0) {
            --stepsLeftAfterGameOver;
        }
    }
    // A driver that never fills a board or never scores would prove nothing.
    EXPECT_GT(gamesEnded, 10);
    EXPECT_GT(scoringThrows, 100);
}
} // namespace
