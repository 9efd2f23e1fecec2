/*
 * Paints one character head with one of five expressions. The head and its dark outline are the
 * same for each picture; the switch then adds brows, eyes, mouth and extras on top. Paired
 * features are reflected about column 19, where column c lands on 38 - c, so eyes and tears are
 * described once, for the left side. The letters in the stamps get their colours from one shared
 * palette.
 */
#include "art/NpcArt.h"

#include "art/Lighting.h"

namespace {
const sf::Color outlineColour(52, 28, 24);
const sf::Color furShade(204, 118, 58);
const sf::Color furColour(236, 156, 80);
const sf::Color furLit(250, 190, 116);
const sf::Color muzzleColour(252, 224, 178);
const sf::Color earInside(240, 150, 150);
const sf::Color noseColour(150, 62, 70);
const sf::Color browColour(128, 66, 34);
const sf::Color blushColour(250, 128, 120);
const sf::Color sparkleColour(255, 246, 160);

const Palette featurePalette = {
    {'k', outlineColour},
    {'w', sf::Color(255, 255, 255)},
    {'m', sf::Color(112, 30, 42)},
    {'t', sf::Color(242, 110, 122)},
    {'b', sf::Color(96, 180, 255)},
    {'B', sf::Color(206, 238, 255)},
    {'n', noseColour},
};

// The face is mirrored about the middle of pixel column 19.
constexpr int AxisColumn = 19;
// The centre of column 19 in the continuous coordinates that the ellipses use, half a pixel past
// its left edge.
constexpr float Axis = 19.5f;
constexpr int LeftEyeLeft = 10;
constexpr int RightEyeLeft = 24;
constexpr int EyeTop = 16;
constexpr int MouthTop = 28;

void paintHead(Canvas& face) {
    for (const float earX : {Axis - 11.5f, Axis + 11.5f}) {
        // Ears go first, so the head painted below covers their inner parts and they seem to sit
        // behind it.
        face.fillEllipse(earX, 9.5f, 5.f, 5.f, furColour);
        face.fillEllipse(earX, 10.f, 2.5f, 2.5f, earInside);
    }
    // Just under 16.5, so no lone pixel pokes out at the top, bottom and sides.
    const float radius = 16.4f;
    const float centreY = 22.f;
    for (int y = 0; y < NpcArt::Size; ++y) {
        for (int x = 0; x < NpcArt::Size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - Axis) / radius;
            const float dy = (static_cast<float>(y) + 0.5f - centreY) / radius;
            if (dx * dx + dy * dy <= 1.f) {
                face.put(x, y, Lighting::bandOnBall(dx, dy, furLit, furColour, furShade));
            }
        }
    }
    // Laid over the shaded head and before the nose and mouth, which sit on it.
    face.fillEllipse(Axis, 30.f, 9.f, 6.5f, muzzleColour);
    face.stamp({"nnn", ".n."}, AxisColumn - 1, 25, featurePalette);
}

void paintPair(Canvas& face, const std::vector<std::string>& leftSide, int left, int top) {
    face.stamp(leftSide, left, top, featurePalette);
    const int width = static_cast<int>(leftSide.front().size());
    // The left stamp's last column, left + width - 1, becomes the first of the mirrored one. An
    // eye at 10 with width 5 starts again at 38 - 10 - 5 + 1 = 24. The width comes from the first
    // row, so the list must not be empty and its rows should be equally long.
    face.stampMirrored(leftSide, 2 * AxisColumn - left - width + 1, top, featurePalette);
}

void paintMouth(Canvas& face, const std::vector<std::string>& mouth) {
    const int width = static_cast<int>(mouth.front().size());
    // Centres odd widths exactly: 9 letters start at 19 - 4 = 15 and end at 23. An even width
    // would sit half a pixel to the left.
    face.stamp(mouth, AxisColumn - width / 2, MouthTop, featurePalette);
}

// Brows run from the outer end to the inner end; a higher inner end looks worried.
void paintBrows(Canvas& face, int outerY, int innerY, int thickness) {
    for (int line = 0; line < thickness; ++line) {
        // y grows downwards, so an innerY smaller than outerY raises the inner end; extra
        // thickness is added underneath.
        face.drawLine(LeftEyeLeft - 1, outerY + line, LeftEyeLeft + 4, innerY + line, browColour);
        face.drawLine(2 * AxisColumn - LeftEyeLeft + 1, outerY + line,
                      2 * AxisColumn - LeftEyeLeft - 4, innerY + line, browColour);
    }
}

void paintBlush(Canvas& face) {
    face.fillRect(6, 25, 3, 2, blushColour);
    // The left patch covers columns 6 to 8, whose reflections are 30 to 32.
    face.fillRect(2 * AxisColumn - 8, 25, 3, 2, blushColour);
}

void paintSparkle(Canvas& face, int x, int y) {
    face.put(x, y - 1, sparkleColour);
    face.put(x - 1, y, sparkleColour);
    face.put(x, y, sf::Color::White);
    face.put(x + 1, y, sparkleColour);
    face.put(x, y + 1, sparkleColour);
}

const std::vector<std::string> openEye = {
    ".kkk.", //
    "kwwkk", //
    "kwkkk", //
    "kkkkk", //
    "kkkkk", //
    ".kkk.", //
};

void paintVeryUnhappy(Canvas& face) {
    paintBrows(face, 14, 11, 2);
    // The left eye is a wedge pointing inwards, so the right one needs the mirrored copy to point
    // back at it.
    paintPair(face,
              {
                  "k....", //
                  ".kk..", //
                  "...kk", //
                  ".kk..", //
                  "k....", //
              },
              LeftEyeLeft, EyeTop);
    // Tears run from the squeezed eyes down both cheeks.
    paintPair(face,
              {
                  ".B", //
                  "bB", //
                  "bb", //
                  "bb", //
                  "bB", //
                  "bb", //
                  "bb", //
                  ".b", //
              },
              LeftEyeLeft - 1, EyeTop + 5);
    paintMouth(face, {
                         "...kkk...", //
                         ".kkmmmkk.", //
                         "kmmmmmmmk", //
                         "kmmmtttmk", //
                         "kmmtttttk", //
                         ".kkkkkkk.", //
                     });
}

void paintUnhappy(Canvas& face) {
    paintBrows(face, 14, 12, 1);
    paintPair(face,
              {
                  ".....", //
                  "kkkkk", //
                  "kwwkk", //
                  "kkkkk", //
                  "kkkkk", //
                  ".kkk.", //
              },
              LeftEyeLeft, EyeTop);
    // A single drop at the right edge of the head, so it is stamped directly and not as a pair.
    face.stamp({".b.", "bBb", "bbb", ".b."}, 33, 12, featurePalette);
    paintMouth(face, {
                         "..kkk..", //
                         ".k...k.", //
                         "k.....k", //
                     });
}

void paintNeutral(Canvas& face) {
    paintBrows(face, 13, 13, 1);
    paintPair(face, openEye, LeftEyeLeft, EyeTop);
    paintMouth(face, {".kkkkk."});
}

void paintHappy(Canvas& face) {
    paintBrows(face, 13, 12, 1);
    paintPair(face, openEye, LeftEyeLeft, EyeTop);
    paintBlush(face);
    paintMouth(face, {
                         "k.......k", //
                         ".k.....k.", //
                         "..kkkkk..", //
                     });
}

void paintVeryHappy(Canvas& face) {
    paintBrows(face, 12, 11, 1);
    // Eyes closed in a wide smile.
    paintPair(face,
              {
                  ".....", //
                  ".kkk.", //
                  "k...k", //
                  "k...k", //
              },
              LeftEyeLeft, EyeTop);
    paintBlush(face);
    paintMouth(face, {
                         "kkkkkkkkkkk", //
                         "kwwwwwwwwwk", //
                         ".kmmmmmmmk.", //
                         ".kmmtttmmk.", //
                         "..kmtttmk..", //
                         "...kkkkk...", //
                     });
    paintSparkle(face, 3, 3);
    paintSparkle(face, 36, 5);
}
} // namespace

Canvas NpcArt::paint(int face) {
    Canvas picture(Size, Size);
    paintHead(picture);
    // Has to run before the expression: it rings opaque shapes, so the drop and the sparkles that
    // reach beyond the head would otherwise get a dark ring too.
    picture.outline(outlineColour);
    switch (face) {
    case NpcFace::VeryUnhappy:
        paintVeryUnhappy(picture);
        break;
    case NpcFace::Unhappy:
        paintUnhappy(picture);
        break;
    case NpcFace::Happy:
        paintHappy(picture);
        break;
    case NpcFace::VeryHappy:
        paintVeryHappy(picture);
        break;
    // Any value without a case of its own gets the neutral face, so a picture never lacks
    // features.
    default:
        paintNeutral(picture);
        break;
    }
    return picture;
}
