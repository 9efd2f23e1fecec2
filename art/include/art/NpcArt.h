#pragma once

#include "art/Canvas.h"
#include "layout/Layout.h"
#include "layout/NpcFace.h"

// The Npc, the round-eared mood character beside the board, in one picture per NpcFace, from very
// unhappy to very happy. Every face has the same size, since the game draws each of them through
// the rectangle of the first. The outermost pixels stay clear: the background's frame around the
// character shows there.
class NpcArt {
public:
    static constexpr int Size = Layout::FacePictureSize;

    [[nodiscard]] static Canvas paint(int face);
};
