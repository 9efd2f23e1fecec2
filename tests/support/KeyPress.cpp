#include "support/KeyPress.h"

#include <SFML/Config.hpp>

sf::Event keyPress(sf::Keyboard::Key key) {
#if SFML_VERSION_MAJOR >= 3
    sf::Event::KeyPressed pressed{};
    pressed.code = key;
    pressed.scancode = sf::Keyboard::Scancode::Unknown;
    return sf::Event(pressed);
#else
    sf::Event event;
    event.type = sf::Event::KeyPressed;
    // Fields by name: SFML 2.6 adds a scancode between the key and the modifiers.
    sf::Event::KeyEvent pressed{};
    pressed.code = key;
    event.key = pressed;
    return event;
#endif
}
