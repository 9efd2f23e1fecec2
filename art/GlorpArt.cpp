/*
 * Draws one small creature from ellipses, lines and letter stamps, and enlarges it for icons. Each
 * painter writes over the same canvas, so later calls cover earlier ones: limbs, body, antennae,
 * face, then the outline. The shapes are laid out around x = 16 at fixed pixel positions, so
 * moving the body means moving the rest with it. The icon is the same painting blown up, so a
 * change to the art shows in both.
 */
#include "art/GlorpArt.h"

#include "art/Lighting.h"

namespace {
const sf::Color outlineColour(44, 18, 60);
const sf::Color shadeColour(124, 56, 168);
const sf::Color bodyColour(166, 84, 210);
const sf::Color litColour(198, 124, 236);
const sf::Color shineColour(234, 188, 252);
const sf::Color bellyColour(220, 168, 242);
const sf::Color glowColour(255, 214, 240);
const sf::Color eyeWhite(250, 250, 255);
const sf::Color pupilColour(24, 16, 40);
const sf::Color mouthColour(84, 22, 58);
const sf::Color tongueColour(242, 112, 156);
const sf::Color cheekColour(246, 128, 196);

// Built from the colours above, so it has to stay below them: constants in one file are
// initialised in the order they are written.
const Palette facePalette = {
    {'k', pupilColour},
    {'w', eyeWhite},
    {'m', mouthColour},
    {'t', tongueColour},
};

void paintBody(Canvas& glorp) {
    const float centreX = 16.f;
    const float centreY = 19.f;
    const float radiusX = 12.5f;
    const float radiusY = 10.5f;
    for (int y = 0; y < GlorpArt::Size; ++y) {
        for (int x = 0; x < GlorpArt::Size; ++x) {
            // Half a pixel is added so that the pixel's centre is tested; dividing by the radii
            // turns the ellipse into a unit ball for the lighting.
            const float dx = (static_cast<float>(x) + 0.5f - centreX) / radiusX;
            const float dy = (static_cast<float>(y) + 0.5f - centreY) / radiusY;
            if (dx * dx + dy * dy <= 1.f) {
                glorp.put(x, y, Lighting::bandOnBall(dx, dy, litColour, bodyColour, shadeColour));
            }
        }
    }
    glorp.fillEllipse(16.f, 24.f, 7.5f, 4.5f, bellyColour);
    glorp.fillRect(8, 11, 2, 1, shineColour);
    glorp.fillRect(7, 12, 1, 2, shineColour);
}

void paintLimbs(Canvas& glorp) {
    glorp.fillEllipse(10.f, 28.5f, 3.5f, 2.f, shadeColour);
    glorp.fillEllipse(22.f, 28.5f, 3.5f, 2.f, shadeColour);
    // Little arms held up, ready to catch what falls.
    glorp.fillEllipse(4.f, 17.f, 2.f, 3.5f, bodyColour);
    glorp.fillEllipse(28.f, 17.f, 2.f, 3.5f, shadeColour);
}

void paintAntennae(Canvas& glorp) {
    // Starts at row 9, just inside the body's top edge at 8.5, so no gap shows between them.
    glorp.drawLine(12, 9, 9, 4, shadeColour);
    glorp.drawLine(20, 9, 23, 4, shadeColour);
    glorp.fillEllipse(8.5f, 3.5f, 2.f, 2.f, glowColour);
    glorp.fillEllipse(23.5f, 3.5f, 2.f, 2.f, glowColour);
}

void paintFace(Canvas& glorp) {
    const std::vector<std::string> eye = {
        ".www.", //
        "wkkww", //
        "wkkww", //
        "wwwww", //
        "wwwww", //
        ".www.", //
    };
    glorp.stamp(eye, 9, 13, facePalette);
    glorp.stamp(eye, 18, 13, facePalette);
    // A glint over the upper left pupil pixel, which the stamp has just painted dark.
    glorp.put(10, 14, eyeWhite);
    glorp.put(19, 14, eyeWhite);
    const std::vector<std::string> mouth = {
        "m....m", //
        ".mmmm.", //
        "..tt..", //
    };
    glorp.stamp(mouth, 13, 21, facePalette);
    glorp.fillRect(6, 20, 2, 1, cheekColour);
    glorp.fillRect(24, 20, 2, 1, cheekColour);
}
} // namespace

Canvas GlorpArt::paint() {
    Canvas glorp(Size, Size);
    paintLimbs(glorp);
    paintBody(glorp);
    paintAntennae(glorp);
    paintFace(glorp);
    glorp.outline(outlineColour);
    return glorp;
}

Canvas GlorpArt::paintIcon(int scale) {
    Canvas icon(Size * scale, Size * scale);
    icon.paste(paint(), 0, 0, scale);
    return icon;
}
