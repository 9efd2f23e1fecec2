#pragma once

#include "layout/Layout.h"

// How fast the game goes: the row feed's times and the points of a level, written once for the
// game, its tests and the facts file that the end-to-end tests read.
namespace Pace {
// A level is this many points, and every level takes a second off the row interval, so every
// point takes 1/350 s.
constexpr int PointsPerLevel = 350;
// At score 0 a row comes after this many seconds...
constexpr float RowInterval = 5.f;
// ...or after this many while the board holds fewer bubbles than three full rows.
constexpr float RefillInterval = 0.5f;
constexpr int RefillRows = 3;
constexpr int RefillBubbles = RefillRows * Grid::Columns;
} // namespace Pace
