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
#include <SFML/Graphics/View.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string pictureMessage = Messages::PictureFailure;

// The window-sized target the frame draws into, read back pixel by pixel.
class Canvas {
public:
    explicit Canvas(unsigned int side = 768) {
        static_cast<void>(SfmlCompat::resize(canvas, {side, side}));
        canvas.setView(sf::View(sf::FloatRect({0.f, 0.f}, {768.f, 768.f})));
        shown.emplace(canvas, true);
    }
    // The frame's targets on it, cleared.
    FrameTargets& frame() {
        shown->clear();
        return *shown;
    }
    FrameTargets& targets() { return *shown; }
    sf::Image picture() {
        canvas.display();
        return canvas.getTexture().copyToImage();
    }

private:
    sf::RenderTexture canvas;
    std::optional<FrameTargets> shown;
};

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
    Canvas canvas;
    canvas.frame().drawPicture(hud.backgroundSprite);
    hud.drawBanner(canvas.targets(), 0.f);
    canvas.targets().finish();
    const sf::Image picture = canvas.picture();
    for (const unsigned int corner : {0u, 767u}) {
        EXPECT_EQ(SfmlCompat::pixel(picture, corner, corner), sf::Color(0, 0, 90))
            << "the background fills the scene, with the banner still above it";
    }
}

TEST_F(HudTest, BothPicturesMissingWriteTheSameLineTwice) {
    AssetFolder::remove(AssetPaths::Background);
    AssetFolder::remove(AssetPaths::GameOverBanner);
    testing::internal::CaptureStderr();
    Hud hud(*font);
    const std::string captured = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLine(captured, pictureMessage), 2) << captured;
    EXPECT_EQ(hud.bannerSprite.getPosition(), sf::Vector2f(0.f, -768.f));
    Canvas canvas;
    canvas.frame().drawPicture(hud.backgroundSprite);
    hud.drawBanner(canvas.targets(), 1.f);
    canvas.targets().finish();
    EXPECT_EQ(SfmlCompat::pixel(canvas.picture(), 300, 300), sf::Color::Black)
        << "the frame's black shows through both";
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

// A text drawn on a plain blue canvas of that side: the rectangle of each of its lines, in scene
// pixels. The text's colours hold no blue, so how much a pixel has lost of it is how much of the
// pixel the text covers, and an edge stands that share of its outermost pixel in from it.
struct LineBounds {
    float left;
    float right;
    float bottom;
};

std::vector<LineBounds> linesShown(const sf::Drawable& text, unsigned int side) {
    sf::RenderTexture canvas;
    static_cast<void>(SfmlCompat::resize(canvas, {side, side}));
    canvas.setView(sf::View(sf::FloatRect({0.f, 0.f}, {768.f, 768.f})));
    canvas.clear(sf::Color::Blue);
    canvas.draw(text);
    canvas.display();
    const sf::Image picture = canvas.getTexture().copyToImage();
    const auto covered = [&](unsigned int x, unsigned int y) {
        return 1.f - static_cast<float>(SfmlCompat::pixel(picture, x, y).b) / 255.f;
    };
    const float pixels = static_cast<float>(side) / 768.f;
    std::vector<LineBounds> lines;
    std::vector<float> columns;
    float lowestRow = 0.f;
    unsigned int lowestY = 0;
    const auto endLine = [&] {
        const auto first =
            std::find_if(columns.begin(), columns.end(), [](float share) { return share > 0.f; });
        const auto last =
            std::find_if(columns.rbegin(), columns.rend(), [](float share) { return share > 0.f; });
        const auto left = static_cast<float>(first - columns.begin());
        const auto right = static_cast<float>(columns.rend() - last);
        lines.push_back({(left + 1.f - *first) / pixels, (right - 1.f + *last) / pixels,
                         (static_cast<float>(lowestY) + lowestRow) / pixels});
        columns.clear();
    };
    for (unsigned int y = 0; y < side; ++y) {
        float row = 0.f;
        for (unsigned int x = 0; x < side; ++x) {
            row = std::max(row, covered(x, y));
        }
        if (row == 0.f) {
            if (!columns.empty()) {
                endLine();
            }
            continue;
        }
        columns.resize(side, 0.f);
        for (unsigned int x = 0; x < side; ++x) {
            columns[x] = std::max(columns[x], covered(x, y));
        }
        lowestRow = row;
        lowestY = y;
    }
    return lines;
}

struct SharpCase : NamedCase {
    std::string first;
};

class SharpTextTest : public HudTest, public testing::WithParamInterface<SharpCase> {};

// At every window size each line of a text stands where the scene's own size puts it, as wide
// and on the same baseline, to within a scene pixel, though it is rasterised at the window's; in
// a window smaller than the scene, to within one of the window's pixels, which are larger.
TEST_P(SharpTextTest, LinesKeepTheirWidthAndBaselineAtEverySize) {
    sf::Text text = SfmlCompat::text(*font);
    Hud::setUpText(text, *font, {584.f, 8.f}, GetParam().first);
    const std::vector<LineBounds> wanted = linesShown(text, 768);
    ASSERT_FALSE(wanted.empty());
    SharpText sharp(text);
    for (const unsigned int side : {600u, 720u, 960u, 1152u, 1344u, 1536u, 2160u}) {
        const float pixels = static_cast<float>(side) / 768.f;
        sharp.fit(pixels);
        const std::vector<LineBounds> shown = linesShown(sharp, side);
        const float near = std::max(1.f, 1.f / pixels);
        SCOPED_TRACE("window " + std::to_string(side));
        ASSERT_EQ(shown.size(), wanted.size());
        for (std::size_t line = 0; line < shown.size(); ++line) {
            SCOPED_TRACE("line " + std::to_string(line + 1));
            EXPECT_NEAR(shown[line].left, wanted[line].left, near);
            EXPECT_NEAR(shown[line].right, wanted[line].right, near);
            EXPECT_NEAR(shown[line].bottom, wanted[line].bottom, near);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Strings, SharpTextTest,
                         testing::Values(SharpCase{"TheFirstScore", {"Score: 0\nLevel: 0"}},
                                         SharpCase{"ALaterScore", {"Score: 1750\nLevel: 5"}},
                                         SharpCase{"OneHeld", {"4"}},
                                         SharpCase{"ManyHeld", {"12"}}),
                         CaseName());

struct SceneArtCase : NamedCase {
    unsigned int side;
};

class SceneArtTest : public HudTest, public testing::WithParamInterface<SceneArtCase> {};

// A background or banner of any size fills the scene, as the game's own of the scene's size
// does: one of twice the size is not shown by its top-left quarter.
TEST_P(SceneArtTest, FillsTheScene) {
    const unsigned int side = GetParam().side;
    AssetFolder::writeImage(AssetPaths::Background, side, side, sf::Color(0, 0, 90));
    AssetFolder::writeImage(AssetPaths::GameOverBanner, side, side, sf::Color::Red);
    Hud hud(*font);
    Canvas canvas;
    canvas.frame().drawPicture(hud.backgroundSprite);
    canvas.targets().finish();
    sf::Image picture = canvas.picture();
    for (const unsigned int corner : {0u, 767u}) {
        EXPECT_EQ(SfmlCompat::pixel(picture, corner, corner), sf::Color(0, 0, 90));
    }
    hud.bannerSprite.setPosition({0.f, 0.f});
    hud.drawBanner(canvas.frame(), 0.f);
    canvas.targets().finish();
    picture = canvas.picture();
    for (const unsigned int corner : {0u, 767u}) {
        EXPECT_EQ(SfmlCompat::pixel(picture, corner, corner), sf::Color::Red);
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SceneArtTest,
                         testing::Values(SceneArtCase{"TheScenesOwn", 768},
                                         SceneArtCase{"Twice", 1536},
                                         SceneArtCase{"FourTimes", 3072},
                                         SceneArtCase{"Half", 384}),
                         CaseName());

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
        hud.drawBanner(canvas.frame(), bannerCase.frameTimes[frame]);
        canvas.targets().finish();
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
