#pragma once

#include <SFML/Window/Event.hpp>

// A key press as the window reports it, without modifier keys.
inline sf::Event keyPress(sf::Keyboard::Key code) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    event.key = sf::Event::KeyEvent{code, false, false, false, false};
    return event;
}
