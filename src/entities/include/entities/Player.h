#pragma once

#include "entities/DrawableEntity.h"

#include <SFML/Window/Event.hpp>

enum class PlayerAction : int { Move = 0, Grab = 1, Throw = 2 };

// The character the user steers along the bottom row; it also keeps the held bubbles and score.
class Player : public DrawableEntity {
public:
    Player();

    // Turns a key press into a move (started here as a glide), a grab or a throw.
    [[nodiscard]] PlayerAction handleKey(const sf::Event& event);

    int heldColour;
    int heldCount;
    int score;
};
