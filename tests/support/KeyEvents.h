#pragma once

#include <SFML/Window/Event.hpp>

// A key press as the window reports it, without modifier keys.
inline sf::Event keyPress(sf::Keyboard::Key code) {
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // Fields by name: SFML 2.6 adds a scancode between the key and the modifiers.
    sf::Event::KeyEvent key{};
    key.code = code;
    event.key = key;
    return event;
}
