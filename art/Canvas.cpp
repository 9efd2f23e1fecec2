/*
 * Draws shapes, character patterns and other canvases onto one image, pixel by pixel. Every
 * drawing method ends in put, which drops pixels outside the canvas, and at reads transparent
 * there, so shapes may hang over an edge. Rectangles, ellipses and pasted canvases go through
 * blend and mix with what is below, while lines, outlines and stamps replace the pixel, alpha
 * included.
 */
#include "art/Canvas.h"

#include "compat/SfmlCompat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

Canvas::Canvas(int width, int height, sf::Color fill)
    : width(width), height(height),
      image(SfmlCompat::image({static_cast<unsigned int>(width), static_cast<unsigned int>(height)},
                              fill)) {}

bool Canvas::contains(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height;
}

sf::Color Canvas::at(int x, int y) const {
    if (!contains(x, y)) {
        return sf::Color::Transparent;
    }
    return SfmlCompat::pixel(image, static_cast<unsigned int>(x), static_cast<unsigned int>(y));
}

bool Canvas::opaqueAt(int x, int y) const {
    return at(x, y).a > 0;
}

void Canvas::put(int x, int y, sf::Color colour) {
    if (contains(x, y)) {
        SfmlCompat::setPixel(image, static_cast<unsigned int>(x), static_cast<unsigned int>(y),
                             colour);
    }
}

// Lays the colour over the pixel, weighting each by its alpha, in whole numbers that round down.
// Red 200 at alpha 128 over an opaque red 100 gives belowAlpha 127 and outAlpha 255, so the new
// red is (200 * 128 + 100 * 127) / 255 = 150.
void Canvas::blend(int x, int y, sf::Color colour) {
    if (!contains(x, y)) {
        return;
    }
    const sf::Color below = at(x, y);
    const int alpha = colour.a;
    const int belowAlpha = below.a * (255 - alpha) / 255;
    const int outAlpha = alpha + belowAlpha;
    // Both colours are fully clear here, and mix would divide by zero.
    if (outAlpha == 0) {
        put(x, y, sf::Color::Transparent);
        return;
    }
    auto mix = [&](std::uint8_t top, std::uint8_t under) {
        return static_cast<std::uint8_t>((top * alpha + under * belowAlpha) / outAlpha);
    };
    put(x, y,
        sf::Color(mix(colour.r, below.r), mix(colour.g, below.g), mix(colour.b, below.b),
                  static_cast<std::uint8_t>(outAlpha)));
}

void Canvas::fillRect(int left, int top, int rectWidth, int rectHeight, sf::Color colour) {
    for (int y = top; y < top + rectHeight; ++y) {
        for (int x = left; x < left + rectWidth; ++x) {
            blend(x, y, colour);
        }
    }
}

// A pixel is painted when its centre, half a pixel in from its corner, lies in the ellipse or on
// its edge. With centreX 10.5 and radiusX 3, the middle row covers x 7 to 13. The search box is
// one pixel wider on each side because the casts cut off fractions.
void Canvas::fillEllipse(float centreX, float centreY, float radiusX, float radiusY,
                         sf::Color colour) {
    const int left = static_cast<int>(centreX - radiusX) - 1;
    const int right = static_cast<int>(centreX + radiusX) + 1;
    const int top = static_cast<int>(centreY - radiusY) - 1;
    const int bottom = static_cast<int>(centreY + radiusY) + 1;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centreX) / radiusX;
            const float dy = (static_cast<float>(y) + 0.5f - centreY) / radiusY;
            if (dx * dx + dy * dy <= 1.f) {
                blend(x, y, colour);
            }
        }
    }
}

// Takes one step per pixel along the longer axis, so the line has no gaps, and paints both ends.
// From (0, 0) to (4, 2) it paints (0, 0), (1, 1), (2, 1), (3, 2) and (4, 2), as lround takes
// halves away from zero.
void Canvas::drawLine(int fromX, int fromY, int toX, int toY, sf::Color colour) {
    const int stepsX = std::abs(toX - fromX);
    const int stepsY = std::abs(toY - fromY);
    const int steps = stepsX > stepsY ? stepsX : stepsY;
    // When both ends are the same pixel, steps is 0: the loop still runs once, and t must not be
    // computed as 0 / 0.
    for (int step = 0; step <= steps; ++step) {
        // Rounding each step to the nearest pixel keeps the line one pixel thick.
        const float t = steps == 0 ? 0.f : static_cast<float>(step) / static_cast<float>(steps);
        const float x = static_cast<float>(fromX) + t * static_cast<float>(toX - fromX);
        const float y = static_cast<float>(fromY) + t * static_cast<float>(toY - fromY);
        put(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), colour);
    }
}

// Colours the clear pixels that touch a visible one on the left, right, top or bottom; diagonal
// contact does not count. The ring is found in full before any of it is painted, since freshly
// painted pixels would otherwise count as visible and spread the outline further right and down.
void Canvas::outline(sf::Color colour) {
    std::vector<bool> ring(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                           false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!opaqueAt(x, y) && (opaqueAt(x - 1, y) || opaqueAt(x + 1, y) ||
                                    opaqueAt(x, y - 1) || opaqueAt(x, y + 1))) {
                ring[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)] = true;
            }
        }
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (ring[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)]) {
                put(x, y, colour);
            }
        }
    }
}

// Characters without a palette entry leave the pixel below untouched. Rows may differ in length.
void Canvas::stamp(const std::vector<std::string>& rows, int left, int top,
                   const Palette& palette) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            const auto entry = palette.find(rows[row][column]);
            if (entry != palette.end()) {
                put(left + static_cast<int>(column), top + static_cast<int>(row), entry->second);
            }
        }
    }
}

// Each row is reversed within its own length, so a row shorter than the others still starts at
// left instead of lining up on the right.
void Canvas::stampMirrored(const std::vector<std::string>& rows, int left, int top,
                           const Palette& palette) {
    std::vector<std::string> mirrored;
    mirrored.reserve(rows.size());
    for (const std::string& row : rows) {
        mirrored.emplace_back(row.rbegin(), row.rend());
    }
    stamp(mirrored, left, top, palette);
}

// Each visible pixel becomes a block of scale by scale pixels. At scale 2, with left 10 and top
// 20, the pixel (3, 1) fills x 16 to 17 and y 22 to 23.
void Canvas::paste(const Canvas& other, int left, int top, int scale) {
    for (int y = 0; y < other.height; ++y) {
        for (int x = 0; x < other.width; ++x) {
            const sf::Color colour = other.at(x, y);
            if (colour.a == 0) {
                continue;
            }
            for (int blockY = 0; blockY < scale; ++blockY) {
                for (int blockX = 0; blockX < scale; ++blockX) {
                    blend(left + x * scale + blockX, top + y * scale + blockY, colour);
                }
            }
        }
    }
}

bool Canvas::save(const std::string& path) const {
    return image.saveToFile(path);
}
