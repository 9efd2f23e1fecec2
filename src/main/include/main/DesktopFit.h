#pragma once

#include "layout/Layout.h"

#include <SFML/Graphics/Rect.hpp>
#include <SFML/System/Vector2.hpp>

#include <vector>

// How the window fits the screen it opens on, decided from sizes alone so tests need no screen.
class DesktopFit {
public:
    // What the window manager or Windows puts around the client area, in pixels on each side.
    struct Extents {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;

        [[nodiscard]] bool operator==(const Extents& other) const;
        [[nodiscard]] bool operator!=(const Extents& other) const;
    };

    // The part of the monitor that panels and docks leave free: of the areas the desktop
    // publishes, the one that covers most of the monitor, cut to the monitor, since the X
    // screen's one work area spans every monitor. The monitor itself where none covers it.
    [[nodiscard]] static sf::IntRect workArea(const sf::IntRect& monitor,
                                              const std::vector<sf::IntRect>& published);

    // The side of the square client area: the game's own size wherever it fits inside the area
    // with its frame, else the largest square that does, and never less than a quarter of it.
    [[nodiscard]] static unsigned int clientSize(const sf::IntRect& area, const Extents& frame);

    // Where the frame's top-left corner goes, which is the position a window is moved to: the
    // whole frame centred on the area; where the frame is larger than the area, its top-left
    // corner stays on the area's, so the title bar can still be reached.
    [[nodiscard]] static sf::Vector2i framePosition(const sf::IntRect& area, const Extents& frame,
                                                    unsigned int clientSize);

    // Centred on the area, as SFML 2.6 centres a new window on the screen, with the top-left
    // corner kept on the area's where the window is larger.
    [[nodiscard]] static sf::Vector2i windowPosition(const sf::IntRect& area,
                                                     sf::Vector2u windowSize);

    // Screens of 24 bits and more take a 32-bit window; a shallower screen refuses one, so the
    // window asks for the screen's own depth there.
    [[nodiscard]] static unsigned int windowDepth(unsigned int desktopBitsPerPixel);

    static constexpr unsigned int SmallestClientSize = Layout::WindowSize / 4;
    static constexpr unsigned int PreferredDepth = 32;
    static constexpr unsigned int TrueColourDepth = 24;
};
