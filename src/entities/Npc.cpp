#include "entities/Npc.h"

#include "assets/AssetFile.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"

namespace {
constexpr float NpcScale = static_cast<float>(Layout::NpcScale);
} // namespace

bool Npc::facesLoaded = false;

sf::Texture* Npc::faceTextures() {
    static sf::Texture faces[FaceCount];
    return faces;
}

Npc::Npc(float x, float y)
    : DrawableEntity(AssetPaths::faceImage(NpcFace::Neutral), x, y), faceIndex(NpcFace::Neutral) {
    sprite.setScale(scaleToBox(sprite, static_cast<float>(Layout::NpcBox.width), NpcScale));
    if (facesLoaded) {
        return;
    }
    // A shared face that fails to load stays empty, is not retried and says nothing; only the
    // character's own picture, 0.png, is reported, by the entity it is built on.
    for (int index = 0; index < FaceCount; ++index) {
        static_cast<void>(
            AssetFile::loadTexture(faceTextures()[index], AssetPaths::faceImage(index)));
    }
    facesLoaded = true;
}

void Npc::setFace(int index) {
    faceIndex = index;
    sprite.setTexture(faceTextures()[index], false);
}
