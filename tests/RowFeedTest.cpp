#include "main/RowFeed.h"

#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FeedCase : NamedCase {
    float elapsed;
    int score;
    int bubbles;
    RowFeedAction action;
    bool countAsked;
};

class RowFeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(RowFeedTest, DecidesThePush) {
    const FeedCase& feedCase = GetParam();
    int timesAsked = 0;
    const RowFeedAction action = RowFeed::decide(feedCase.elapsed, feedCase.score, [&] {
        ++timesAsked;
        return feedCase.bubbles;
    });
    EXPECT_EQ(action, feedCase.action);
    EXPECT_EQ(timesAsked, feedCase.countAsked ? 1 : 0);
}

constexpr RowFeedAction None = RowFeedAction::None;
constexpr RowFeedAction Full = RowFeedAction::FullInterval;
constexpr RowFeedAction Refill = RowFeedAction::Refill;

INSTANTIATE_TEST_SUITE_P(
    Refills, RowFeedTest,
    testing::Values(FeedCase{"BeforeTheRefillTimeOnAThinBoard", 0.4f, 0, 26, None, false},
                    FeedCase{"BeforeTheRefillTimeOnAFullerBoard", 0.4f, 0, 27, None, false},
                    FeedCase{"ExactlyAtTheRefillTime", 0.5f, 0, 0, None, false},
                    FeedCase{"TwentySixBubblesRefill", 0.6f, 0, 26, Refill, true},
                    FeedCase{"TwentySevenBubblesWait", 0.6f, 0, 27, None, true},
                    FeedCase{"FullBoardWaits", 0.6f, 0, 108, None, true}),
    CaseName());

// Exactly at the limit the full interval has not run out, though a thin board still refills.
// Every point counts, not only whole levels: 176 points already bring the limit under 4.5 s.
INSTANTIATE_TEST_SUITE_P(
    FullIntervals, RowFeedTest,
    testing::Values(FeedCase{"JustBeforeTheInterval", 4.99f, 0, 27, None, true},
                    FeedCase{"ExactlyAtTheInterval", 5.f, 0, 27, None, true},
                    FeedCase{"ExactlyAtTheIntervalAThinBoardRefills", 5.f, 0, 26, Refill, true},
                    FeedCase{"JustPastTheInterval", 5.01f, 0, 27, Full, false},
                    FeedCase{"JustPastTheIntervalOnAnEmptyBoard", 5.01f, 0, 0, Full, false},
                    FeedCase{"At175PointsExactlyAtTheLimit", 4.5f, 175, 27, None, true},
                    FeedCase{"At175PointsAThinBoardRefills", 4.5f, 175, 26, Refill, true},
                    FeedCase{"At175PointsJustPastTheLimit", 4.51f, 175, 27, Full, false},
                    FeedCase{"At176PointsPastTheLimit", 4.5f, 176, 27, Full, false}),
    CaseName());

// From 1750 points on the limit is zero or less: any time at all pushes a row, on every pass.
INSTANTIATE_TEST_SUITE_P(
    EveryPass, RowFeedTest,
    testing::Values(FeedCase{"At1750PointsNoTimeAtAll", 0.f, 1750, 27, None, false},
                    FeedCase{"At1750PointsAnyTime", 0.0001f, 1750, 27, Full, false},
                    FeedCase{"At1750PointsAnyTimeOnAnEmptyBoard", 0.0001f, 1750, 0, Full, false},
                    FeedCase{"At3500PointsEvenNoTime", 0.f, 3500, 27, Full, false},
                    FeedCase{"At1749PointsAMillisecond", 0.001f, 1749, 27, None, false},
                    FeedCase{"At1749PointsTenMilliseconds", 0.01f, 1749, 27, Full, false}),
    CaseName());

// One stand-in for the game's row-feed clock, its board and its Npc, which writes down every call
// of the feed's step in the order they come.
struct FeedRecorder {
    int bubbles;
    std::string calls;

    void note(const std::string& call) { calls += (calls.empty() ? "" : " ") + call; }
    void restart() { note("restart"); }
    int bubbleCount() {
        note("count");
        return bubbles;
    }
    void pushRow() { note("push"); }
    void setFace(int face) { note("face " + std::to_string(face)); }
};

struct StepCase : NamedCase {
    float elapsed;
    int score;
    int bubbles;
    const char* calls;
};

class RowFeedStepTest : public testing::TestWithParam<StepCase> {};

TEST_P(RowFeedStepTest, RestartsPushesAndCalmsInThatOrder) {
    const StepCase& stepCase = GetParam();
    FeedRecorder game{stepCase.bubbles, ""};
    RowFeed::feed(stepCase.elapsed, stepCase.score, game, game, game);
    EXPECT_EQ(game.calls, stepCase.calls);
}

// Every push restarts the clock before the row comes in; only a full interval sets face 2, the
// neutral one; the board's count is asked only past half a second and short of the interval.
INSTANTIATE_TEST_SUITE_P(
    Steps, RowFeedStepTest,
    testing::Values(
        StepCase{"EarlyPassAsksNothing", 0.4f, 0, 9, ""},
        StepCase{"AtHalfASecondNothingIsAsked", 0.5f, 0, 9, ""},
        StepCase{"RefillKeepsTheFace", 0.6f, 0, 26, "count restart push"},
        StepCase{"FullerBoardLeavesTheClockRunning", 0.6f, 0, 27, "count"},
        StepCase{"AtTheIntervalAThinBoardOnlyRefills", 5.f, 0, 26, "count restart push"},
        StepCase{"FullIntervalCalmsTheFace", 5.01f, 0, 27, "restart push face 2"},
        StepCase{"FullIntervalAsksNoCount", 5.01f, 0, 0, "restart push face 2"},
        StepCase{"At175PointsTheIntervalIsShorter", 4.51f, 175, 27, "restart push face 2"},
        StepCase{"From1750PointsEveryPassPushes", 0.0001f, 1750, 27, "restart push face 2"}),
    CaseName());

} // namespace
