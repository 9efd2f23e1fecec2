/*
 * Checks how the player answers keys and glides between the nine columns of the bottom band. A key
 * yields a grab, a throw or a move; a move only sets a new glide target, and the sprite travels
 * when updateGlide is given time. Steps count from the target of the glide in progress, not from
 * where the sprite is, and wrap at both ends. Tables cover a player at rest and a second key in
 * mid-glide, and the remaining tests follow longer runs of moves.
 */
#include "entities/Player.h"

#include "support/KeyPress.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

static_assert(!std::is_copy_constructible_v<Player>);

namespace {

float columnX(int column) {
    return static_cast<float>(column * 64);
}

// Stands the player still in a column, as if it had finished its last move there.
void standIn(Player& player, int column) {
    // A glide of zero duration lands at once, leaving position and target equal and no glide
    // running, which the checks after a grab or throw depend on.
    player.glideTo(columnX(column), 704.f, 0.f);
}

TEST(PlayerTest, StartsInColumnZeroOfTheBottomBandHoldingNothing) {
    Player player;
    EXPECT_EQ(player.glideTarget, sf::Vector2f(0.f, 704.f));
    EXPECT_EQ(player.sprite.getPosition(), sf::Vector2f(0.f, 704.f));
    EXPECT_FALSE(player.gliding);
    EXPECT_EQ(player.sprite.getScale(), sf::Vector2f(2.f, 2.f));
    EXPECT_EQ(player.heldColour, -1);
    EXPECT_EQ(player.heldCount, 0);
    EXPECT_EQ(player.score, 0);
}

// The held count matters only to Up, which throws when it is above zero and otherwise acts like a
// key without a meaning of its own.
struct KeyCase : NamedCase {
    sf::Keyboard::Key key;
    int heldCount;
    int column;
    PlayerAction action;
    int targetColumn; // meaningful only for a move
};

class KeyTableTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, AnswersAndMovesAsTheKeyTableSays) {
    const KeyCase& keyCase = GetParam();
    Player player;
    standIn(player, keyCase.column);
    player.heldCount = keyCase.heldCount;
    // Keeps colour and count in step with the player's starting state, where nothing held means
    // colour -1.
    player.heldColour = keyCase.heldCount > 0 ? 2 : -1;

    EXPECT_EQ(player.handleKey(keyPress(keyCase.key)), keyCase.action);

    // Answering Grab or Throw does not change what is held; handleKey only reports the action.
    EXPECT_EQ(player.heldCount, keyCase.heldCount);
    EXPECT_EQ(player.position, sf::Vector2f(columnX(keyCase.column), 704.f))
        << "handleKey never moves the sprite itself";
    if (keyCase.action == PlayerAction::Move) {
        EXPECT_EQ(player.glideTarget, sf::Vector2f(columnX(keyCase.targetColumn), 704.f));
        EXPECT_EQ(player.glideStart, player.position);
        // True even when the target is the column the player already stands in, as after Space:
        // the glide starts again over no distance.
        EXPECT_TRUE(player.gliding);
        EXPECT_FLOAT_EQ(player.glideDuration, 0.125f);
        EXPECT_FLOAT_EQ(player.glideElapsed, 0.f);
    } else {
        EXPECT_EQ(player.glideTarget, player.position);
        EXPECT_FALSE(player.gliding) << "a grab or a throw starts no glide";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    testing::Values(
        KeyCase{"UpWhileHoldingThrows", sf::Keyboard::Key::Up, 3, 4, PlayerAction::Throw, 4},
        KeyCase{"UpWithNothingHeldRestartsTheGlide", sf::Keyboard::Key::Up, 0, 4,
                PlayerAction::Move, 4},
        KeyCase{"UpWithANegativeCountRestartsTheGlide", sf::Keyboard::Key::Up, -1, 4,
                PlayerAction::Move, 4},
        KeyCase{"DownWithNothingHeldGrabs", sf::Keyboard::Key::Down, 0, 4, PlayerAction::Grab, 4},
        KeyCase{"DownWhileHoldingGrabs", sf::Keyboard::Key::Down, 3, 4, PlayerAction::Grab, 4},
        KeyCase{"RightStepsOneColumnRight", sf::Keyboard::Key::Right, 0, 4, PlayerAction::Move, 5},
        KeyCase{"LeftStepsOneColumnLeft", sf::Keyboard::Key::Left, 3, 4, PlayerAction::Move, 3},
        KeyCase{"RightFromTheLastColumnWrapsToTheFirst", sf::Keyboard::Key::Right, 0, 8,
                PlayerAction::Move, 0},
        KeyCase{"LeftFromTheFirstColumnWrapsToTheLast", sf::Keyboard::Key::Left, 0, 0,
                PlayerAction::Move, 8},
        KeyCase{"AnotherKeyRestartsTheGlide", sf::Keyboard::Key::Space, 3, 4, PlayerAction::Move,
                4}),
    CaseName());

TEST(PlayerTest, WrapAroundGlidesAcrossTheBoardInsteadOfJumping) {
    Player player;
    // Column 0 wraps to column 8, at 8 * 64 = 512. Half of the 0.125 seconds brings the sprite to
    // 256, in the middle of the board. Both times are powers of two, so the positions can be
    // compared exactly.
    ASSERT_EQ(player.handleKey(keyPress(sf::Keyboard::Key::Left)), PlayerAction::Move);
    player.updateGlide(0.0625f);
    EXPECT_EQ(player.sprite.getPosition(), sf::Vector2f(256.f, 704.f));
    player.updateGlide(0.0625f);
    EXPECT_EQ(player.sprite.getPosition(), sf::Vector2f(512.f, 704.f));

    // The first glide has landed by now, so this one starts at 512 and passes 256 on its way back
    // to 0.
    ASSERT_EQ(player.handleKey(keyPress(sf::Keyboard::Key::Right)), PlayerAction::Move);
    player.updateGlide(0.0625f);
    EXPECT_EQ(player.sprite.getPosition(), sf::Vector2f(256.f, 704.f));
}

// A second key arrives half-way through a move from column 4 to its neighbour.
struct MidGlideCase : NamedCase {
    sf::Keyboard::Key firstKey;
    sf::Keyboard::Key key;
    int heldCount;
    PlayerAction action;
    int targetColumn;
    bool glideRestarted;
};

class MidGlideTest : public testing::TestWithParam<MidGlideCase> {};

TEST_P(MidGlideTest, SecondKeyCountsFromTheFirstKeysTarget) {
    const MidGlideCase& midGlideCase = GetParam();
    Player player;
    standIn(player, 4);
    player.heldCount = midGlideCase.heldCount;
    ASSERT_EQ(player.handleKey(keyPress(midGlideCase.firstKey)), PlayerAction::Move);
    player.updateGlide(0.0625f);
    // Column 4 is at 256 and its neighbours at 192 and 320, so half-way lies at 224 or 288.
    const sf::Vector2f midWay(midGlideCase.firstKey == sf::Keyboard::Key::Left ? 224.f : 288.f,
                              704.f);
    ASSERT_EQ(player.position, midWay);

    EXPECT_EQ(player.handleKey(keyPress(midGlideCase.key)), midGlideCase.action);

    // After Right from column 4 the target is column 5, so Left leads back to 4; counted from the
    // sprite, still over column 4, it would lead to 3.
    EXPECT_EQ(player.glideTarget, sf::Vector2f(columnX(midGlideCase.targetColumn), 704.f));
    EXPECT_TRUE(player.gliding);
    EXPECT_EQ(player.position, midWay);
    if (midGlideCase.glideRestarted) {
        EXPECT_EQ(player.glideStart, midWay);
        EXPECT_FLOAT_EQ(player.glideElapsed, 0.f);
    } else {
        EXPECT_EQ(player.glideStart, sf::Vector2f(256.f, 704.f)) << "the first glide goes on";
        EXPECT_FLOAT_EQ(player.glideElapsed, 0.0625f);
    }

    // The glide in force lands on its target after its full duration, and not before.
    const float left = midGlideCase.glideRestarted ? 0.125f : 0.0625f;
    player.updateGlide(left - 0.01f);
    EXPECT_TRUE(player.gliding);
    player.updateGlide(0.01f);
    EXPECT_FALSE(player.gliding);
    EXPECT_EQ(player.position, player.glideTarget);
}

// Half-way right the sprite stands over the column it leaves, so only the target tells them apart.
INSTANTIATE_TEST_SUITE_P(
    SecondKeys, MidGlideTest,
    testing::Values(MidGlideCase{"SecondLeftEndsTwoColumnsLeft", sf::Keyboard::Key::Left,
                                 sf::Keyboard::Key::Left, 0, PlayerAction::Move, 2, true},
                    MidGlideCase{"SecondRightEndsTwoColumnsRight", sf::Keyboard::Key::Right,
                                 sf::Keyboard::Key::Right, 0, PlayerAction::Move, 6, true},
                    MidGlideCase{"LeftAfterRightGoesBackFromTheTarget", sf::Keyboard::Key::Right,
                                 sf::Keyboard::Key::Left, 0, PlayerAction::Move, 4, true},
                    MidGlideCase{"OtherKeyRestartsTowardsTheTarget", sf::Keyboard::Key::Right,
                                 sf::Keyboard::Key::Space, 0, PlayerAction::Move, 5, true},
                    MidGlideCase{"DownGrabsAndLeavesTheGlide", sf::Keyboard::Key::Right,
                                 sf::Keyboard::Key::Down, 0, PlayerAction::Grab, 5, false},
                    MidGlideCase{"UpWhileHoldingThrowsAndLeavesTheGlide", sf::Keyboard::Key::Left,
                                 sf::Keyboard::Key::Up, 2, PlayerAction::Throw, 3, false}),
    CaseName());

TEST(PlayerTest, TargetStaysOnTheBottomBandThroughAnyMoves) {
    Player player;
    // With nothing held, Up and A aim again at the current target and add no step, so only the
    // arrows to the sides count.
    const sf::Keyboard::Key keys[] = {sf::Keyboard::Key::Left,  sf::Keyboard::Key::Left,
                                      sf::Keyboard::Key::Right, sf::Keyboard::Key::Up,
                                      sf::Keyboard::Key::A,     sf::Keyboard::Key::Right,
                                      sf::Keyboard::Key::Right};
    for (int round = 0; round < 5; ++round) {
        for (const sf::Keyboard::Key key : keys) {
            static_cast<void>(player.handleKey(keyPress(key)));
            // Shorter than the 0.125 seconds of a glide, so each following key arrives while the
            // sprite is still on its way.
            player.updateGlide(0.05f);
            ASSERT_EQ(player.glideTarget.y, 704.f);
        }
    }
    // Two lefts and three rights per round: one column right per round, wrapping on the way.
    EXPECT_EQ(player.glideTarget.x, columnX(5));
}

TEST(PlayerTest, MovesSnapToTheRowLineOfTheTarget) {
    Player player;
    // 730 lies between two row lines: 11 * 64 = 704 and 12 * 64 = 768. The move must aim at 704,
    // the line of the row that holds it, and not carry the odd height along.
    player.glideTo(64.f, 730.f, 0.f);
    ASSERT_EQ(player.handleKey(keyPress(sf::Keyboard::Key::Right)), PlayerAction::Move);
    EXPECT_EQ(player.glideTarget, sf::Vector2f(128.f, 704.f));
}

} // namespace
