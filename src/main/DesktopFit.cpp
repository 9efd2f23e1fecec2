#include "main/DesktopFit.h"

#include "compat/SfmlCompat.h"

#include <algorithm>

namespace {
int centred(int areaStart, int areaLength, unsigned int window) {
    // Integer halving, as SFML 2.6 does it, so the two agree to the pixel.
    const int offset = (areaLength - static_cast<int>(window)) / 2;
    return areaStart + std::max(offset, 0);
}

// The overlap of two rectangles as left, top, right and bottom; empty when right <= left.
struct Span {
    int left;
    int top;
    int right;
    int bottom;

    [[nodiscard]] long long area() const {
        if (right <= left || bottom <= top) {
            return 0;
        }
        return static_cast<long long>(right - left) * (bottom - top);
    }
};

Span overlap(const sf::IntRect& a, const sf::IntRect& b) {
    const sf::Vector2i aStart = SfmlCompat::rectPosition(a);
    const sf::Vector2i aEnd = aStart + SfmlCompat::rectSize(a);
    const sf::Vector2i bStart = SfmlCompat::rectPosition(b);
    const sf::Vector2i bEnd = bStart + SfmlCompat::rectSize(b);
    return {std::max(aStart.x, bStart.x), std::max(aStart.y, bStart.y), std::min(aEnd.x, bEnd.x),
            std::min(aEnd.y, bEnd.y)};
}
} // namespace

bool DesktopFit::Extents::operator==(const Extents& other) const {
    return left == other.left && right == other.right && top == other.top && bottom == other.bottom;
}

bool DesktopFit::Extents::operator!=(const Extents& other) const {
    return !(*this == other);
}

sf::IntRect DesktopFit::workArea(const sf::IntRect& monitor,
                                 const std::vector<sf::IntRect>& published) {
    Span best{0, 0, 0, 0};
    for (const sf::IntRect& candidate : published) {
        const Span shared = overlap(monitor, candidate);
        if (shared.area() > best.area()) {
            best = shared;
        }
    }
    if (best.area() == 0) {
        return monitor;
    }
    return sf::IntRect({best.left, best.top}, {best.right - best.left, best.bottom - best.top});
}

unsigned int DesktopFit::clientSize(const sf::IntRect& area, const Extents& frame) {
    const sf::Vector2i length = SfmlCompat::rectSize(area);
    const int room =
        std::min(length.x - frame.left - frame.right, length.y - frame.top - frame.bottom);
    // Below a quarter of the scene nothing could be read; such an area is a wrong answer.
    return static_cast<unsigned int>(
        std::clamp(room, static_cast<int>(SmallestClientSize), Layout::WindowSize));
}

sf::Vector2i DesktopFit::framePosition(const sf::IntRect& area, const Extents& frame,
                                       unsigned int clientSize) {
    const auto across = static_cast<unsigned int>(frame.left + frame.right);
    const auto down = static_cast<unsigned int>(frame.top + frame.bottom);
    return windowPosition(area, {clientSize + across, clientSize + down});
}

sf::Vector2i DesktopFit::windowPosition(const sf::IntRect& area, sf::Vector2u windowSize) {
    const sf::Vector2i start = SfmlCompat::rectPosition(area);
    const sf::Vector2i length = SfmlCompat::rectSize(area);
    return {centred(start.x, length.x, windowSize.x), centred(start.y, length.y, windowSize.y)};
}

unsigned int DesktopFit::windowDepth(unsigned int desktopBitsPerPixel) {
    return desktopBitsPerPixel >= TrueColourDepth ? PreferredDepth : desktopBitsPerPixel;
}
