#pragma once

#include <SFML/Window/Event.hpp>
#include <SFML/Window/Keyboard.hpp>

// A key press without modifier keys, as the window reports it. SFML 2 and 3 build events in
// different forms, so this is the one place in the tests that tells the versions apart.
[[nodiscard]] sf::Event keyPress(sf::Keyboard::Key key);
