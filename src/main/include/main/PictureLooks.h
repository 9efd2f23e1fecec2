#pragma once

#include "entities/Bubble.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <memory>
#include <unordered_map>

// The copies of the pictures that a frame draws in place of their own textures. A filtered look
// holds its picture's colours already weighed by their coverage, so that smoothing between a
// pixel and a clear one beside it blends towards what lies beneath and never darkens, and is
// framed by one clear pixel, so that its edge is smoothed the same way. A plain look is the picture
// as it is, for drawing many bubbles at once.
//
// Bubbles come and go, and every one loads a picture of its own: a bubble's look is found by its
// pixels, so that all the bubbles of one picture share it and are drawn together. Every other
// picture lives as long as the game and is found by its texture. A look that a frame did not use
// is dropped at the next, so no more are kept than one frame shows.
class PictureLooks {
public:
    // The most pixels a look is made of, the largest face: a larger picture, the background and
    // the banner, is smoothed from its own texture, which only needs to be known opaque or not.
    static constexpr std::uint64_t MostCopiedPixels = std::uint64_t{160} * 160;

    struct Look {
        // Empty where the picture is drawn from its own texture.
        sf::Texture texture;
        bool copied = false;
        // Where the picture's own pixels begin in the look: 1 where a clear pixel frames them.
        float border = 0.f;
        // Whether no pixel of the picture is clear.
        bool opaque = false;
        // The largest rectangle of the picture's own pixels that are all opaque; empty if none.
        sf::IntRect core;
        bool filtered = false;
        bool used = false;
    };

    // The look of a picture: for a filtered one its colours weighed by their coverage and framed
    // by a clear pixel, else the picture as it is. Not copied where the picture is empty or has
    // more pixels than a look may have; then only whether it is opaque.
    [[nodiscard]] static std::unique_ptr<Look> lookOf(const sf::Texture& picture, bool filtered);
    // The same for the same pixels, and not 0.
    [[nodiscard]] static std::uint64_t fingerprint(const sf::Image& picture);
    // The largest rectangle of the picture's pixels that are all opaque; empty if there is none.
    [[nodiscard]] static sf::IntRect opaqueCore(const sf::Image& picture);

    [[nodiscard]] const Look& ofPicture(const sf::Texture& texture, bool filtered);
    // The bubble's picture is fingerprinted at its first draw (Bubble::pictureKey).
    [[nodiscard]] const Look& ofBubble(Bubble& bubble, bool filtered);
    // Drops the looks that the frame since the last call did not use.
    void startFrame();
    void clear();

    std::unordered_map<const sf::Texture*, std::unique_ptr<Look>> pictures;
    std::unordered_map<std::uint64_t, std::unique_ptr<Look>> bubbles;
};
