#include "main/PictureLooks.h"

#include "compat/SfmlCompat.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <cstddef>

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

// Whether the rows of the band that the picture fills, inside the border, are opaque.
bool opaqueWithin(const sf::Image& band, unsigned int rows, unsigned int border,
                  sf::Vector2u picture, unsigned int firstRow) {
    const std::uint8_t* pixels = band.getPixelsPtr();
    const unsigned int width = band.getSize().x;
    for (unsigned int row = 0; row < rows; ++row) {
        const unsigned int y = firstRow + row;
        if (y < border || y >= picture.y + border) {
            continue;
        }
        for (unsigned int x = border; x < picture.x + border; ++x) {
            if (pixels[(static_cast<std::size_t>(row) * width + x) * BytesPerPixel + 3] != 255) {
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
    const unsigned int border = filtered ? 1 : 0;
    const sf::Vector2u framed(size.x + 2 * border, size.y + 2 * border);
    sf::RenderTexture band;
    if (pixels == 0 || pixels > MostCopiedPixels || !SfmlCompat::resize(look->texture, framed) ||
        !SfmlCompat::resize(band, {framed.x, std::min(RowsAtOnce, framed.y)})) {
        return std::make_unique<Look>();
    }
    // The picture is drawn a band of rows at a time, pixel for pixel, onto clear pixels: where it
    // is filtered the colours are multiplied by their coverage as they are drawn.
    const sf::BlendMode copying =
        filtered ? sf::BlendMode(sf::BlendMode::Factor::SrcAlpha, sf::BlendMode::Factor::Zero,
                                 sf::BlendMode::Equation::Add, sf::BlendMode::Factor::One,
                                 sf::BlendMode::Factor::Zero, sf::BlendMode::Equation::Add)
                 : sf::BlendNone;
    sf::Sprite shown(picture);
    look->opaque = true;
    for (unsigned int first = 0; first < framed.y; first += RowsAtOnce) {
        const unsigned int rows = std::min(RowsAtOnce, framed.y - first);
        band.clear(sf::Color(0, 0, 0, 0));
        shown.setPosition(
            {static_cast<float>(border), static_cast<float>(border) - static_cast<float>(first)});
        band.draw(shown, sf::RenderStates(copying));
        band.display();
        const sf::Image drawn = band.getTexture().copyToImage();
        look->opaque = look->opaque && opaqueWithin(drawn, rows, border, size, first);
        SfmlCompat::update(look->texture, drawn.getPixelsPtr(), {framed.x, rows}, {0, first});
    }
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
