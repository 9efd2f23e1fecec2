#pragma once

#include "entities/Bubble.h"
#include "main/PictureLooks.h"

#include <SFML/Graphics/Drawable.hpp>
#include <SFML/Graphics/Glsl.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstddef>
#include <vector>

// Where and how a frame is drawn, so that the pixel art keeps its shape at any window size. The
// look is that of the scene drawn at the next whole number of the screen's pixels a scene pixel,
// each art pixel as a square of them, and smoothed down to the screen's size: every art pixel
// keeps one size, and only the pixels across the edges between art pixels are blended. Where a
// scene pixel takes a whole number of the screen's pixels, that is the art as it is. Elsewhere a
// shader gives that look pixel by pixel, straight onto the screen; where no shader can be made,
// the scene is drawn into a picture at the next whole scale, which is shown smoothed.
//
// The pictures and texts land on the screen in the order they are drawn. The pictures wait for
// the next text or the frame's end, so that the bubbles of one picture drawn one after another go
// onto the screen together, and an opaque picture beneath them, the background, is not drawn
// where the opaque middles of the bubbles drawn after it will cover it.
class FrameTargets {
public:
    enum class Drawing {
        // Each scene pixel takes a whole number of the screen's: the art goes on as it is.
        Straight,
        // Straight onto the screen through the shader.
        Filtered,
        // Into a picture of the scene at the next whole scale, shown smoothed.
        Picture,
    };
    struct Plan {
        Drawing drawing;
        // The screen's pixels a scene pixel takes at the next whole scale, or at its own where
        // that is whole.
        unsigned int scale;
    };

    // For a screen of that side, with or without shaders, and the largest texture that can be
    // made: where no picture of the next whole scale can be made either, the art goes on as it is.
    [[nodiscard]] static Plan plan(unsigned int screenSide, bool shaders,
                                   unsigned int largestTexture);
    // Whether a picture drawn at that many scene pixels a texel, on each axis, gives every texel
    // a whole number of the screen's pixels, one or more: it then goes on as it is.
    [[nodiscard]] static bool exact(sf::Vector2f scenePixelsPerTexel, unsigned int scale);
    // The rectangles that cover what of whole the covered ones leave, each pixel once.
    [[nodiscard]] static std::vector<sf::IntRect>
    uncovered(const sf::IntRect& whole, const std::vector<sf::IntRect>& covered);

    // The screen shows the scene's 768 pixels square through its view. Without shaders, or where
    // they cannot be made, the art is drawn through a picture of the scene.
    FrameTargets(sf::RenderTarget& screen, bool shadersAvailable);
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    // Takes the screen's size as it is now; made again whenever that changes.
    void fit();
    [[nodiscard]] float pixelsPerScenePixel() const;

    // Clears the screen to black for a new frame.
    void clear();
    // A picture whose texture keeps its pixels for as long as the frame targets live.
    void drawPicture(const sf::Sprite& sprite);
    void drawBubble(Bubble& bubble);
    // The texts go onto the screen at its own resolution, over every picture drawn before them.
    void drawText(const sf::Drawable& text);
    // Puts whatever pictures are still waiting onto the screen, which can then be displayed.
    void finish();

    // A shader, made at its first use: on a software renderer each one made takes megabytes.
    struct Filter {
        sf::Shader shader;
        bool tried = false;
        bool made = false;
    };

    sf::RenderTarget& screen;
    bool shadersAvailable;
    // The shader for looks, which blends in one read; and the one for pictures too large for a
    // look, which reads four of their own pixels and weighs them itself.
    Filter lookFilter;
    Filter ownFilter;
    Plan planned{Drawing::Straight, 1};
    // The picture of the scene, only where the plan draws through one.
    sf::RenderTexture* picture = nullptr;
    // Whether pictures have been drawn into it that the screen does not show yet.
    bool waiting = false;
    PictureLooks looks;

    // A draw waiting for the next text or the frame's end.
    struct Waiting {
        std::vector<sf::Vertex> vertices;
        sf::RenderStates states;
        // An opaque picture's own texture, read smoothed for this draw only.
        sf::Texture* smoothed = nullptr;
        // The filter it is drawn through, if any, and how sharply.
        sf::Shader* shader = nullptr;
        sf::Glsl::Vec2 sharpness;
        // Into the picture of the scene, where the plan draws through one.
        bool intoPicture = false;
        // It covers whole pixels opaquely: what the bubbles after it cover is left out of it.
        bool beneath = false;
        // The bubbles' look, so that the next bubble of it at the same scale joins them.
        const PictureLooks::Look* look = nullptr;
        sf::Vector2f scale;
    };
    // The pixels of the screen that a waiting bubble's opaque middle covers, after the draw of
    // that number.
    struct Cover {
        std::size_t after;
        sf::IntRect pixels;
    };
    std::vector<Waiting> waitingDraws;
    std::vector<Cover> covers;

private:
    // Whether the shader is made, making it if it has not been tried.
    [[nodiscard]] bool ready(Filter& filter, const char* vertexShader, const char* fragmentShader);
    [[nodiscard]] bool filters(sf::Vector2f scenePixelsPerTexel);
    [[nodiscard]] sf::RenderTarget& pictureTarget();
    [[nodiscard]] Waiting& wait(std::vector<sf::Vertex> vertices, bool filtered);
    void waitLook(const sf::Sprite& sprite, const PictureLooks::Look& look);
    // A picture without a look, from its own texture.
    void waitOwn(const sf::Sprite& sprite, bool opaque);
    void drawWaiting();
    void showPicture();
};
