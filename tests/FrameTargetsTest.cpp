#include "main/FrameTargets.h"

#include "main/PictureLooks.h"

#include "compat/SfmlCompat.h"
#include "entities/Bubble.h"
#include "layout/AssetPaths.h"
#include "layout/BubbleColours.h"
#include "support/TableCases.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/View.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Drawing = FrameTargets::Drawing;

struct DrawingPlanCase : NamedCase {
    unsigned int screenSide;
    bool shaders;
    unsigned int largestTexture;
    Drawing drawing;
    unsigned int scale;
};

class DrawingPlanTest : public testing::TestWithParam<DrawingPlanCase> {};

TEST_P(DrawingPlanTest, DrawsTheArtAsItIsOnlyWhereAScenePixelTakesWholePixels) {
    const DrawingPlanCase& row = GetParam();
    const FrameTargets::Plan plan =
        FrameTargets::plan(row.screenSide, row.shaders, row.largestTexture);
    EXPECT_EQ(plan.drawing, row.drawing);
    EXPECT_EQ(plan.scale, row.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, DrawingPlanTest,
    testing::Values(
        DrawingPlanCase{"TheScenesOwnSize", 768, true, 8192, Drawing::Straight, 1},
        DrawingPlanCase{"Twice", 1536, true, 8192, Drawing::Straight, 2},
        DrawingPlanCase{"FourTimes", 3072, false, 8192, Drawing::Straight, 4},
        DrawingPlanCase{"AQuarterMore", 960, true, 8192, Drawing::Filtered, 2},
        DrawingPlanCase{"AndAHalf", 1152, true, 8192, Drawing::Filtered, 2},
        DrawingPlanCase{"ThreeFittedToA4kScreen", 2160, true, 8192, Drawing::Filtered, 3},
        DrawingPlanCase{"ASmallScreensWindow", 720, true, 8192, Drawing::Filtered, 1},
        DrawingPlanCase{"TheSmallestWindow", 192, true, 8192, Drawing::Filtered, 1},
        DrawingPlanCase{"OneShort", 1535, true, 8192, Drawing::Filtered, 2},
        DrawingPlanCase{"NoShaders", 960, false, 8192, Drawing::Picture, 2},
        DrawingPlanCase{"NoShadersOnASmallScreen", 720, false, 8192, Drawing::Picture, 1},
        DrawingPlanCase{"NoShadersAndATextureJustLargeEnough", 1152, false, 1536, Drawing::Picture,
                        2},
        DrawingPlanCase{"NoShadersAndNoTextureLargeEnough", 1152, false, 1535, Drawing::Straight,
                        2}),
    CaseName());

struct ExactCase : NamedCase {
    sf::Vector2f scenePixelsPerTexel;
    unsigned int scale;
    bool exact;
};

class ExactTest : public testing::TestWithParam<ExactCase> {};

TEST_P(ExactTest, ArtGoesOnAsItIsWhereEveryTexelTakesWholePixels) {
    const ExactCase& row = GetParam();
    EXPECT_EQ(FrameTargets::exact(row.scenePixelsPerTexel, row.scale), row.exact);
}

INSTANTIATE_TEST_SUITE_P(
    Texels, ExactTest,
    testing::Values(ExactCase{"TheGamesBubblesAtOne", {2.f, 2.f}, 1, true},
                    ExactCase{"TheGamesBackgroundAtTwo", {1.f, 1.f}, 2, true},
                    ExactCase{"TwiceTheArtAtOne", {0.5f, 0.5f}, 1, false},
                    ExactCase{"TwiceTheArtAtTwo", {0.5f, 0.5f}, 2, true},
                    ExactCase{"FourTimesTheArtAtTwo", {0.25f, 0.25f}, 2, false},
                    ExactCase{"ArtOfAThirdMoreAtOne", {64.f / 48.f, 64.f / 48.f}, 1, false},
                    ExactCase{"ArtStretchedOnOneSide", {2.f, 1.5f}, 1, false},
                    ExactCase{"ArtFlipped", {-2.f, 2.f}, 1, true}),
    CaseName());

struct CoreCase : NamedCase {
    std::vector<std::string> rows;
    sf::IntRect core;
};

class OpaqueCoreTest : public testing::TestWithParam<CoreCase> {};

// The rows draw a picture: '#' an opaque pixel, '+' a half clear one, '.' a clear one.
TEST_P(OpaqueCoreTest, IsTheLargestRectangleOfOpaquePixels) {
    const CoreCase& row = GetParam();
    const auto width = static_cast<unsigned int>(row.rows[0].size());
    const auto height = static_cast<unsigned int>(row.rows.size());
    sf::Image picture = SfmlCompat::image({width, height}, sf::Color(0, 0, 0, 0));
    for (unsigned int y = 0; y < height; ++y) {
        for (unsigned int x = 0; x < width; ++x) {
            const char pixel = row.rows[y][x];
            SfmlCompat::setPixel(picture, x, y,
                                 sf::Color(200, 100, 50,
                                           pixel == '#'   ? 255
                                           : pixel == '+' ? 128
                                                          : 0));
        }
    }
    EXPECT_EQ(PictureLooks::opaqueCore(picture), row.core);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, OpaqueCoreTest,
    testing::Values(
        CoreCase{"AllOpaque", {"####", "####", "####"}, {{0, 0}, {4, 3}}},
        CoreCase{"AllClear", {"....", "...."}, {}},
        CoreCase{"HalfClearIsNotOpaque", {"++++", "++++"}, {}},
        CoreCase{"OnePixel", {"....", "..#.", "...."}, {{2, 1}, {1, 1}}},
        CoreCase{"ARound",
                 {"..##..", ".####.", "######", "######", ".####.", "..##.."},
                 {{1, 1}, {4, 4}}},
        CoreCase{"AnL", {"#...", "#...", "#...", "####"}, {{0, 0}, {1, 4}}},
        CoreCase{"AWideBarBelowANarrowOne", {".##....", ".##....", "#######"}, {{0, 2}, {7, 1}}}),
    CaseName());

struct UncoveredCase : NamedCase {
    sf::IntRect whole;
    std::vector<sf::IntRect> covered;
};

class UncoveredTest : public testing::TestWithParam<UncoveredCase> {};

// Every pixel of the whole that no cover holds is in exactly one piece, and no other pixel is.
TEST_P(UncoveredTest, PiecesHoldWhatTheCoversLeaveEachPixelOnce) {
    const UncoveredCase& row = GetParam();
    const std::vector<sf::IntRect> pieces = FrameTargets::uncovered(row.whole, row.covered);
    const auto inside = [](const sf::IntRect& rect, int x, int y) {
        const sf::Vector2i from = SfmlCompat::rectPosition(rect);
        const sf::Vector2i to = from + SfmlCompat::rectSize(rect);
        return x >= from.x && x < to.x && y >= from.y && y < to.y;
    };
    for (int y = -2; y < 50; ++y) {
        for (int x = -2; x < 50; ++x) {
            const bool wanted =
                inside(row.whole, x, y) &&
                std::none_of(row.covered.begin(), row.covered.end(),
                             [&](const sf::IntRect& cover) { return inside(cover, x, y); });
            const auto holding =
                std::count_if(pieces.begin(), pieces.end(),
                              [&](const sf::IntRect& piece) { return inside(piece, x, y); });
            ASSERT_EQ(holding, wanted ? 1 : 0) << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Covers, UncoveredTest,
    testing::Values(
        UncoveredCase{"NoCover", {{2, 3}, {40, 30}}, {}},
        UncoveredCase{"OneInTheMiddle", {{0, 0}, {40, 30}}, {{{10, 10}, {5, 8}}}},
        UncoveredCase{"OneOverACorner", {{0, 0}, {40, 30}}, {{{-5, -5}, {10, 10}}}},
        UncoveredCase{
            "OverlappingCovers", {{0, 0}, {40, 30}}, {{{5, 5}, {10, 10}}, {{10, 8}, {10, 10}}}},
        UncoveredCase{
            "TouchingCovers", {{0, 0}, {40, 30}}, {{{5, 5}, {10, 10}}, {{15, 5}, {10, 10}}}},
        UncoveredCase{"ACoverLargerThanTheWhole", {{3, 3}, {20, 20}}, {{{0, 0}, {30, 30}}}},
        UncoveredCase{"ACoverOutside", {{0, 0}, {20, 20}}, {{{25, 25}, {5, 5}}}},
        UncoveredCase{"ABoardOfBubbles",
                      {{0, 0}, {48, 48}},
                      {{{1, 1}, {3, 3}},
                       {{6, 1}, {3, 3}},
                       {{11, 1}, {3, 3}},
                       {{1, 6}, {3, 3}},
                       {{6, 6}, {3, 3}},
                       {{11, 6}, {3, 3}},
                       {{1, 11}, {3, 3}},
                       {{16, 16}, {30, 2}}}}),
    CaseName());

// A square screen that shows the scene through its view, as the game's window does.
class Screen {
public:
    explicit Screen(unsigned int side) { resize(side); }

    void resize(unsigned int side) {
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

sf::Texture solidTexture(sf::Color colour) {
    sf::Texture texture;
    static_cast<void>(texture.loadFromImage(SfmlCompat::image({8, 8}, colour)));
    return texture;
}

// A square of the scene in a plain colour, drawn as a picture of eight texels a side.
sf::Sprite square(const sf::Texture& white, float left, float top, float side, sf::Color colour) {
    sf::Sprite sprite(white);
    sprite.setPosition({left, top});
    sprite.setScale({side / 8.f, side / 8.f});
    sprite.setColor(colour);
    return sprite;
}

sf::Texture checkerTexture() {
    sf::Image checker = SfmlCompat::image({8, 8}, sf::Color::Black);
    for (unsigned int y = 0; y < 8; ++y) {
        for (unsigned int x = 0; x < 8; ++x) {
            if ((x + y) % 2 == 0) {
                SfmlCompat::setPixel(checker, x, y, sf::Color::Yellow);
            }
        }
    }
    sf::Texture texture;
    static_cast<void>(texture.loadFromImage(checker));
    return texture;
}

// Every pixel of the square from corner, side pixels wide, is yellow or black as a checker whose
// squares are cell pixels wide.
void expectChecker(const sf::Image& shown, unsigned int corner, unsigned int cell,
                   unsigned int side) {
    for (unsigned int y = corner; y < corner + side; ++y) {
        for (unsigned int x = corner; x < corner + side; ++x) {
            const bool lit = ((x - corner) / cell + (y - corner) / cell) % 2 == 0;
            ASSERT_EQ(SfmlCompat::pixel(shown, x, y), lit ? sf::Color::Yellow : sf::Color::Black)
                << "at (" << x << ", " << y << ")";
        }
    }
}

struct WayCase : NamedCase {
    bool shaders;
    Drawing drawing;
};

class FractionalScaleTest : public testing::TestWithParam<WayCase> {};

// Pictures and texts land on the screen in the order drawn, each over what came before it,
// whichever way the art is drawn.
TEST_P(FractionalScaleTest, KeepsTheOrderOfPicturesAndTexts) {
    Screen screen(1152);
    FrameTargets targets(screen.target, GetParam().shaders);
    ASSERT_EQ(targets.planned.drawing, GetParam().drawing);
    const sf::Texture white = solidTexture(sf::Color::White);

    targets.clear();
    targets.drawPicture(square(white, 0.f, 0.f, 200.f, sf::Color::Blue));
    sf::RectangleShape text({200.f, 200.f});
    text.setPosition({100.f, 100.f});
    targets.drawText(text);
    targets.drawPicture(square(white, 200.f, 200.f, 200.f, sf::Color::Red));
    // Half covering: the edges are weighed, not darkened twice.
    targets.drawPicture(square(white, 500.f, 0.f, 100.f, sf::Color(255, 0, 0, 128)));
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
TEST_P(FractionalScaleTest, ArtPixelsOfTwoScenePixelsStayExactAtOneAndAHalf) {
    const sf::Texture checker = checkerTexture();
    sf::Sprite art(checker);
    art.setPosition({64.f, 64.f});
    art.setScale({2.f, 2.f});

    Screen screen(1152);
    FrameTargets targets(screen.target, GetParam().shaders);
    targets.clear();
    targets.drawPicture(art);
    targets.finish();
    expectChecker(screen.picture(), 96, 3, 24);
}

INSTANTIATE_TEST_SUITE_P(Ways, FractionalScaleTest,
                         testing::Values(WayCase{"ThroughTheShader", true, Drawing::Filtered},
                                         WayCase{"ThroughAPicture", false, Drawing::Picture}),
                         CaseName());

TEST(FrameTargetsTest, AtWholeScalesEveryArtPixelIsASquareOfWholePixels) {
    const sf::Texture checker = checkerTexture();
    sf::Sprite art(checker);
    art.setPosition({64.f, 64.f});
    art.setScale({2.f, 2.f});

    Screen screen(1536);
    FrameTargets targets(screen.target, true);
    targets.clear();
    targets.drawPicture(art);
    targets.finish();
    expectChecker(screen.picture(), 128, 4, 32);
}

// The scene of the game's own art: the background, the face, a row of bubbles of every colour,
// one gliding between two cells, on whole pixels of the scene but not of the screen, and the
// preview.
class ArtScene {
public:
    ArtScene()
        : background(loaded(AssetPaths::Background)), face(loaded(AssetPaths::faceImage(2))) {
        for (int column = 0; column < 8; ++column) {
            bubbles.push_back(std::make_unique<Bubble>(static_cast<float>(column * 64), 0.f,
                                                       column % BubbleColour::Count));
        }
        bubbles.push_back(std::make_unique<Bubble>(201.f, 97.f, BubbleColour::Blue));
        bubbles.push_back(std::make_unique<Bubble>(584.f, 64.f, BubbleColour::Yellow));
    }

    void draw(FrameTargets& targets) {
        targets.clear();
        sf::Sprite backgroundSprite(background);
        targets.drawPicture(backgroundSprite);
        sf::Sprite faceSprite(face);
        faceSprite.setPosition({608.f, 160.f});
        faceSprite.setScale({4.f, 4.f});
        targets.drawPicture(faceSprite);
        for (const auto& bubble : bubbles) {
            targets.drawBubble(*bubble);
        }
        targets.finish();
    }

    static sf::Texture loaded(const std::string& path) {
        sf::Texture texture;
        static_cast<void>(texture.loadFromFile(path));
        return texture;
    }

    sf::Texture background;
    sf::Texture face;
    std::vector<std::unique_ptr<Bubble>> bubbles;
};

// Each side of the picture smoothed down to the screen's size as a texture is, through its
// pixels' middles.
sf::Image smoothedDown(const sf::Image& large, unsigned int side) {
    const unsigned int from = large.getSize().x;
    const double ratio = static_cast<double>(from) / side;
    const auto sample = [&](double place, unsigned int& low, double& share) {
        const double at = std::clamp((place + 0.5) * ratio - 0.5, 0.0, from - 1.0);
        low = std::min(static_cast<unsigned int>(at), from - 2);
        share = at - low;
    };
    sf::Image small = SfmlCompat::image({side, side}, sf::Color::Black);
    for (unsigned int y = 0; y < side; ++y) {
        unsigned int top = 0;
        double down = 0.;
        sample(y, top, down);
        for (unsigned int x = 0; x < side; ++x) {
            unsigned int left = 0;
            double across = 0.;
            sample(x, left, across);
            const sf::Color a = SfmlCompat::pixel(large, left, top);
            const sf::Color b = SfmlCompat::pixel(large, left + 1, top);
            const sf::Color c = SfmlCompat::pixel(large, left, top + 1);
            const sf::Color d = SfmlCompat::pixel(large, left + 1, top + 1);
            const auto mix = [&](const auto& channel) {
                const double upper = channel(a) * (1 - across) + channel(b) * across;
                const double lower = channel(c) * (1 - across) + channel(d) * across;
                return static_cast<std::uint8_t>(std::lround(upper * (1 - down) + lower * down));
            };
            SfmlCompat::setPixel(small, x, y,
                                 sf::Color(mix([](const sf::Color& colour) { return colour.r; }),
                                           mix([](const sf::Color& colour) { return colour.g; }),
                                           mix([](const sf::Color& colour) { return colour.b; })));
        }
    }
    return small;
}

struct LookCase : NamedCase {
    unsigned int side;
    bool shaders;
};

class LookTest : public testing::TestWithParam<LookCase> {};

// The look at a fractional size is the scene at the next whole scale, every art pixel a square
// of whole pixels there, smoothed down: shown against that, pixel by pixel. The screen's own
// smoothing rounds its weights, which across the sharpest edges between art pixels, where the
// blend is steepest, can move a pixel by more than a level or two.
TEST_P(LookTest, IsTheNextWholeScaleSmoothedDown) {
    const LookCase& row = GetParam();
    ArtScene scene;
    const unsigned int whole = row.side / 768 + 1;
    Screen large(whole * 768);
    FrameTargets exact(large.target, row.shaders);
    ASSERT_EQ(exact.planned.drawing, Drawing::Straight);
    scene.draw(exact);
    const sf::Image wanted = smoothedDown(large.picture(), row.side);

    Screen screen(row.side);
    FrameTargets targets(screen.target, row.shaders);
    scene.draw(targets);
    const sf::Image shown = screen.picture();

    int largest = 0;
    int offByMore = 0;
    for (unsigned int y = 0; y < row.side; ++y) {
        for (unsigned int x = 0; x < row.side; ++x) {
            const sf::Color a = SfmlCompat::pixel(shown, x, y);
            const sf::Color b = SfmlCompat::pixel(wanted, x, y);
            const int off =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            largest = std::max(largest, off);
            offByMore += off > 2 ? 1 : 0;
        }
    }
    EXPECT_LE(offByMore, static_cast<int>(row.side * row.side / 1000))
        << "pixels more than two levels off; the largest is " << largest;
}

INSTANTIATE_TEST_SUITE_P(Sizes, LookTest,
                         testing::Values(LookCase{"AQuarterMore", 960, true},
                                         LookCase{"ASmallScreensWindow", 720, true},
                                         LookCase{"AQuarterMoreWithoutShaders", 960, false},
                                         LookCase{"ASmallScreensWindowWithoutShaders", 720, false}),
                         CaseName());

struct BatchCase : NamedCase {
    unsigned int side;
};

class BubbleBatchTest : public testing::TestWithParam<BatchCase> {};

// Bubbles of one picture go onto the screen together; one whose picture is another keeps it,
// between them, and whatever is drawn between bubbles stays between them.
TEST_P(BubbleBatchTest, EveryBubbleShowsItsOwnPicture) {
    const unsigned int side = GetParam().side;
    Screen screen(side);
    FrameTargets targets(screen.target, true);
    const sf::Texture white = solidTexture(sf::Color::White);
    Bubble first(0.f, 0.f, BubbleColour::Red);
    Bubble other(64.f, 0.f, -1);
    other.texture.update(SfmlCompat::image(other.texture.getSize(), sf::Color::Green));
    Bubble last(128.f, 0.f, BubbleColour::Red);
    Bubble covered(192.f, 0.f, BubbleColour::Red);
    Bubble over(192.f, 0.f, BubbleColour::Blue);

    targets.clear();
    targets.drawBubble(first);
    targets.drawBubble(other);
    targets.drawBubble(last);
    targets.drawBubble(covered);
    targets.drawPicture(square(white, 192.f, 0.f, 64.f, sf::Color::White));
    targets.drawBubble(over);
    targets.finish();

    const sf::Image shown = screen.picture();
    const float pixels = static_cast<float>(side) / 768.f;
    const auto at = [&](float sceneX) {
        return SfmlCompat::pixel(shown, static_cast<unsigned int>(sceneX * pixels),
                                 static_cast<unsigned int>(32.f * pixels));
    };
    const auto reddish = [](sf::Color colour) {
        return colour.r > 100 && colour.g == 0 && colour.b == 0;
    };
    EXPECT_TRUE(reddish(at(32.f))) << "the first bubble";
    EXPECT_EQ(at(96.f), sf::Color::Green) << "the bubble of another picture";
    EXPECT_TRUE(reddish(at(160.f))) << "the bubble after it";
    const sf::Color top = at(224.f);
    EXPECT_TRUE(top.b > 100 && top.r == 0 && top.g == 0) << "the bubble over the square";
    EXPECT_EQ(SfmlCompat::pixel(shown, static_cast<unsigned int>(193.f * pixels),
                                static_cast<unsigned int>(1.f * pixels)),
              sf::Color::White)
        << "the square over the covered bubble";
}

INSTANTIATE_TEST_SUITE_P(Sizes, BubbleBatchTest,
                         testing::Values(BatchCase{"TheScenesOwnSize", 768},
                                         BatchCase{"AQuarterMore", 960}),
                         CaseName());

// The screen grows, as when the window moves to a monitor of another scale: once fitted again
// the frame is the one a new set of targets draws at that size.
TEST(FrameTargetsTest, FittedAgainDrawsAsIfMadeAtTheNewSize) {
    ArtScene scene;
    Screen grown(768);
    FrameTargets targets(grown.target, true);
    scene.draw(targets);
    grown.resize(960);
    targets.fit();
    EXPECT_EQ(targets.planned.drawing, Drawing::Filtered);
    EXPECT_FLOAT_EQ(targets.pixelsPerScenePixel(), 1.25f);
    scene.draw(targets);
    const sf::Image refitted = grown.picture();

    Screen fresh(960);
    FrameTargets made(fresh.target, true);
    scene.draw(made);
    const sf::Image wanted = fresh.picture();
    ASSERT_EQ(refitted.getSize(), wanted.getSize());
    for (unsigned int y = 0; y < 960; ++y) {
        for (unsigned int x = 0; x < 960; ++x) {
            ASSERT_EQ(SfmlCompat::pixel(refitted, x, y), SfmlCompat::pixel(wanted, x, y))
                << "at (" << x << ", " << y << ")";
        }
    }
}

} // namespace
