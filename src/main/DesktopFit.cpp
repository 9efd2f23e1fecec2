#include "main/DesktopFit.h"

#include <algorithm>

namespace {
int centred(unsigned int desktop, unsigned int window) {
    // Integer halving, as SFML 2.6 does it, so the two agree to the pixel.
    const int offset = (static_cast<int>(desktop) - static_cast<int>(window)) / 2;
    return std::max(offset, 0);
}
} // namespace

sf::Vector2i DesktopFit::windowPosition(sf::Vector2u desktopSize, sf::Vector2u windowSize) {
    return {centred(desktopSize.x, windowSize.x), centred(desktopSize.y, windowSize.y)};
}

unsigned int DesktopFit::windowDepth(unsigned int desktopBitsPerPixel) {
    return desktopBitsPerPixel >= TrueColourDepth ? PreferredDepth : desktopBitsPerPixel;
}
