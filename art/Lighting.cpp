/*
 * Shades points of a ball by the cosine between the surface normal and one fixed light direction,
 * cut into three flat tones.
 */
#include "art/Lighting.h"

#include <cmath>

float Lighting::onBall(float dx, float dy) {
    const float depth = std::sqrt(std::fmax(0.f, 1.f - dx * dx - dy * dy));
    const float lightX = -0.45f;
    const float lightY = -0.6f;
    const float lightZ = 0.66f;
    const float length = std::sqrt(lightX * lightX + lightY * lightY + lightZ * lightZ);
    return (dx * lightX + dy * lightY + depth * lightZ) / length;
}

sf::Color Lighting::bandOnBall(float dx, float dy, const sf::Color& lit, const sf::Color& middle,
                               const sf::Color& shade) {
    const float light = onBall(dx, dy);
    // The disc's centre gives about 0.66 and so the middle tone; lit needs a point nearer (-0.45,
    // -0.6).
    if (light > 0.8f) {
        return lit;
    }
    if (light > 0.3f) {
        return middle;
    }
    return shade;
}
