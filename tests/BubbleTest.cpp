/*
 * Checks the tint and resting state of a new bubble, and the burst sound that all bubbles share.
 * The sound tests work in a temporary folder with files they write themselves, forget the earlier
 * setup, then construct bubbles to trigger it again while stderr is captured. Sample counts show
 * which file was loaded, and the captured lines show whether a failure was reported. Since voice
 * and buffer outlive each test, the reset in SetUp has to come before a test's first bubble.
 */
#include "entities/Bubble.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Messages.h"
#include "support/AssetFolder.h"
#include "support/StderrLines.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Checked while compiling, so the test program does not build if bubbles become copyable.
static_assert(!std::is_copy_constructible_v<Bubble>);
static_assert(!std::is_copy_assignable_v<Bubble>);

namespace {

struct TintCase : NamedCase {
    // A plain int, so the table can also hold values outside the four colours, such as -1 and 4.
    int colour;
    sf::Color tint;
};

class BubbleTintTest : public testing::TestWithParam<TintCase> {};

TEST_P(BubbleTintTest, NewBubbleStoresItsColourAndShowsItsTint) {
    const TintCase& tintCase = GetParam();
    Bubble bubble(128.f, 192.f, tintCase.colour);
    EXPECT_EQ(bubble.colour, tintCase.colour);
    EXPECT_EQ(bubble.sprite.getColor(), tintCase.tint);
    EXPECT_EQ(bubble.sprite.getScale(), sf::Vector2f(2.f, 2.f));
    // The glide target equals the starting position, so a new bubble rests where it was made.
    EXPECT_EQ(bubble.glideTarget, sf::Vector2f(128.f, 192.f));
    EXPECT_FALSE(bubble.gliding);
}

// Values outside the four colours are kept but leave the image untinted.
INSTANTIATE_TEST_SUITE_P(Colours, BubbleTintTest,
                         testing::Values(TintCase{"Red", BubbleColour::Red, sf::Color::Red},
                                         TintCase{"Green", BubbleColour::Green, sf::Color::Green},
                                         TintCase{"Blue", BubbleColour::Blue, sf::Color::Blue},
                                         TintCase{"Yellow", BubbleColour::Yellow,
                                                  sf::Color::Yellow},
                                         TintCase{"NoColour", -1, sf::Color::White},
                                         TintCase{"PastTheFour", 4, sf::Color::White}),
                         CaseName());

TEST(BubbleTest, SetColourRetintsOnlyForTheFourColours) {
    Bubble bubble(0.f, 0.f, BubbleColour::Red);
    struct Step {
        int colour;
        sf::Color tint;
    };
    // All steps act on one bubble, so a value outside the four expects the tint of the step
    // before: after Blue, 4 is stored as the colour while the sprite stays blue.
    const Step steps[] = {{-1, sf::Color::Red},
                          {BubbleColour::Blue, sf::Color::Blue},
                          {4, sf::Color::Blue},
                          {BubbleColour::Yellow, sf::Color::Yellow},
                          {-7, sf::Color::Yellow},
                          {BubbleColour::Green, sf::Color::Green},
                          {BubbleColour::Red, sf::Color::Red}};
    for (const Step& step : steps) {
        bubble.setColour(step.colour);
        SCOPED_TRACE("after setColour(" + std::to_string(step.colour) + ")");
        EXPECT_EQ(bubble.colour, step.colour);
        EXPECT_EQ(bubble.sprite.getColor(), step.tint);
        EXPECT_EQ(bubble.sprite.getScale(), sf::Vector2f(2.f, 2.f));
    }
}

// The burst sound is set up by the first bubble of a run. Tests cannot choose which bubble of
// this process comes first, so each of them drops the shared voice to stand at the start of a
// run; the bubbles they make set it up again, as every other test expects.
class BurstSoundTest : public testing::Test {
protected:
    // The folder member is constructed before SetUp runs, so the relative path lands in the
    // temporary folder. No sound file is written here; a test that writes none gets a failed load.
    void SetUp() override {
        AssetFolder::writeImage(AssetPaths::BubbleImage, 16, 16);
        // Without its voice the buffer is free inside the audio library, so it can be loaded again.
        burstSound().reset();
        Bubble::burstSoundSetUp = false;
    }

    // Each bubble is destroyed before the next is made, so count means constructions in turn, not
    // bubbles alive together. The result holds everything written to stderr, which callers narrow
    // with gameLines.
    static std::string makeBubblesCapturingStderr(int count) {
        testing::internal::CaptureStderr();
        for (int i = 0; i < count; ++i) {
            Bubble bubble(0.f, 0.f, BubbleColour::Green);
        }
        return testing::internal::GetCapturedStderr();
    }

    // Compares the buffer's address, so a voice bound to a copy would fail. A failed ASSERT leaves
    // only this helper, before the empty optional is dereferenced; the calling test goes on.
    static void expectBoundAtVolumeTen() {
        ASSERT_TRUE(burstSound().has_value());
        EXPECT_EQ(SfmlCompat::bufferOf(*burstSound()), &burstSoundBuffer());
        EXPECT_FLOAT_EQ(burstSound()->getVolume(), 10.f);
    }

    AssetFolder folder;
    const std::string soundMessage = Messages::SoundFailure.about(AssetPaths::BurstSound);
};

TEST_F(BurstSoundTest, FirstBubbleLoadsTheSoundAndLaterOnesReadNoFile) {
    AssetFolder::writeSound(AssetPaths::BurstSound, 1000);
    EXPECT_EQ(gameLines(makeBubblesCapturingStderr(1)), std::vector<std::string>{});
    EXPECT_EQ(burstSoundBuffer().getSampleCount(), 1000u);
    expectBoundAtVolumeTen();

    // The new file has 3000 samples, so a count still at 1000 proves that later bubbles did not
    // load it.
    AssetFolder::writeSound(AssetPaths::BurstSound, 3000);
    EXPECT_EQ(gameLines(makeBubblesCapturingStderr(3)), std::vector<std::string>{});
    EXPECT_EQ(burstSoundBuffer().getSampleCount(), 1000u) << "the sound file was read again";
    expectBoundAtVolumeTen();
}

TEST_F(BurstSoundTest, FailedLoadIsReportedOnceAndNeverRetried) {
    // The shared buffer may still hold samples from an earlier test, so its count is remembered
    // rather than taken to be 0.
    const std::uint64_t samplesBefore = burstSoundBuffer().getSampleCount();
    const std::string first = makeBubblesCapturingStderr(1);
    EXPECT_EQ(gameLines(first), std::vector<std::string>{soundMessage}) << first;
    // Even when the file is missing, the voice must exist and be bound.
    expectBoundAtVolumeTen();

    // Now a valid file exists, so a second attempt would succeed silently and show only in the
    // sample count.
    AssetFolder::writeSound(AssetPaths::BurstSound, 3000);
    const std::string later = makeBubblesCapturingStderr(3);
    EXPECT_EQ(gameLines(later), std::vector<std::string>{}) << later;
    EXPECT_EQ(burstSoundBuffer().getSampleCount(), samplesBefore)
        << "the sound file was read again";
    expectBoundAtVolumeTen();
}

TEST_F(BurstSoundTest, PlayingStartsTheSharedVoiceFromItsBeginning) {
    // At 44100 samples a second this lasts one second, long enough to be still playing when
    // checked and to contain the 0.5 second offset.
    AssetFolder::writeSound(AssetPaths::BurstSound, 44100);
    Bubble bubble(0.f, 0.f, BubbleColour::Blue);
    playBurstSound();
    EXPECT_EQ(burstSound()->getStatus(), sf::SoundSource::Status::Playing);
    burstSound()->setPlayingOffset(sf::seconds(0.5f));
    playBurstSound();
    EXPECT_EQ(burstSound()->getStatus(), sf::SoundSource::Status::Playing);
    // Continuing from 0.5 would fail here, while the 0.25 limit leaves room for the time that
    // passes between the call and the check.
    EXPECT_LT(burstSound()->getPlayingOffset(), sf::seconds(0.25f));
    // The voice outlives this test, so it is stopped rather than left playing into the next.
    burstSound()->stop();
}

} // namespace
