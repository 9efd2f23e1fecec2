/*
 * Gives pictures and texts their drawing targets, so that pictures can be drawn at a whole
 * multiple of the scene and then shrunk smoothly onto a screen of another size. pictures() hands
 * out the off-screen picture and marks it as waiting; texts() first lays a waiting picture on the
 * screen, which keeps texts above the pictures drawn before them. Where no off-screen picture
 * exists, both return the screen.
 */
#include "main/FrameTargets.h"

#include "compat/SfmlCompat.h"
#include "layout/Layout.h"

#include <SFML/Graphics/BlendMode.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>

namespace {
constexpr auto SceneSide = static_cast<unsigned int>(Layout::WindowSize);
const sf::Color Black(0, 0, 0, 255);
const sf::Color Clear(0, 0, 0, 0);
} // namespace

// The smallest whole scale that covers the screen, or 0 for drawing straight to it. Were the scene
// 800 wide, a screen of 1000 would give 1000 / 800 + 1 = 2, one of 600 would give 1, and one of
// 1600 would give 0.
unsigned int FrameTargets::pictureScale(unsigned int screenSide, unsigned int largestTexture) {
    if (screenSide % SceneSide == 0) {
        return 0;
    }
    const unsigned int scale = screenSide / SceneSide + 1;
    return scale <= largestTexture / SceneSide ? scale : 0;
}

FrameTargets::FrameTargets(sf::RenderTarget& screen) : screen(screen) {
    const unsigned int wanted = pictureScale(screen.getSize().x, sf::Texture::getMaximumSize());
    if (wanted == 0) {
        return;
    }
    picture = new sf::RenderTexture();
    // Without a picture the screen takes the pictures itself, as it does at whole scales.
    if (!SfmlCompat::resize(*picture, {wanted * SceneSide, wanted * SceneSide})) {
        delete picture;
        picture = nullptr;
        return;
    }
    scale = wanted;
    picture->setSmooth(true);
    const auto side = static_cast<float>(SceneSide);
    picture->setView(sf::View(sf::FloatRect({0.f, 0.f}, {side, side})));
    picture->clear(Clear);
}

FrameTargets::~FrameTargets() {
    delete picture;
}

void FrameTargets::clear() {
    screen.clear(Black);
}

sf::RenderTarget& FrameTargets::pictures() {
    if (picture == nullptr) {
        return screen;
    }
    waiting = true;
    return *picture;
}

sf::RenderTarget& FrameTargets::texts() {
    finish();
    return screen;
}

void FrameTargets::finish() {
    if (!waiting) {
        return;
    }
    waiting = false;
    // A render texture's contents are ready for use only after display().
    picture->display();
    sf::Sprite shown(picture->getTexture());
    const float back = 1.f / static_cast<float>(scale);
    shown.setScale({back, back});
    // What the picture holds is already weighed by its coverage, as the clear picture took
    // every colour times its alpha.
    const sf::RenderStates premultiplied{
        sf::BlendMode(sf::BlendMode::Factor::One, sf::BlendMode::Factor::OneMinusSrcAlpha)};
    screen.draw(shown, premultiplied);
    // Emptied for the next pictures; otherwise those already shown would be blended onto the
    // screen again.
    picture->clear(Clear);
}
