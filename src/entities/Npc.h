#pragma once

#include "entities/DrawableEntity.h"
#include "layout/NpcFace.h"

#include <SFML/Graphics/Texture.hpp>

// The mood character beside the board; its faces are shared by every Npc and loaded once.
class Npc : public DrawableEntity {
public:
    static constexpr int FaceCount = NpcFace::Count;

    Npc(float x, float y);

    // Re-points the sprite at a shared face (an NpcFace); the texture rectangle stays as built.
    void setFace(int index);

    int faceIndex;

    static sf::Texture faceTextures[FaceCount];
    static bool facesLoaded;
};
