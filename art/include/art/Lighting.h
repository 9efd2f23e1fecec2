#pragma once

#include <SFML/Graphics/Color.hpp>

// Every picture is lit by one light from the upper left and in front, so the bubbles, Glorp and
// the mood character look as if they stood in the same place.
class Lighting {
public:
    // The light on a ball's surface at a point of its outline disc, given as offsets from the
    // centre in radii: 1 faces the light, 0 or less lies in shadow.
    [[nodiscard]] static float onBall(float dx, float dy);
    // Flat pixel-art shading: the lit, middle or shaded tone for that point of the ball.
    [[nodiscard]] static sf::Color bandOnBall(float dx, float dy, const sf::Color& lit,
                                              const sf::Color& middle, const sf::Color& shade);
};
