#pragma once

#include <SFML/System/Vector2.hpp>

// How the window fits the screen it opens on, decided from sizes alone so tests need no screen.
class DesktopFit {
public:
    // Centred on the desktop, as SFML 2.6 centres a new window; where the window is larger than
    // the desktop, its top-left corner stays on the screen, so the title bar can still be reached.
    [[nodiscard]] static sf::Vector2i windowPosition(sf::Vector2u desktopSize,
                                                     sf::Vector2u windowSize);

    // Screens of 24 bits and more take a 32-bit window; a shallower screen refuses one, so the
    // window asks for the screen's own depth there.
    [[nodiscard]] static unsigned int windowDepth(unsigned int desktopBitsPerPixel);

    static constexpr unsigned int PreferredDepth = 32;
    static constexpr unsigned int TrueColourDepth = 24;
};
