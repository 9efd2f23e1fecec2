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

    // The shared faces, made at first use: a texture made before main would reach for the
    // display before the game could check it.
    static sf::Texture* faceTextures();
    static bool facesLoaded;
};
