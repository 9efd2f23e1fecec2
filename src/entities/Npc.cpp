#include "entities/Npc.h"

#include "layout/Layout.h"

namespace {
constexpr float npcScale = static_cast<float>(Layout::MoodScale);
} // namespace

sf::Texture Npc::faceTextures[Npc::FaceCount];
bool Npc::facesLoaded = false;

Npc::Npc(float x, float y)
    : DrawableEntity(AssetPaths::faceImage(Face::Neutral), x, y), faceIndex(Face::Neutral) {
    sprite.setScale({npcScale, npcScale});
    if (facesLoaded) {
        return;
    }
    // A face that fails to load stays empty; it is not retried and not reported.
    for (int index = 0; index < FaceCount; ++index) {
        static_cast<void>(faceTextures[index].loadFromFile(AssetPaths::faceImage(index)));
    }
    facesLoaded = true;
}

void Npc::setFace(int index) {
    faceIndex = index;
    sprite.setTexture(faceTextures[index], false);
}
