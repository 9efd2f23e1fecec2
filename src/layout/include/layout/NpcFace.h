#pragma once

// The Npc's five faces, from very unhappy to very happy, as the game, the painter of the faces
// and the facts file number them. It starts on Neutral.
namespace NpcFace {
enum : int { VeryUnhappy = 0, Unhappy = 1, Neutral = 2, Happy = 3, VeryHappy = 4 };
constexpr int Count = 5;
} // namespace NpcFace
