// The yardstick for the game's start-up: the game's window and font, then empty frames until
// the window is closed.
#include "main/FontLocator.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Window/Event.hpp>
#include <iostream>

int main() {
    sf::RenderWindow window(sf::VideoMode(768, 768, 32), "Quorvane", sf::Style::Close,
                            sf::ContextSettings());
    sf::Font font;
    if (!font.loadFromFile(FontLocator::fontPath())) {
        std::cerr << "Cannot load the font" << std::endl;
        return 1;
    }
    while (window.isOpen()) {
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                window.close();
            }
        }
        window.clear(sf::Color::Black);
        window.display();
    }
    return 0;
}
