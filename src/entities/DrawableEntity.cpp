#include "entities/DrawableEntity.h"

#include "assets/AssetFile.h"
#include "compat/SfmlCompat.h"
#include "layout/Messages.h"

#include <iostream>

DrawableEntity::DrawableEntity(const std::string& imagePath, float x, float y)
    : texture(), sprite(texture), position(0.f, 0.f), glideStart(0.f, 0.f), glideTarget(0.f, 0.f),
      glideDuration(0.f), glideElapsed(0.f), gliding(false) {
    if (!imagePath.empty() && !AssetFile::loadTexture(texture, imagePath)) {
        std::cerr << Messages::TextureFailure.about(imagePath) << '\n' << std::flush;
    }
    texture.setSmooth(false);
    // The sprite was made before the picture loaded: its rectangle takes the picture's size now.
    sprite.setTexture(texture, true);
    glideTo(x, y, 0.f);
}

void DrawableEntity::glideTo(float x, float y, float duration) {
    glideTarget = sf::Vector2f(x, y);
    glideStart = position;
    glideElapsed = 0.f;
    glideDuration = duration;
    // NaN fails the comparison as well, so it counts as a jump.
    gliding = duration > 0.f;
    if (!gliding) {
        position = glideTarget;
        sprite.setPosition(position);
    }
}

void DrawableEntity::updateGlide(float dt) {
    if (!gliding) {
        return;
    }
    glideElapsed += dt;
    float t = glideElapsed / glideDuration;
    if (t >= 1.f) {
        // t ends at exactly 1, so the last step lands on the target with no overshoot.
        t = 1.f;
        gliding = false;
    }
    position.x = glideStart.x + (glideTarget.x - glideStart.x) * t;
    position.y = glideStart.y + (glideTarget.y - glideStart.y) * t;
    sprite.setPosition(position);
}

sf::Vector2f DrawableEntity::scaleToBox(const sf::Sprite& sprite, float side, float fallback) {
    const sf::Vector2i size = SfmlCompat::rectSize(sprite.getTextureRect());
    if (size.x <= 0 || size.y <= 0) {
        return {fallback, fallback};
    }
    return {side / static_cast<float>(size.x), side / static_cast<float>(size.y)};
}
