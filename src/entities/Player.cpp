#include "entities/Player.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Layout.h"

#include <optional>

namespace {
constexpr float StartX = static_cast<float>(Layout::PlayerStart.x);
constexpr float StartY = static_cast<float>(Layout::PlayerStart.y);
constexpr float PlayerScale = static_cast<float>(Layout::PlayerScale);
constexpr float StepSeconds = 0.125f;
} // namespace

Player::Player()
    : DrawableEntity(AssetPaths::PlayerImage, StartX, StartY), heldColour(-1), heldCount(0),
      score(0) {
    sprite.setScale(scaleToBox(sprite, static_cast<float>(Grid::CellSize), PlayerScale));
}

PlayerAction Player::handleKey(const sf::Event& event) {
    // Counting from the glide target makes quick presses add up, even mid-glide.
    int column = static_cast<int>(glideTarget.x) / Grid::CellSize;
    const int rowLine = static_cast<int>(glideTarget.y) / Grid::CellSize * Grid::CellSize;
    const std::optional<sf::Keyboard::Key> key = SfmlCompat::pressedKey(event);

    if (heldCount > 0 && key == sf::Keyboard::Key::Up) {
        return PlayerAction::Throw;
    }
    if (key == sf::Keyboard::Key::Down) {
        return PlayerAction::Grab;
    }
    if (key == sf::Keyboard::Key::Right) {
        ++column;
    } else if (key == sf::Keyboard::Key::Left) {
        --column;
    }
    if (column > Grid::LastColumn) {
        column = 0;
    } else if (column < 0) {
        column = Grid::LastColumn;
    }
    // Left and Right glide a column; any other key glides again to the same one, so it stays.
    glideTo(static_cast<float>(column * Grid::CellSize), static_cast<float>(rowLine), StepSeconds);
    return PlayerAction::Move;
}
