#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

// How the window fits the screen it opens on, decided from sizes alone so tests need no screen.
class DesktopFit {
public:
    // Centred on the area, the primary monitor or else the whole desktop, as SFML 2.6 centres a
    // new window on the screen; where the window is larger than the area, its top-left corner
    // stays on the area's, so the title bar can still be reached.
    [[nodiscard]] static sf::Vector2i windowPosition(const sf::IntRect& area,
                                                     sf::Vector2u windowSize);

    // Screens of 24 bits and more take a 32-bit window; a shallower screen refuses one, so the
    // window asks for the screen's own depth there.
    [[nodiscard]] static unsigned int windowDepth(unsigned int desktopBitsPerPixel);

    static constexpr unsigned int PreferredDepth = 32;
    static constexpr unsigned int TrueColourDepth = 24;
};
