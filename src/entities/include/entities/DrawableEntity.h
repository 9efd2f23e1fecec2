#pragma once

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/System/Vector2.hpp>
#include <string>

// A textured sprite that can glide in a straight line to a target in a set time.
// The sprite points at this object's own texture, so entities are never copied or moved.
class DrawableEntity {
public:
    DrawableEntity(const std::string& imagePath, float x, float y);
    DrawableEntity(const DrawableEntity&) = delete;
    DrawableEntity& operator=(const DrawableEntity&) = delete;

    // Starts a glide from the current position; a duration that is not positive jumps at once.
    void glideTo(float x, float y, float duration);
    // Advances the glide by one frame's time; a resting entity is left untouched.
    void updateGlide(float dt);

    // The scale that draws the sprite's picture over a square of that many scene pixels, its
    // role's box, whatever the picture's own size; fallback for a sprite without a picture.
    [[nodiscard]] static sf::Vector2f scaleToBox(const sf::Sprite& sprite, float side,
                                                 float fallback);

    sf::Texture texture;
    sf::Sprite sprite;
    sf::Vector2f position;
    sf::Vector2f glideStart;
    // The entity's logical place: cells and columns are read from here, not from position.
    sf::Vector2f glideTarget;
    float glideDuration;
    float glideElapsed;
    bool gliding;
};
