#include "entities/Npc.h"

#include <string>

namespace {
constexpr float npcScale = 4.f;
constexpr int neutralFace = 2;

// Face i is stored as i - 2, so the files run from "-2.png" to "2.png".
std::string faceImagePath(int index) {
    return "Assets/npc/" + std::to_string(index - 2) + ".png";
}
} // namespace

sf::Texture Npc::faceTextures[Npc::FaceCount];
bool Npc::facesLoaded = false;

Npc::Npc(float x, float y)
    : DrawableEntity(faceImagePath(neutralFace), x, y), faceIndex(neutralFace) {
    sprite.setScale(npcScale, npcScale);
    if (facesLoaded) {
        return;
    }
    // A face that fails to load stays empty; it is not retried and not reported.
    for (int index = 0; index < FaceCount; ++index) {
        static_cast<void>(faceTextures[index].loadFromFile(faceImagePath(index)));
    }
    facesLoaded = true;
}

void Npc::setFace(int index) {
    faceIndex = index;
    sprite.setTexture(faceTextures[index], false);
}
