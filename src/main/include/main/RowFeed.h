#pragma once

#include "layout/NpcFace.h"
#include "layout/Pace.h"

// What the row-feed timer does on one pass of the loop.
enum class RowFeedAction {
    None,
    // The full interval ran out: a row comes in and the mood character calms to its neutral face.
    FullInterval,
    // The board is thin: a row comes in early and the face stays.
    Refill,
};

// The row-feed timer's rules and its step, handed the clock's seconds so that they can be checked
// without waiting.
namespace RowFeed {
// Every point shortens the interval by 1/350 s; from 1750 points on it is zero or less.
[[nodiscard]] inline float interval(int score) {
    return Pace::RowInterval - static_cast<float>(score) / static_cast<float>(Pace::PointsPerLevel);
}

// bubbleCount is only asked once the refill interval has passed.
template <typename CountBubbles>
[[nodiscard]] inline RowFeedAction decide(float elapsed, int score, CountBubbles bubbleCount) {
    if (elapsed > interval(score)) {
        return RowFeedAction::FullInterval;
    }
    if (elapsed > Pace::RefillInterval && bubbleCount() < Pace::RefillBubbles) {
        return RowFeedAction::Refill;
    }
    return RowFeedAction::None;
}

// One pass of the feed on the game's clock, board and Npc: a push restarts the clock, then
// the row comes in, and only a full interval calms the Npc to its neutral face.
template <typename ClockT, typename BoardT, typename NpcT>
void feed(float elapsed, int score, ClockT& clock, BoardT& board, NpcT& npc) {
    const RowFeedAction action = decide(elapsed, score, [&board] { return board.bubbleCount(); });
    if (action == RowFeedAction::None) {
        return;
    }
    // A restart drops the time past the limit: the next interval counts from here.
    clock.restart();
    board.pushRow();
    if (action == RowFeedAction::FullInterval) {
        npc.setFace(NpcFace::Neutral);
    }
}
} // namespace RowFeed
