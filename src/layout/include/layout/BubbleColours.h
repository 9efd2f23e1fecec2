#pragma once

#include <SFML/Graphics/Color.hpp>
#include <cstdlib>

// The four bubble colours; -1 stands for "no colour" where one may be absent.
namespace BubbleColour {
enum : int { Red = 0, Green = 1, Blue = 2, Yellow = 3 };
constexpr int Count = 4;
constexpr int None = -1;

struct Look {
    const char* name;
    // How boards are drawn in letters, in tests and failure messages.
    char letter;
    // The game shows a bubble as its light grey picture multiplied by this pure colour.
    sf::Color tint;
    // The colour lifted a little, so that thin letters in it read on the dark panel.
    sf::Color lifted;
};

inline const Look looks[Count] = {
    {"Red", 'R', sf::Color(255, 0, 0), sf::Color(255, 88, 88)},
    {"Green", 'G', sf::Color(0, 255, 0), sf::Color(84, 232, 100)},
    {"Blue", 'B', sf::Color(0, 0, 255), sf::Color(96, 144, 255)},
    {"Yellow", 'Y', sf::Color(255, 255, 0), sf::Color(255, 226, 64)},
};

[[nodiscard]] constexpr bool isColour(int colour) {
    return colour >= 0 && colour < Count;
}

// A colour from the C library's generator: the low two bits of one call of rand.
[[nodiscard]] inline int random() {
    static_assert(Count == 4, "two bits name every colour");
    return std::rand() & 3;
}
} // namespace BubbleColour
