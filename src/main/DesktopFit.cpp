#include "main/DesktopFit.h"

#include "compat/SfmlCompat.h"

#include <algorithm>

namespace {
int centred(int areaStart, int areaLength, unsigned int window) {
    // Integer halving, as SFML 2.6 does it, so the two agree to the pixel.
    const int offset = (areaLength - static_cast<int>(window)) / 2;
    return areaStart + std::max(offset, 0);
}
} // namespace

sf::Vector2i DesktopFit::windowPosition(const sf::IntRect& area, sf::Vector2u windowSize) {
    const sf::Vector2i start = SfmlCompat::rectPosition(area);
    const sf::Vector2i length = SfmlCompat::rectSize(area);
    return {centred(start.x, length.x, windowSize.x), centred(start.y, length.y, windowSize.y)};
}

unsigned int DesktopFit::windowDepth(unsigned int desktopBitsPerPixel) {
    return desktopBitsPerPixel >= TrueColourDepth ? PreferredDepth : desktopBitsPerPixel;
}
