#include "main/FrameTargets.h"

#include "compat/SfmlCompat.h"
#include "support/TableCases.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ScaleCase : NamedCase {
    unsigned int screenSide;
    unsigned int largestTexture;
    unsigned int scale;
};

class PictureScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(PictureScaleTest, DrawsIntoAPictureOnlyWhereAScenePixelIsNoWholeNumberOfPixels) {
    const ScaleCase& row = GetParam();
    EXPECT_EQ(FrameTargets::pictureScale(row.screenSide, row.largestTexture), row.scale);
}

INSTANTIATE_TEST_SUITE_P(Sides, PictureScaleTest,
                         testing::Values(ScaleCase{"TheScenesOwnSize", 768, 8192, 0},
                                         ScaleCase{"Twice", 1536, 8192, 0},
                                         ScaleCase{"FourTimes", 3072, 8192, 0},
                                         ScaleCase{"AQuarterMore", 960, 8192, 2},
                                         ScaleCase{"AndAHalf", 1152, 8192, 2},
                                         ScaleCase{"ThreeQuartersMore", 1344, 8192, 2},
                                         ScaleCase{"ThreeAndThreeQuarters", 2880, 8192, 4},
                                         ScaleCase{"OneShort", 1535, 8192, 2},
                                         ScaleCase{"ASmallScreensWindow", 720, 8192, 1},
                                         ScaleCase{"TheSmallestWindow", 192, 8192, 1},
                                         ScaleCase{"ATextureJustLargeEnough", 1152, 1536, 2},
                                         ScaleCase{"NoTextureLargeEnough", 1152, 1535, 0},
                                         ScaleCase{"NoTextureAtAll", 720, 0, 0}),
                         CaseName());

// A square screen that shows the scene through its view, as the game's window does.
class Screen {
public:
    explicit Screen(unsigned int side) {
        static_cast<void>(SfmlCompat::resize(target, {side, side}));
        target.setView(sf::View(sf::FloatRect({0.f, 0.f}, {768.f, 768.f})));
        target.clear(sf::Color::Black);
    }

    sf::Image picture() {
        target.display();
        return target.getTexture().copyToImage();
    }

    sf::RenderTexture target;
};

sf::RectangleShape square(float left, float top, float side, sf::Color colour) {
    sf::RectangleShape shape({side, side});
    shape.setPosition({left, top});
    shape.setFillColor(colour);
    return shape;
}

TEST(FrameTargetsTest, AtWholeScalesThePicturesGoStraightOntoTheScreen) {
    Screen screen(1536);
    FrameTargets targets(screen.target);
    EXPECT_EQ(targets.picture, nullptr);
    EXPECT_EQ(&targets.pictures(), &screen.target);
    EXPECT_EQ(&targets.texts(), &screen.target);
}

// Pictures and texts land on the screen in the order drawn, each over what came before it,
// whatever target each went to; a picture shows once a text or the frame's end follows it.
TEST(FrameTargetsTest, KeepsTheOrderOfPicturesAndTextsAtAFractionalScale) {
    Screen screen(1152);
    FrameTargets targets(screen.target);
    ASSERT_NE(targets.picture, nullptr);
    EXPECT_EQ(targets.scale, 2U);

    targets.clear();
    targets.pictures().draw(square(0.f, 0.f, 200.f, sf::Color::Blue));
    targets.texts().draw(square(100.f, 100.f, 200.f, sf::Color::White));
    targets.pictures().draw(square(200.f, 200.f, 200.f, sf::Color::Red));
    // Half covering: the picture's edges are weighed, not darkened twice.
    targets.pictures().draw(square(500.f, 0.f, 100.f, sf::Color(255, 0, 0, 128)));
    EXPECT_EQ(SfmlCompat::pixel(screen.picture(), 400, 400), sf::Color::White)
        << "the red picture waits for the frame's end";
    targets.finish();

    const sf::Image shown = screen.picture();
    // Scene pixels times 1.5, in the middle of each part.
    EXPECT_EQ(SfmlCompat::pixel(shown, 75, 75), sf::Color::Blue);
    EXPECT_EQ(SfmlCompat::pixel(shown, 225, 225), sf::Color::White) << "the text over the blue";
    EXPECT_EQ(SfmlCompat::pixel(shown, 375, 375), sf::Color::Red) << "the red over the text";
    EXPECT_EQ(SfmlCompat::pixel(shown, 525, 525), sf::Color::Red);
    EXPECT_EQ(SfmlCompat::pixel(shown, 900, 900), sf::Color::Black);
    const sf::Color half = SfmlCompat::pixel(shown, 825, 75);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.g, 0);
    EXPECT_EQ(half.b, 0);
}

// The art is drawn at two of its pixels a scene pixel or more, so at one and a half each of its
// pixels takes exactly three of the screen's, unblended, as it does at whole scales.
TEST(FrameTargetsTest, ArtPixelsOfTwoScenePixelsStayExactAtOneAndAHalf) {
    sf::Image checker = SfmlCompat::image({8, 8}, sf::Color::Black);
    for (unsigned int y = 0; y < 8; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            if ((x + y) % 2 == 0) {
                SfmlCompat::setPixel(checker, x, y, sf::Color::Yellow);
            }
        }
    }
    sf::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(checker));
    sf::Sprite art(texture);
    art.setPosition({64.f, 64.f});
    art.setScale({2.f, 2.f});

    Screen screen(1152);
    FrameTargets targets(screen.target);
    targets.clear();
    targets.pictures().draw(art);
    targets.finish();
    const sf::Image shown = screen.picture();
    for (unsigned int y = 96; y < 96 + 24; ++y) {
        for (unsigned int x = 96; x < 96 + 24; ++x) {
            const bool lit = ((x - 96) / 3 + (y - 96) / 3) % 2 == 0;
            ASSERT_EQ(SfmlCompat::pixel(shown, x, y), lit ? sf::Color::Yellow : sf::Color::Black)
                << "at (" << x << ", " << y << ")";
        }
    }
}

} // namespace
