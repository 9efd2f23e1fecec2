#include "entities/DrawableEntity.h"

#include "entities/Bubble.h"
#include "entities/Npc.h"
#include "entities/Player.h"
#include "layout/AssetPaths.h"
#include "layout/BubbleColours.h"
#include "layout/NpcFace.h"

#include "compat/SfmlCompat.h"
#include "layout/Messages.h"
#include "support/AssetFolder.h"
#include "support/StderrLines.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// Every sprite points at its own entity's texture, so no entity may be copied or moved.
static_assert(!std::is_copy_constructible_v<DrawableEntity>);
static_assert(!std::is_copy_assignable_v<DrawableEntity>);
static_assert(!std::is_move_constructible_v<DrawableEntity>);
static_assert(!std::is_move_assignable_v<DrawableEntity>);

namespace {

// One step of a glide script: a glideTo, or one frame of updateGlide.
struct GlideStep {
    bool isGlideTo;
    float x;
    float y;
    float seconds; // the duration of a glideTo, the dt of a frame
};

GlideStep glideTo(float x, float y, float duration) {
    return {true, x, y, duration};
}
GlideStep frame(float dt) {
    return {false, 0.f, 0.f, dt};
}

struct GlideState {
    sf::Vector2f position;
    sf::Vector2f glideStart;
    sf::Vector2f glideTarget;
    float glideDuration;
    float glideElapsed;
    bool gliding;
};

struct GlideCase : NamedCase {
    sf::Vector2f start;
    std::vector<GlideStep> steps;
    GlideState expected;
};

// NaN durations are stored as they come, so two NaNs count as the same duration here.
bool sameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

void expectState(const DrawableEntity& entity, const GlideState& expected) {
    EXPECT_EQ(entity.position, expected.position);
    EXPECT_EQ(entity.sprite.getPosition(), expected.position) << "the sprite follows position";
    EXPECT_EQ(entity.glideStart, expected.glideStart);
    EXPECT_EQ(entity.glideTarget, expected.glideTarget);
    EXPECT_PRED2(sameFloat, entity.glideDuration, expected.glideDuration);
    EXPECT_FLOAT_EQ(entity.glideElapsed, expected.glideElapsed);
    EXPECT_EQ(entity.gliding, expected.gliding);
}

class GlideTest : public testing::TestWithParam<GlideCase> {};

TEST_P(GlideTest, EndsInTheExpectedState) {
    const GlideCase& glideCase = GetParam();
    DrawableEntity entity("", glideCase.start.x, glideCase.start.y);
    for (const GlideStep& step : glideCase.steps) {
        if (step.isGlideTo) {
            entity.glideTo(step.x, step.y, step.seconds);
        } else {
            entity.updateGlide(step.seconds);
        }
    }
    expectState(entity, glideCase.expected);
}

const float notANumber = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Glides, GlideTest,
    testing::Values(
        GlideCase{"FreshEntityRestsWhereItWasPlaced",
                  {192.f, 704.f},
                  {},
                  {{192.f, 704.f}, {0.f, 0.f}, {192.f, 704.f}, 0.f, 0.f, false}},
        GlideCase{"ZeroDurationJumps",
                  {64.f, 128.f},
                  {glideTo(320.f, 640.f, 0.f)},
                  {{320.f, 640.f}, {64.f, 128.f}, {320.f, 640.f}, 0.f, 0.f, false}},
        GlideCase{"NegativeDurationJumpsAndIsStored",
                  {64.f, 128.f},
                  {glideTo(320.f, 640.f, -1.f)},
                  {{320.f, 640.f}, {64.f, 128.f}, {320.f, 640.f}, -1.f, 0.f, false}},
        GlideCase{"NotANumberDurationJumps",
                  {64.f, 128.f},
                  {glideTo(320.f, 640.f, notANumber)},
                  {{320.f, 640.f}, {64.f, 128.f}, {320.f, 640.f}, notANumber, 0.f, false}},
        GlideCase{"PositiveDurationMovesNothingUntilTheNextFrame",
                  {0.f, 0.f},
                  {glideTo(256.f, 128.f, 0.25f)},
                  {{0.f, 0.f}, {0.f, 0.f}, {256.f, 128.f}, 0.25f, 0.f, true}},
        GlideCase{"JumpInMidGlideCancelsTheGlide",
                  {0.f, 0.f},
                  {glideTo(256.f, 0.f, 0.25f), frame(0.125f), glideTo(64.f, 64.f, 0.f)},
                  {{64.f, 64.f}, {128.f, 0.f}, {64.f, 64.f}, 0.f, 0.f, false}},
        // Neither from the old start (0, 0) nor from the old target (256, 0).
        GlideCase{"RetargetedGlideStartsFromThePointReached",
                  {0.f, 0.f},
                  {glideTo(256.f, 0.f, 0.25f), frame(0.125f), glideTo(128.f, 256.f, 0.5f)},
                  {{128.f, 0.f}, {128.f, 0.f}, {128.f, 256.f}, 0.5f, 0.f, true}},
        GlideCase{
            "RetargetedGlideRunsItsFullDurationFromThere",
            {0.f, 0.f},
            {glideTo(256.f, 0.f, 0.25f), frame(0.125f), glideTo(128.f, 256.f, 0.5f), frame(0.25f)},
            {{128.f, 128.f}, {128.f, 0.f}, {128.f, 256.f}, 0.5f, 0.25f, true}},
        GlideCase{"GlideToTheSpotItStandsOnStaysStillButGliding",
                  {64.f, 64.f},
                  {glideTo(64.f, 64.f, 0.5f), frame(0.25f)},
                  {{64.f, 64.f}, {64.f, 64.f}, {64.f, 64.f}, 0.5f, 0.25f, true}},
        GlideCase{"OneLongFrameEndsExactlyOnTheTarget",
                  {64.f, 704.f},
                  {glideTo(512.f, 0.f, 0.25f), frame(0.3f)},
                  {{512.f, 0.f}, {64.f, 704.f}, {512.f, 0.f}, 0.25f, 0.3f, false}},
        GlideCase{"RestingEntityIgnoresFrames",
                  {64.f, 64.f},
                  {frame(0.5f), frame(2.f)},
                  {{64.f, 64.f}, {0.f, 0.f}, {64.f, 64.f}, 0.f, 0.f, false}},
        GlideCase{"FinishedGlideKeepsItsElapsedTime",
                  {0.f, 0.f},
                  {glideTo(64.f, 0.f, 0.125f), frame(0.2f), frame(1.f)},
                  {{64.f, 0.f}, {0.f, 0.f}, {64.f, 0.f}, 0.125f, 0.2f, false}}),
    CaseName());

TEST(GlideFramesTest, QuarterSecondGlideByFramesOfOneSixteenth) {
    DrawableEntity entity("", 0.f, 0.f);
    entity.glideTo(256.f, 128.f, 0.25f);
    for (int frameNumber = 1; frameNumber <= 4; ++frameNumber) {
        entity.updateGlide(0.0625f);
        SCOPED_TRACE("after frame " + std::to_string(frameNumber));
        EXPECT_EQ(entity.position, sf::Vector2f(64.f * static_cast<float>(frameNumber),
                                                32.f * static_cast<float>(frameNumber)));
        EXPECT_EQ(entity.sprite.getPosition(), entity.position);
        EXPECT_EQ(entity.gliding, frameNumber < 4);
    }
    entity.updateGlide(0.0625f);
    EXPECT_EQ(entity.position, sf::Vector2f(256.f, 128.f));
    EXPECT_FLOAT_EQ(entity.glideElapsed, 0.25f);
}

class EntityImageTest : public testing::Test {
protected:
    AssetFolder folder;
};

TEST_F(EntityImageTest, LoadedImageIsShownWholeAndUnsmoothed) {
    AssetFolder::writeImage("Assets/Thing.png", 24, 40);
    testing::internal::CaptureStderr();
    DrawableEntity entity("Assets/Thing.png", 10.f, 20.f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(entity.texture.getSize(), sf::Vector2u(24, 40));
    EXPECT_FALSE(entity.texture.isSmooth());
    EXPECT_EQ(SfmlCompat::textureOf(entity.sprite), &entity.texture);
    EXPECT_EQ(entity.sprite.getTextureRect(), sf::IntRect({0, 0}, {24, 40}));
}

const std::string missingImage = "Assets/Missing.png";

TEST_F(EntityImageTest, MissingImageWritesOneLinePerEntity) {
    const std::string message = Messages::TextureFailure.about(missingImage);
    testing::internal::CaptureStderr();
    DrawableEntity first(missingImage, 0.f, 0.f);
    const std::string afterFirst = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    DrawableEntity second(missingImage, 0.f, 0.f);
    const std::string afterSecond = testing::internal::GetCapturedStderr();

    for (const std::string& captured : {afterFirst, afterSecond}) {
        EXPECT_EQ(gameLines(captured), std::vector<std::string>{message}) << captured;
    }
    EXPECT_EQ(first.texture.getSize(), sf::Vector2u(0, 0));
    EXPECT_FALSE(first.texture.isSmooth());
}

TEST_F(EntityImageTest, EntityWithoutItsImageStillGlides) {
    testing::internal::CaptureStderr();
    DrawableEntity entity(missingImage, 0.f, 0.f);
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLine(captured, Messages::TextureFailure.about(missingImage)), 1) << captured;
    entity.glideTo(128.f, 64.f, 0.25f);
    entity.updateGlide(0.125f);
    EXPECT_EQ(entity.sprite.getPosition(), sf::Vector2f(64.f, 32.f));
}

TEST(EntityWithoutPathTest, EmptyPathReadsNothingAndSaysNothing) {
    testing::internal::CaptureStderr();
    DrawableEntity entity("", 0.f, 0.f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(entity.texture.getSize(), sf::Vector2u(0, 0));
    EXPECT_FALSE(entity.texture.isSmooth());
    EXPECT_EQ(SfmlCompat::textureOf(entity.sprite), &entity.texture);
}

enum class Role { Bubble, Player, Face };

struct BoxCase : NamedCase {
    Role role;
    unsigned int side;
    sf::FloatRect box;
};

// Where the role's entity, made in its place, draws its picture.
sf::FloatRect drawnOver(Role role) {
    if (role == Role::Bubble) {
        const Bubble bubble(128.f, 64.f, BubbleColour::Red);
        return bubble.sprite.getGlobalBounds();
    }
    if (role == Role::Player) {
        const Player player;
        return player.sprite.getGlobalBounds();
    }
    const Npc npc(608.f, 160.f);
    return npc.sprite.getGlobalBounds();
}

class ArtInItsBoxTest : public testing::TestWithParam<BoxCase> {
protected:
    AssetFolder folder;
};

// Art of any size is drawn over its role's box, so art of two or four times the game's own
// looks sharp on a scaled desktop; the game's own art keeps its scales of 2 and 4.
TEST_P(ArtInItsBoxTest, DrawsThePictureOverItsRolesBox) {
    const BoxCase& row = GetParam();
    const std::string paths[] = {AssetPaths::BubbleImage, AssetPaths::PlayerImage,
                                 AssetPaths::faceImage(NpcFace::Neutral)};
    AssetFolder::writeImage(paths[static_cast<int>(row.role)], row.side, row.side);
    EXPECT_EQ(drawnOver(row.role), row.box);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ArtInItsBoxTest,
    testing::Values(
        BoxCase{"TheGamesOwnBubble", Role::Bubble, 32, {{128.f, 64.f}, {64.f, 64.f}}},
        BoxCase{"ABubbleTwiceAsLarge", Role::Bubble, 64, {{128.f, 64.f}, {64.f, 64.f}}},
        // Not a bubble of 256 pixels, over its neighbours.
        BoxCase{"ABubbleFourTimesAsLarge", Role::Bubble, 128, {{128.f, 64.f}, {64.f, 64.f}}},
        BoxCase{"ABubbleHalfAsLarge", Role::Bubble, 16, {{128.f, 64.f}, {64.f, 64.f}}},
        BoxCase{"ThePlayerFourTimesAsLarge", Role::Player, 128, {{0.f, 704.f}, {64.f, 64.f}}},
        BoxCase{"TheGamesOwnFace", Role::Face, 40, {{608.f, 160.f}, {160.f, 160.f}}},
        BoxCase{"AFaceFourTimesAsLarge", Role::Face, 160, {{608.f, 160.f}, {160.f, 160.f}}}),
    CaseName());

} // namespace
