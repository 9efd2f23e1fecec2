#include "entities/Player.h"

#include "layout/AssetPaths.h"
#include "layout/Layout.h"

namespace {
constexpr float startX = static_cast<float>(Layout::PlayerStart.x);
constexpr float startY = static_cast<float>(Layout::PlayerStart.y);
constexpr float playerScale = static_cast<float>(Layout::PlayerScale);
constexpr float stepSeconds = 0.125f;
} // namespace

Player::Player()
    : DrawableEntity(AssetPaths::PlayerImage, startX, startY), heldColour(-1), heldCount(0),
      score(0) {
    sprite.setScale(playerScale, playerScale);
}

PlayerAction Player::handleKey(const sf::Event& event) {
    // Counting from the glide target makes quick presses add up, even mid-glide.
    int column = static_cast<int>(glideTarget.x) / Grid::CellSize;
    const int rowLine = static_cast<int>(glideTarget.y) / Grid::CellSize * Grid::CellSize;
    const sf::Keyboard::Key key = event.key.code;

    if (heldCount > 0 && key == sf::Keyboard::Up) {
        return PlayerAction::Throw;
    }
    if (key == sf::Keyboard::Down) {
        return PlayerAction::Grab;
    }
    if (key == sf::Keyboard::Right) {
        ++column;
    } else if (key == sf::Keyboard::Left) {
        --column;
    }
    if (column > Grid::LastColumn) {
        column = 0;
    } else if (column < 0) {
        column = Grid::LastColumn;
    }
    glideTo(static_cast<float>(column * Grid::CellSize), static_cast<float>(rowLine), stepSeconds);
    return PlayerAction::Move;
}
