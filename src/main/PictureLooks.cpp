#include "main/PictureLooks.h"

#include "compat/SfmlCompat.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr std::size_t BytesPerPixel = 4;
// The rows of a look copied at once: the copy in between stays small beside the picture.
constexpr unsigned int RowsAtOnce = 64;

template <typename Map> void dropUnused(Map& looks) {
    for (auto entry = looks.begin(); entry != looks.end();) {
        if (entry->second->used) {
            entry->second->used = false;
            ++entry;
        } else {
            entry = looks.erase(entry);
        }
    }
}

// A small picture read back whole, each colour weighed by its coverage where filtered, and framed.
void copyWhole(PictureLooks::Look& look, const sf::Texture& picture, unsigned int border) {
    const sf::Image image = picture.copyToImage();
    const sf::Vector2u size = image.getSize();
    const unsigned int width = size.x + 2 * border;
    const unsigned int height = size.y + 2 * border;
    std::vector<std::uint8_t> framed(static_cast<std::size_t>(width) * height * BytesPerPixel);
    const std::uint8_t* from = image.getPixelsPtr();
    look.opaque = true;
    for (unsigned int y = 0; y < size.y; ++y) {
        for (unsigned int x = 0; x < size.x; ++x, from += BytesPerPixel) {
            std::uint8_t* to =
                framed.data() +
                (static_cast<std::size_t>(y + border) * width + x + border) * BytesPerPixel;
            const unsigned int alpha = from[3];
            for (std::size_t channel = 0; channel < 3; ++channel) {
                to[channel] = look.filtered
                                  ? static_cast<std::uint8_t>((from[channel] * alpha + 127) / 255)
                                  : from[channel];
            }
            to[3] = from[3];
            look.opaque = look.opaque && alpha == 255;
        }
    }
    SfmlCompat::update(look.texture, framed.data(), {width, height}, {0, 0});
    look.core = PictureLooks::opaqueCore(image);
}

// Whether a large picture has no clear pixel, read a band of rows at a time through a picture
// the renderer draws it into, so that nothing as large as it is held on the way.
bool opaqueInBands(const sf::Texture& picture) {
    const sf::Vector2u size = picture.getSize();
    sf::RenderTexture band;
    if (!SfmlCompat::resize(band, {size.x, std::min(RowsAtOnce, size.y)})) {
        return false;
    }
    sf::Sprite shown(picture);
    for (unsigned int first = 0; first < size.y; first += RowsAtOnce) {
        const unsigned int rows = std::min(RowsAtOnce, size.y - first);
        band.clear(sf::Color(0, 0, 0, 0));
        shown.setPosition({0.f, -static_cast<float>(first)});
        band.draw(shown, sf::RenderStates(sf::BlendNone));
        band.display();
        const sf::Image drawn = band.getTexture().copyToImage();
        const std::uint8_t* pixels = drawn.getPixelsPtr();
        for (std::size_t pixel = 0; pixel < static_cast<std::size_t>(rows) * size.x; ++pixel) {
            if (pixels[pixel * BytesPerPixel + 3] != 255) {
                return false;
            }
        }
    }
    return true;
}
} // namespace

std::unique_ptr<PictureLooks::Look> PictureLooks::lookOf(const sf::Texture& picture,
                                                         bool filtered) {
    auto look = std::make_unique<Look>();
    look->filtered = filtered;
    const sf::Vector2u size = picture.getSize();
    const std::uint64_t pixels = static_cast<std::uint64_t>(size.x) * size.y;
    if (pixels > MostCopiedPixels) {
        look->opaque = opaqueInBands(picture);
        return look;
    }
    const unsigned int border = filtered ? 1 : 0;
    if (pixels == 0 ||
        !SfmlCompat::resize(look->texture, {size.x + 2 * border, size.y + 2 * border})) {
        return look;
    }
    copyWhole(*look, picture, border);
    look->texture.setSmooth(filtered);
    look->border = static_cast<float>(border);
    look->copied = true;
    return look;
}

std::uint64_t PictureLooks::fingerprint(const sf::Image& picture) {
    // FNV-1a over the size and the pixels.
    constexpr std::uint64_t Offset = 14695981039346656037ULL;
    constexpr std::uint64_t Prime = 1099511628211ULL;
    std::uint64_t hash = Offset;
    const auto add = [&hash](std::uint8_t byte) { hash = (hash ^ byte) * Prime; };
    const sf::Vector2u size = picture.getSize();
    for (const unsigned int side : {size.x, size.y}) {
        for (int shift = 0; shift < 32; shift += 8) {
            add(static_cast<std::uint8_t>(side >> shift));
        }
    }
    const std::uint8_t* pixels = picture.getPixelsPtr();
    const std::size_t bytes = static_cast<std::size_t>(size.x) * size.y * BytesPerPixel;
    for (std::size_t at = 0; at < bytes; ++at) {
        add(pixels[at]);
    }
    return hash != 0 ? hash : 1;
}

sf::IntRect PictureLooks::opaqueCore(const sf::Image& picture) {
    const sf::Vector2u size = picture.getSize();
    const std::uint8_t* pixels = picture.getPixelsPtr();
    // Row by row, how many opaque pixels stand in each column down to this row; the largest
    // rectangle standing on the row is found with a stack of rising heights.
    std::vector<int> heights(size.x + 1, 0);
    sf::IntRect best;
    int bestArea = 0;
    for (unsigned int y = 0; y < size.y; ++y) {
        for (unsigned int x = 0; x < size.x; ++x) {
            const bool opaque =
                pixels[(static_cast<std::size_t>(y) * size.x + x) * BytesPerPixel + 3] == 255;
            heights[x] = opaque ? heights[x] + 1 : 0;
        }
        std::vector<int> rising;
        for (int x = 0; x <= static_cast<int>(size.x); ++x) {
            while (!rising.empty() && heights[static_cast<std::size_t>(rising.back())] >=
                                          heights[static_cast<std::size_t>(x)]) {
                const int height = heights[static_cast<std::size_t>(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                if (height * (x - left) > bestArea) {
                    bestArea = height * (x - left);
                    best =
                        sf::IntRect({left, static_cast<int>(y) + 1 - height}, {x - left, height});
                }
            }
            rising.push_back(x);
        }
    }
    return best;
}

const PictureLooks::Look& PictureLooks::ofPicture(const sf::Texture& texture, bool filtered) {
    std::unique_ptr<Look>& look = pictures[&texture];
    if (!look || look->filtered != filtered) {
        look = lookOf(texture, filtered);
    }
    look->used = true;
    return *look;
}

const PictureLooks::Look& PictureLooks::ofBubble(Bubble& bubble, bool filtered) {
    if (bubble.pictureKey == 0) {
        bubble.pictureKey = fingerprint(bubble.texture.copyToImage());
    }
    std::unique_ptr<Look>& look = bubbles[bubble.pictureKey];
    if (!look || look->filtered != filtered) {
        look = lookOf(bubble.texture, filtered);
    }
    look->used = true;
    return *look;
}

void PictureLooks::startFrame() {
    dropUnused(pictures);
    dropUnused(bubbles);
}

void PictureLooks::clear() {
    pictures.clear();
    bubbles.clear();
}
