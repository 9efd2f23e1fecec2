#include "main/Hud.h"

#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/Messages.h"
#include "platform/System.h"
#include "support/AssetFolder.h"
#include "support/StderrLines.h"
#include "support/TableCases.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string pictureMessage = Messages::PictureFailure;

class HudTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        font = new sf::Font();
        ASSERT_TRUE(SfmlCompat::loadFont(*font, System::fontPath()));
    }
    static void TearDownTestSuite() {
        delete font;
        font = nullptr;
    }

    void SetUp() override {
        AssetFolder::writeImage(AssetPaths::BubbleImage, 32, 32);
        writePictures();
    }

    static void writePictures() {
        AssetFolder::writeImage(AssetPaths::Background, 768, 768, sf::Color(0, 0, 90));
        AssetFolder::writeImage(AssetPaths::GameOverBanner, 768, 768, sf::Color::Red);
    }

    static void expectText(const sf::Text& text, sf::Vector2f position, const std::string& first) {
        EXPECT_EQ(SfmlCompat::fontOf(text), font);
        EXPECT_EQ(text.getPosition(), position);
        EXPECT_EQ(text.getCharacterSize(), 24u);
        EXPECT_EQ(text.getFillColor(), sf::Color::Yellow);
        EXPECT_EQ(text.getOutlineColor(), sf::Color::Black);
        EXPECT_FLOAT_EQ(text.getOutlineThickness(), 3.f);
        EXPECT_EQ(text.getString().toAnsiString(), first);
    }

    static sf::Font* font;
    AssetFolder folder;
};

sf::Font* HudTest::font = nullptr;

TEST_F(HudTest, StartsWithItsTextsPreviewAndPictures) {
    std::srand(4242);
    const int firstColour = BubbleColour::random();
    std::srand(4242);
    testing::internal::CaptureStderr();
    Hud hud(*font);
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLine(captured, pictureMessage), 0) << captured;

    expectText(hud.scoreText, {584.f, 8.f}, "Score: 0\nLevel: 0");
    expectText(hud.heldCountText, {616.f, 96.f}, "0");
    ASSERT_NE(hud.heldPreview, nullptr);
    EXPECT_EQ(hud.heldPreview->sprite.getPosition(), sf::Vector2f(584.f, 64.f));
    EXPECT_EQ(hud.heldPreview->colour, firstColour)
        << "one draw from the generator colours the preview";
    EXPECT_EQ(SfmlCompat::textureOf(hud.backgroundSprite), &hud.backgroundTexture);
    EXPECT_EQ(hud.backgroundSprite.getPosition(), sf::Vector2f(0.f, 0.f));
    EXPECT_EQ(hud.backgroundTexture.getSize(), sf::Vector2u(768, 768));
    EXPECT_EQ(SfmlCompat::textureOf(hud.bannerSprite), &hud.bannerTexture);
    EXPECT_EQ(hud.bannerSprite.getPosition(), sf::Vector2f(0.f, -768.f));
    EXPECT_EQ(hud.bannerTexture.getSize(), sf::Vector2u(768, 768));
}

TEST_F(HudTest, BothPicturesMissingWriteTheSameLineTwice) {
    AssetFolder::remove(AssetPaths::Background);
    AssetFolder::remove(AssetPaths::GameOverBanner);
    testing::internal::CaptureStderr();
    Hud hud(*font);
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLine(captured, pictureMessage), 2) << captured;
    EXPECT_EQ(SfmlCompat::textureOf(hud.backgroundSprite), &hud.backgroundTexture);
    EXPECT_EQ(SfmlCompat::textureOf(hud.bannerSprite), &hud.bannerTexture);
    EXPECT_EQ(hud.bannerSprite.getPosition(), sf::Vector2f(0.f, -768.f));
}

TEST_F(HudTest, ScoreTextShowsTheScoreAndTheWholeLevel) {
    Hud hud(*font);
    const std::pair<int, const char*> rows[] = {
        {0, "Score: 0\nLevel: 0"},     {349, "Score: 349\nLevel: 0"},
        {350, "Score: 350\nLevel: 1"}, {699, "Score: 699\nLevel: 1"},
        {700, "Score: 700\nLevel: 2"}, {1750, "Score: 1750\nLevel: 5"},
        {0, "Score: 0\nLevel: 0"}};
    for (const auto& [score, text] : rows) {
        hud.refreshScoreText(score);
        EXPECT_EQ(hud.scoreText.getString().toAnsiString(), text);
        EXPECT_EQ(Hud::scoreString(score), text);
    }
}

struct RasterCase : NamedCase {
    float pixelsPerScenePixel;
    sf::Vector2f place;
    unsigned int characterSize;
    float scale;
    sf::Vector2f position;
};

class TextRasterTest : public testing::TestWithParam<RasterCase> {};

// A glyph's pixel falls on one of the window's where the text is rasterised at the window's
// resolution, scaled back by as much, from a place on the window's pixel grid; its outline is
// the scene's three pixels.
TEST_P(TextRasterTest, RasterisesAtTheWindowsResolutionFromAPlaceOnItsGrid) {
    const RasterCase& row = GetParam();
    const Hud::TextRaster raster = Hud::textRaster(row.place, row.pixelsPerScenePixel);
    EXPECT_EQ(raster.characterSize, row.characterSize);
    EXPECT_FLOAT_EQ(raster.scale, row.scale);
    EXPECT_FLOAT_EQ(raster.outlineThickness * raster.scale, 3.f);
    EXPECT_FLOAT_EQ(raster.position.x, row.position.x);
    EXPECT_FLOAT_EQ(raster.position.y, row.position.y);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TextRasterTest,
    testing::Values(
        RasterCase{"TheScenesOwnSize", 1.f, {584.f, 8.f}, 24, 1.f, {584.f, 8.f}},
        RasterCase{"Twice", 2.f, {584.f, 8.f}, 48, 0.5f, {584.f, 8.f}},
        RasterCase{"AndAHalf", 1.5f, {616.f, 96.f}, 36, 1.f / 1.5f, {616.f, 96.f}},
        RasterCase{"AQuarterMore", 1.25f, {584.f, 8.f}, 30, 0.8f, {584.f, 8.f}},
        // 720 pixels: the size rounds to a whole pixel, the place onto the window's grid.
        RasterCase{"ASmallScreensWindow",
                   0.9375f,
                   {584.f, 8.f},
                   23,
                   1.f / 0.9375f,
                   {548.f / 0.9375f, 8.f / 0.9375f}},
        RasterCase{"TheSmallestWindow", 0.25f, {584.f, 8.f}, 6, 4.f, {584.f, 8.f}},
        RasterCase{"SmallerThanAnyWindow", 0.01f, {584.f, 8.f}, 6, 4.f, {584.f, 8.f}},
        RasterCase{"LargerThanAnyWindow", 10.f, {584.f, 8.f}, 96, 0.25f, {584.f, 8.f}},
        RasterCase{"NotANumber", std::nanf(""), {584.f, 8.f}, 6, 4.f, {584.f, 8.f}}),
    CaseName());

// Whatever the resolution that the texts are rasterised at, they keep the scene's size and
// place. The font's hinting rounds each size's glyphs its own way, by up to a few per cent.
TEST_F(HudTest, TextsKeepTheScenesSizeAndPlaceAtEveryResolution) {
    const sf::FloatRect unscaled = Hud(*font).scoreText.getGlobalBounds();
    const sf::Vector2f place = SfmlCompat::rectPosition(unscaled);
    const sf::Vector2f size = SfmlCompat::rectSize(unscaled);
    for (const float pixels : {0.78125f, 0.9375f, 1.25f, 1.5f, 1.75f, 2.f, 3.f, 4.f}) {
        const sf::FloatRect bounds = Hud(*font, pixels).scoreText.getGlobalBounds();
        SCOPED_TRACE(pixels);
        EXPECT_NEAR(SfmlCompat::rectPosition(bounds).x, place.x, 2.5f);
        EXPECT_NEAR(SfmlCompat::rectPosition(bounds).y, place.y, 2.5f);
        EXPECT_NEAR(SfmlCompat::rectSize(bounds).x, size.x, size.x * 0.06f);
        EXPECT_NEAR(SfmlCompat::rectSize(bounds).y, size.y, size.y * 0.04f);
    }
}

// The window-sized target the frame draws into, read back pixel by pixel.
class Canvas {
public:
    Canvas() { static_cast<void>(SfmlCompat::resize(canvas, {768, 768})); }
    sf::RenderTarget& clear() {
        canvas.clear(sf::Color::Black);
        return canvas;
    }
    // The frame's targets on it, cleared.
    FrameTargets& frame() {
        if (!targets) {
            targets.emplace(canvas);
        }
        targets->clear();
        return *targets;
    }
    sf::Image picture() {
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

private:
    sf::RenderTexture canvas;
    std::optional<FrameTargets> targets;
};

struct BannerCase : NamedCase {
    float startY;
    std::vector<float> frameTimes;
    std::vector<float> expectedY;
};

class BannerTest : public HudTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(BannerTest, SlidesDownAndStopsExactlyAtTheTop) {
    const BannerCase& bannerCase = GetParam();
    Hud hud(*font);
    hud.bannerSprite.setPosition({0.f, bannerCase.startY});
    Canvas canvas;
    for (std::size_t frame = 0; frame < bannerCase.frameTimes.size(); ++frame) {
        hud.drawBanner(canvas.clear(), bannerCase.frameTimes[frame]);
        const float y = bannerCase.expectedY[frame];
        SCOPED_TRACE("frame " + std::to_string(frame + 1));
        EXPECT_EQ(hud.bannerSprite.getPosition(), sf::Vector2f(0.f, y));

        const sf::Image picture = canvas.picture();
        const int bottom = static_cast<int>(y) + 768;
        if (bottom > 0) {
            EXPECT_EQ(SfmlCompat::pixel(picture, 10, static_cast<unsigned int>(bottom - 1)),
                      sf::Color::Red)
                << "the banner is drawn";
        }
        if (bottom < 768) {
            EXPECT_EQ(SfmlCompat::pixel(picture, 10, static_cast<unsigned int>(bottom)),
                      sf::Color::Black);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, BannerTest,
    testing::Values(BannerCase{"TenthOfASecond", -768.f, {0.1f}, {-643.f}},
                    BannerCase{"OneLongFrameStopsAtTheTopNotBelowIt", -768.f, {1.f}, {0.f}},
                    BannerCase{"TenthsAllTheWay",
                               -768.f,
                               {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f},
                               {-643.f, -518.f, -393.f, -268.f, -143.f, -18.f, 0.f, 0.f}},
                    BannerCase{"ZeroFrameTimeKeepsItInPlace", -768.f, {0.f}, {-768.f}},
                    BannerCase{"StaysAtTheTop", 0.f, {0.1f, 1.f, 5.f}, {0.f, 0.f, 0.f}}),
    CaseName());

bool looksYellow(sf::Color colour) {
    return colour.r > 200 && colour.g > 200 && colour.b < 60;
}

TEST_F(HudTest, HeldStepDrawsOnlyWhileBubblesAreHeld) {
    Hud hud(*font);
    Canvas canvas;
    const int previewColour = hud.heldPreview->colour;

    for (const int nothingHeld : {0, -1}) {
        hud.drawHeld(canvas.frame(), BubbleColour::Blue, nothingHeld);
        EXPECT_EQ(SfmlCompat::pixel(canvas.picture(), 588, 68), sf::Color::Black);
        EXPECT_EQ(hud.heldCountText.getString().toAnsiString(), "0");
        EXPECT_EQ(hud.heldPreview->colour, previewColour);
    }

    hud.drawHeld(canvas.frame(), BubbleColour::Blue, 4);
    const sf::Image picture = canvas.picture();
    EXPECT_EQ(SfmlCompat::pixel(picture, 588, 68), sf::Color::Blue);
    EXPECT_EQ(SfmlCompat::pixel(picture, 644, 124), sf::Color::Blue)
        << "the preview is drawn twice its size";
    EXPECT_EQ(hud.heldCountText.getString().toAnsiString(), "4");
    const sf::FloatRect countArea = hud.heldCountText.getGlobalBounds();
    const sf::Vector2f areaStart = SfmlCompat::rectPosition(countArea);
    const sf::Vector2f areaEnd = areaStart + SfmlCompat::rectSize(countArea);
    int yellowPixels = 0;
    const auto first = [](float edge) { return static_cast<unsigned int>(edge); };
    const auto pastLast = [](float edge) { return static_cast<unsigned int>(std::ceil(edge)); };
    for (unsigned int y = first(areaStart.y); y < pastLast(areaEnd.y); ++y) {
        for (unsigned int x = first(areaStart.x); x < pastLast(areaEnd.x); ++x) {
            yellowPixels += looksYellow(SfmlCompat::pixel(picture, x, y)) ? 1 : 0;
        }
    }
    EXPECT_GT(yellowPixels, 0) << "the count stands on top of the preview";

    hud.drawHeld(canvas.frame(), BubbleColour::Green, 0);
    EXPECT_EQ(hud.heldCountText.getString().toAnsiString(), "4") << "kept while nothing is held";
    EXPECT_EQ(hud.heldPreview->colour, BubbleColour::Blue);
}

TEST_F(HudTest, HeldStepRewritesTheCountBeforeEveryDraw) {
    Hud hud(*font);
    Canvas canvas;
    hud.drawHeld(canvas.frame(), BubbleColour::Yellow, 4);
    hud.heldCountText.setString("stale");
    hud.drawHeld(canvas.frame(), BubbleColour::Yellow, 4);
    EXPECT_EQ(hud.heldCountText.getString().toAnsiString(), "4");
    hud.drawHeld(canvas.frame(), BubbleColour::Yellow, 7);
    EXPECT_EQ(hud.heldCountText.getString().toAnsiString(), "7");
    EXPECT_EQ(SfmlCompat::pixel(canvas.picture(), 588, 68), sf::Color::Yellow);
}

} // namespace
