#pragma once

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/RenderTexture.hpp>

// Where a frame is drawn, so that the pixel art keeps its shape and the texts stay sharp at any
// window size. Where each scene pixel takes a whole number of the screen's pixels, the pictures
// go straight onto the screen through its view of the scene, and are exact. Elsewhere they go
// into a picture of the scene at the next whole number of pixels a scene pixel, which is shown
// smoothed at the screen's size, so that every pixel of the art keeps one size. The texts always
// go straight onto the screen, at its own resolution, over the pictures drawn before them.
class FrameTargets {
public:
    // For a screen of that side: how many pixels a scene pixel takes in the picture, or 0 where
    // the screen takes the pictures itself; also where no texture that large can be made.
    [[nodiscard]] static unsigned int pictureScale(unsigned int screenSide,
                                                   unsigned int largestTexture);

    // The screen shows the scene's square through its view, and keeps the size it has now.
    explicit FrameTargets(sf::RenderTarget& screen);
    ~FrameTargets();
    FrameTargets(const FrameTargets&) = delete;
    FrameTargets& operator=(const FrameTargets&) = delete;

    // Clears the screen to black for a new frame.
    void clear();
    // Where the next pictures go.
    [[nodiscard]] sf::RenderTarget& pictures();
    // Where the next texts go: the screen, once the pictures drawn so far are on it.
    [[nodiscard]] sf::RenderTarget& texts();
    // Puts whatever pictures are still waiting onto the screen, which can then be displayed.
    void finish();

    sf::RenderTarget& screen;
    // The picture of the scene; null where the screen takes the pictures itself.
    sf::RenderTexture* picture = nullptr;
    unsigned int scale = 0;
    // Whether pictures have been drawn that the screen does not show yet.
    bool waiting = false;
};
