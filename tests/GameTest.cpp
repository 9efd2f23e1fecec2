#include "main/Game.h"
#include "compat/SfmlCompat.h"
#include "main/FrameTargets.h"
#include "main/Hud.h"
#include "platform/Desktop.h"

#include "support/BoardBuilder.h"
#include "support/KeyPress.h"
#include "support/TableCases.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Clock.hpp>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A started game in its real window, with the player standing in column 0 and the face, score
// and score text set to values that none of the key handling would choose.
class GameTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(desktop.problem, "");
        ASSERT_TRUE(game.startUp());
        game.player->glideTo(0.f, 704.f, 0.f);
        game.player->score = 345;
        game.npc->setFace(0);
        game.hud->scoreText.setString("stale");
    }

    // The drawn board, and the bubbles already in the player's hands.
    void setUpRound(const std::vector<std::string>& rows, int colour, int count) {
        fillGrid(*game.board, rows);
        game.player->heldColour = colour;
        game.player->heldCount = count;
    }

    void press(sf::Keyboard::Key key) { game.handleKeyPress(keyPress(key)); }

    Desktop desktop;
    Game game{desktop};
};

struct GrabCase : NamedCase {
    std::vector<std::string> board;
    int heldColour;
    int heldCount;
    int expectedColour;
    int expectedCount;
    std::vector<std::string> boardAfter;
};

class GameGrabTest : public GameTest, public testing::WithParamInterface<GrabCase> {};

TEST_P(GameGrabTest, DownGrabsFromThePlayersColumnByTheHeldColour) {
    const GrabCase& grabCase = GetParam();
    setUpRound(grabCase.board, grabCase.heldColour, grabCase.heldCount);

    press(sf::Keyboard::Key::Down);

    EXPECT_EQ(game.player->heldColour, grabCase.expectedColour);
    EXPECT_EQ(game.player->heldCount, grabCase.expectedCount);
    EXPECT_EQ(gridPicture(*game.board), gridPicture(grabCase.boardAfter));
    EXPECT_EQ(game.player->score, 345);
}

// Column 1 holds Green beside every bubble of column 0: a grab takes from one column only.
INSTANTIATE_TEST_SUITE_P(
    Grabs, GameGrabTest,
    testing::Values(GrabCase{"NothingHeldTakesTheLowestRunOfAnyColour",
                             {"RG", "BG", "BG"},
                             -1,
                             0,
                             BubbleColour::Blue,
                             2,
                             {"RG", ".G", ".G"}},
                    // Only a held count makes the colour a rule, not a colour left behind.
                    GrabCase{"ColourWithoutACountIsNoRule",
                             {"RG", "BG", "BG"},
                             BubbleColour::Red,
                             0,
                             BubbleColour::Blue,
                             2,
                             {"RG", ".G", ".G"}},
                    GrabCase{"HoldingBlueAddsOnlyBlue",
                             {"RG", "BG", "BG"},
                             BubbleColour::Blue,
                             1,
                             BubbleColour::Blue,
                             3,
                             {"RG", ".G", ".G"}},
                    GrabCase{"HoldingRedTakesNothingFromUnderBlue",
                             {"RG", "BG", "BG"},
                             BubbleColour::Red,
                             1,
                             BubbleColour::Red,
                             1,
                             {"RG", "BG", "BG"}},
                    GrabCase{"HoldingRedAddsTheRedRunOnly",
                             {"GG", "RG", "RG"},
                             BubbleColour::Red,
                             2,
                             BubbleColour::Red,
                             4,
                             {"GG", ".G", ".G"}},
                    GrabCase{"EmptyColumnGivesNothing", {".G"}, -1, 0, -1, 0, {".G"}}),
    CaseName());

TEST_F(GameTest, RightThenDownGrabsFromTheColumnBeingGlidedTo) {
    fillGrid(*game.board, {"RG", "RG"});
    press(sf::Keyboard::Key::Right);
    press(sf::Keyboard::Key::Down);
    EXPECT_TRUE(game.player->gliding);
    EXPECT_EQ(game.player->sprite.getPosition(), sf::Vector2f(0.f, 704.f));
    EXPECT_EQ(game.player->heldColour, BubbleColour::Green);
    EXPECT_EQ(game.player->heldCount, 2);
    EXPECT_EQ(gridPicture(*game.board), gridPicture({"R", "R"}));
}

// As when the window moves onto a monitor of another scale: the platform resizes it, and SFML
// reports the size, which the game draws at from then on as it would have from the start.
TEST_F(GameTest, AResizeDrawsTheSameGameAtTheNewSize) {
    game.player->glideTo(512.f, 704.f, 60.f);
    game.window.setSize({1152, 1152});
    // SFML hears of the new size a few passes later.
    const sf::Clock waited;
    while (game.hud->scoreShown.pixels == 1.f && waited.getElapsedTime().asSeconds() < 5) {
        game.runPass();
    }
    ASSERT_EQ(game.window.getSize(), sf::Vector2u(1152, 1152));
    EXPECT_FLOAT_EQ(game.frameTargets->pixelsPerScenePixel(), 1.5f);
    EXPECT_FLOAT_EQ(game.hud->scoreShown.pixels, 1.5f);
    EXPECT_EQ(game.hud->scoreText.getString().toAnsiString(), "stale");
    EXPECT_EQ(game.window.getView().getSize(), sf::Vector2f(768.f, 768.f));
    EXPECT_TRUE(game.player->gliding);
    EXPECT_EQ(game.player->glideTarget, sf::Vector2f(512.f, 704.f));
    EXPECT_EQ(game.player->score, 345);
}

struct ThrowCase : NamedCase {
    std::vector<std::string> board;
    int heldColour;
    int heldCount;
    int face;
    const char* scoreText;
    std::vector<std::string> boardAfter;
};

class GameThrowTest : public GameTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(GameThrowTest, PlacedThrowEmptiesTheHandsScoresAndSetsTheFace) {
    const ThrowCase& throwCase = GetParam();
    setUpRound(throwCase.board, throwCase.heldColour, throwCase.heldCount);

    press(sf::Keyboard::Key::Up);

    EXPECT_EQ(game.player->heldCount, 0);
    EXPECT_EQ(game.player->heldColour, -1);
    EXPECT_EQ(game.npc->faceIndex, throwCase.face);
    EXPECT_EQ(game.hud->scoreText.getString().toAnsiString(), throwCase.scoreText);
    EXPECT_EQ(gridPicture(*game.board), gridPicture(throwCase.boardAfter));
}

// The game starts each case at 345 points; face 0 stands for "not set by the throw".
INSTANTIATE_TEST_SUITE_P(Throws, GameThrowTest,
                         testing::Values(ThrowCase{"NoPointsLeaveTheFaceButRewriteTheText",
                                                   {"R"},
                                                   BubbleColour::Blue,
                                                   1,
                                                   0,
                                                   "Score: 345\nLevel: 0",
                                                   {"R", "B"}},
                                         ThrowCase{"EightPointsShowFaceThree",
                                                   {"B", "B", "B"},
                                                   BubbleColour::Blue,
                                                   1,
                                                   3,
                                                   "Score: 353\nLevel: 1",
                                                   {}},
                                         ThrowCase{"TenPointsShowFaceFour",
                                                   {"B", "B", "B"},
                                                   BubbleColour::Blue,
                                                   2,
                                                   4,
                                                   "Score: 355\nLevel: 1",
                                                   {}}),
                         CaseName());

struct RefusedCase : NamedCase {
    std::vector<std::string> board;
};

class GameRefusedThrowTest : public GameTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(GameRefusedThrowTest, RefusedThrowChangesNothing) {
    const RefusedCase& refusedCase = GetParam();
    setUpRound(refusedCase.board, BubbleColour::Blue, 2);
    const std::string boardBefore = gridPicture(*game.board);

    press(sf::Keyboard::Key::Up);

    EXPECT_EQ(game.player->heldColour, BubbleColour::Blue);
    EXPECT_EQ(game.player->heldCount, 2);
    EXPECT_EQ(game.player->score, 345);
    EXPECT_EQ(game.npc->faceIndex, 0);
    EXPECT_EQ(game.hud->scoreText.getString().toAnsiString(), "stale");
    EXPECT_EQ(gridPicture(*game.board), boardBefore);
}

INSTANTIATE_TEST_SUITE_P(Refusals, GameRefusedThrowTest,
                         testing::Values(RefusedCase{"EmptyColumn", {".R"}},
                                         RefusedCase{
                                             "NoRoomAboveRowEleven",
                                             {"B", "B", "R", "R", "G", "G", "Y", "Y", "R", "R"}}),
                         CaseName());

// The window drawn into so far, read back before it is shown.
sf::Image framePicture(sf::RenderWindow& window) {
    sf::Texture copy;
    static_cast<void>(SfmlCompat::resize(copy, window.getSize()));
    copy.update(window);
    return copy.copyToImage();
}

// The window takes another size, as when it moves to a monitor of another scale: fitted to it
// again, every frame is drawn for that size, the same however often it is fitted, and the game
// goes on as it stood.
TEST_F(GameTest, FittedToANewSizeDrawsForItAndKeepsTheGame) {
    setUpRound({"RGB", "Y"}, BubbleColour::Blue, 2);
    game.drawFrame();
    const sf::Color unscaled = SfmlCompat::pixel(framePicture(game.window), 700, 700);
    const std::string boardBefore = gridPicture(*game.board);

    game.window.setSize({960, 960});
    game.fitDrawingToWindow();
    ASSERT_EQ(game.window.getSize(), sf::Vector2u(960, 960));
    EXPECT_EQ(game.frameTargets->planned.drawing, FrameTargets::Drawing::Filtered);
    EXPECT_FLOAT_EQ(game.hud->scoreShown.pixels, 1.25f);
    game.drawFrame();
    const sf::Image once = framePicture(game.window);
    EXPECT_EQ(SfmlCompat::pixel(once, 875, 875), unscaled) << "the scene fills the window";
    game.fitDrawingToWindow();
    game.drawFrame();
    const sf::Image twice = framePicture(game.window);
    for (unsigned int y = 0; y < 960; y += 3) {
        for (unsigned int x = 0; x < 960; x += 3) {
            ASSERT_EQ(SfmlCompat::pixel(twice, x, y), SfmlCompat::pixel(once, x, y))
                << "at (" << x << ", " << y << ")";
        }
    }

    EXPECT_EQ(gridPicture(*game.board), boardBefore);
    EXPECT_EQ(game.player->heldColour, BubbleColour::Blue);
    EXPECT_EQ(game.player->heldCount, 2);
    EXPECT_EQ(game.player->score, 345);
    EXPECT_EQ(game.player->glideTarget, sf::Vector2f(0.f, 704.f));
    EXPECT_EQ(game.npc->faceIndex, 0);
    EXPECT_EQ(game.hud->scoreText.getString().toAnsiString(), "stale");
}

} // namespace
