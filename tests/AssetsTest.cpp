#include "compat/SfmlCompat.h"
#include "layout/AssetPaths.h"
#include "layout/BubbleColours.h"
#include "layout/Layout.h"
#include "layout/WindowIcon.h"
#include "support/TableCases.h"

#include <SFML/Audio/InputSoundFile.hpp>
#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Image.hpp>
#include <SFML/System/Time.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {
// The build folder, which holds the generated Assets and icons folders.
const std::string assetRoot = QUORVANE_ASSET_ROOT;
const std::string smallIcon = AssetPaths::icon(64);
const std::string middleIcon = AssetPaths::icon(128);
const std::string largeIcon = AssetPaths::icon(256);
constexpr unsigned int bubbleSize = Layout::BubblePictureSize;
constexpr unsigned int playerSize = Layout::PlayerPictureSize;
constexpr unsigned int windowSize = Layout::WindowSize;

sf::Image loadPicture(const std::string& relativePath) {
    sf::Image picture;
    EXPECT_TRUE(picture.loadFromFile(assetRoot + "/" + relativePath)) << relativePath;
    return picture;
}

enum class Corners { Clear, Opaque };

// Each file's case is named by its path.
struct PictureCase : NamedCase {
    unsigned int width;
    unsigned int height;
    Corners corners;
};

class AssetPictureTest : public testing::TestWithParam<PictureCase> {};

// The game places and scales every picture by these sizes: the bubble and Glorp at twice
// their size in 64-pixel cells, the background and the banner over the whole window.
TEST_P(AssetPictureTest, LoadsWithItsSizeAndItsCorners) {
    const PictureCase& row = GetParam();
    const sf::Image picture = loadPicture(row.name);
    ASSERT_EQ(picture.getSize().x, row.width);
    ASSERT_EQ(picture.getSize().y, row.height);
    const unsigned int right = row.width - 1;
    const unsigned int bottom = row.height - 1;
    for (const sf::Color corner :
         {SfmlCompat::pixel(picture, 0, 0), SfmlCompat::pixel(picture, right, 0),
          SfmlCompat::pixel(picture, 0, bottom), SfmlCompat::pixel(picture, right, bottom)}) {
        if (row.corners == Corners::Clear) {
            EXPECT_EQ(corner.a, 0) << "the picture is not cut out";
        } else {
            EXPECT_EQ(corner.a, 255) << "the frame's black would show through";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, AssetPictureTest,
    testing::Values(PictureCase{{AssetPaths::BubbleImage}, bubbleSize, bubbleSize, Corners::Clear},
                    PictureCase{{AssetPaths::PlayerImage}, playerSize, playerSize, Corners::Clear},
                    PictureCase{{AssetPaths::Background}, windowSize, windowSize, Corners::Opaque},
                    PictureCase{
                        {AssetPaths::GameOverBanner}, windowSize, windowSize, Corners::Clear},
                    PictureCase{{smallIcon.c_str()}, 64, 64, Corners::Clear},
                    PictureCase{{middleIcon.c_str()}, 128, 128, Corners::Clear},
                    PictureCase{{largeIcon.c_str()}, 256, 256, Corners::Clear}),
    CaseName());

// The window's icon is compiled into the game; it must show what the desktop's smallest icon shows,
// pixel for pixel and in the order the window library reads them.
TEST(WindowIconPixels, AreTheSmallestDesktopIcon) {
    const sf::Image desktopIcon = loadPicture(smallIcon);
    ASSERT_EQ(desktopIcon.getSize(), sf::Vector2u(WindowIcon::Width, WindowIcon::Height));
    const unsigned char* desktopPixels = desktopIcon.getPixelsPtr();
    const unsigned int byteCount = WindowIcon::Width * WindowIcon::Height * 4;
    EXPECT_TRUE(std::equal(WindowIcon::Pixels, WindowIcon::Pixels + byteCount, desktopPixels));
}

// Every face is drawn through the rectangle of the neutral face at the mood character's scale
// from its place, so all of them share that size and fit the strip up to the window's right
// edge; their outermost pixels stay clear, since the background's frame shows there; and no two
// moods may look alike.
TEST(NpcFacePictures, ShareOneSizeThatFitsTheStripAndDifferFromEachOther) {
    const sf::Image start = loadPicture(AssetPaths::faceImage(NpcFace::Neutral));
    constexpr unsigned int scale = Layout::NpcScale;
    EXPECT_GE(start.getSize().x, 16u);
    EXPECT_LE(static_cast<unsigned int>(Layout::NpcBox.left) + scale * start.getSize().x,
              windowSize);
    EXPECT_LE(static_cast<unsigned int>(Layout::NpcBox.top) + scale * start.getSize().y,
              windowSize);
    std::vector<sf::Image> faces;
    for (int index = 0; index < NpcFace::Count; ++index) {
        faces.push_back(loadPicture(AssetPaths::faceImage(index)));
        ASSERT_EQ(faces.back().getSize(), start.getSize()) << "face " << index;
        const sf::Image& face = faces.back();
        const unsigned int last = face.getSize().x - 1;
        for (unsigned int along = 0; along <= last; ++along) {
            for (const sf::Vector2u edge : {sf::Vector2u(along, 0), sf::Vector2u(along, last),
                                            sf::Vector2u(0, along), sf::Vector2u(last, along)}) {
                EXPECT_EQ(SfmlCompat::pixel(face, edge.x, edge.y).a, 0)
                    << "face " << index << " covers the frame at " << edge.x << "," << edge.y;
            }
        }
    }
    const sf::Vector2u size = start.getSize();
    for (std::size_t first = 0; first < faces.size(); ++first) {
        for (std::size_t second = first + 1; second < faces.size(); ++second) {
            int differing = 0;
            for (unsigned int y = 0; y < size.y; ++y) {
                for (unsigned int x = 0; x < size.x; ++x) {
                    differing += SfmlCompat::pixel(faces[first], x, y) !=
                                 SfmlCompat::pixel(faces[second], x, y);
                }
            }
            EXPECT_GE(differing, 20) << "faces " << first << " and " << second << " look alike";
        }
    }
}

struct TintCase : NamedCase {
    sf::Color tint;
};

class BubblePictureTintTest : public testing::TestWithParam<TintCase> {};

std::vector<TintCase> bubbleTints() {
    std::vector<TintCase> tints;
    for (const BubbleColour::Look& look : BubbleColour::looks) {
        tints.push_back({{look.name}, look.tint});
    }
    return tints;
}

// The nearest of the four bubble colours and black, for a pixel the way the game shows it.
const char* nearestColourName(sf::Color shown) {
    std::vector<TintCase> candidates = bubbleTints();
    candidates.push_back({{"Black"}, sf::Color::Black});
    const char* nearest = "";
    int nearestDistance = -1;
    for (const TintCase& candidate : candidates) {
        const int dr = shown.r - candidate.tint.r;
        const int dg = shown.g - candidate.tint.g;
        const int db = shown.b - candidate.tint.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearest = candidate.name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

// The game tints the one bubble picture by multiplying it with a pure colour; a picture that is
// dark or coloured would turn some tints black or make two of them look alike.
TEST_P(BubblePictureTintTest, OpaqueCentreReadsAsItsColour) {
    const TintCase& row = GetParam();
    const sf::Image bubble = loadPicture(AssetPaths::BubbleImage);
    ASSERT_EQ(bubble.getSize(), sf::Vector2u(bubbleSize, bubbleSize));
    // The middle half of the picture each way.
    for (unsigned int y = bubbleSize / 4; y < bubbleSize * 3 / 4; ++y) {
        for (unsigned int x = bubbleSize / 4; x < bubbleSize * 3 / 4; ++x) {
            const sf::Color picture = SfmlCompat::pixel(bubble, x, y);
            ASSERT_EQ(picture.a, 255) << "centre pixel " << x << "," << y << " is not opaque";
            const sf::Color shown = picture * row.tint;
            ASSERT_STREQ(nearestColourName(shown), row.name) << "at " << x << "," << y;
            const int brightest = std::max({shown.r, shown.g, shown.b});
            EXPECT_GE(brightest, 160) << "too dark at " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, BubblePictureTintTest, testing::ValuesIn(bubbleTints()),
                         CaseName());

struct SoundCase : NamedCase {
    float seconds;
};

class AssetSoundTest : public testing::TestWithParam<SoundCase> {};

// The sample format as the file's header states it: format tag and bits per sample.
struct WaveFormat {
    int formatTag = 0;
    int bitsPerSample = 0;
};

WaveFormat readWaveFormat(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    auto number = [&bytes](std::size_t at, int size) {
        int value = 0;
        for (int index = size - 1; index >= 0; --index) {
            value = value * 256 + bytes[at + static_cast<std::size_t>(index)];
        }
        return value;
    };
    WaveFormat format;
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF") {
        return format;
    }
    for (std::size_t chunk = 12; chunk + 8 <= bytes.size();
         chunk += 8 + static_cast<std::size_t>(number(chunk + 4, 4))) {
        if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(chunk),
                        bytes.begin() + static_cast<std::ptrdiff_t>(chunk) + 4) == "fmt " &&
            chunk + 24 <= bytes.size()) {
            format.formatTag = number(chunk + 8, 2);
            format.bitsPerSample = number(chunk + 22, 2);
            break;
        }
    }
    return format;
}

TEST_P(AssetSoundTest, LoadsAsShortAudibleMonoWithoutClicks) {
    const SoundCase& row = GetParam();
    const std::string path = assetRoot + "/" + row.name;
    sf::InputSoundFile file;
    ASSERT_TRUE(file.openFromFile(path));
    EXPECT_EQ(file.getChannelCount(), 1u);
    EXPECT_EQ(file.getSampleRate(), 44100u);
    const WaveFormat format = readWaveFormat(path);
    EXPECT_EQ(format.formatTag, 1) << "not plain PCM";
    EXPECT_EQ(format.bitsPerSample, 16);
    EXPECT_NEAR(file.getDuration().asSeconds(), row.seconds, row.seconds * 0.2f);

    std::vector<std::int16_t> samples(static_cast<std::size_t>(file.getSampleCount()));
    ASSERT_EQ(file.read(samples.data(), samples.size()), samples.size());
    ASSERT_FALSE(samples.empty());
    int peak = 0;
    for (const std::int16_t sample : samples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    }
    // The game plays these at volume 5 and 10 of 100, so quiet files would not be heard.
    EXPECT_GE(peak, 16000) << "the sound is too quiet";
    // A sound that starts or stops away from zero clicks.
    EXPECT_LE(std::abs(static_cast<int>(samples.front())), 300);
    EXPECT_LE(std::abs(static_cast<int>(samples.back())), 300);
}

INSTANTIATE_TEST_SUITE_P(Assets, AssetSoundTest,
                         testing::Values(SoundCase{{AssetPaths::RowSound}, 0.15f},
                                         SoundCase{{AssetPaths::BurstSound}, 0.1f}),
                         CaseName());

// Two points of the background, both taken from the layout that the game draws by, and whether
// the picture shows them alike. A panel painted by numbers of its own drifts from the game.
enum class Shows { Alike, Apart };

struct ArtCase : NamedCase {
    Layout::Point first;
    Shows relation;
    Layout::Point second;
};

class BackgroundArtTest : public testing::TestWithParam<ArtCase> {};

TEST_P(BackgroundArtTest, ShowsThePanelWhereTheGameDrawsIt) {
    const ArtCase& row = GetParam();
    const sf::Image background = loadPicture("Assets/Background.png");
    ASSERT_EQ(background.getSize(), sf::Vector2u(Layout::WindowSize, Layout::WindowSize));
    const auto pixel = [&background](Layout::Point point) {
        return SfmlCompat::pixel(background, static_cast<unsigned int>(point.x),
                                 static_cast<unsigned int>(point.y));
    };
    if (row.relation == Shows::Alike) {
        EXPECT_EQ(pixel(row.first), pixel(row.second));
    } else {
        EXPECT_NE(pixel(row.first), pixel(row.second));
    }
}

constexpr Layout::Box npc = Layout::NpcBox;
constexpr Layout::Box held = Layout::HeldPreview;
constexpr int npcMiddleX = npc.left + npc.width / 2;
constexpr int npcMiddleY = npc.top + npc.height / 2;
constexpr int heldMiddleX = held.left + held.width / 2;
constexpr int heldMiddleY = held.top + held.height / 2;
constexpr int floorTop = Layout::PlayerStart.y;
// The frame around the mood character lies within the character's own square, one face pixel
// wide, with a lit line one pixel in from its outer edge.
constexpr int frameWidth = Layout::NpcScale;
constexpr Layout::Point npcFrameLeft = {npc.left + 1, npcMiddleY};
constexpr Layout::Point npcFrameRight = {npc.right() - 2, npcMiddleY};
constexpr Layout::Point npcFrameTop = {npcMiddleX, npc.top + 1};
constexpr Layout::Point npcFrameBottom = {npcMiddleX, npc.bottom() - 2};
constexpr Layout::Point plainPanel = {Layout::PanelLeft + 10, npcMiddleY};

INSTANTIATE_TEST_SUITE_P(
    Panel, BackgroundArtTest,
    testing::Values(
        ArtCase{{"NpcFrameRightSideLikeItsLeft"}, npcFrameRight, Shows::Alike, npcFrameLeft},
        ArtCase{{"NpcFrameBottomLikeItsTop"}, npcFrameBottom, Shows::Alike, npcFrameTop},
        ArtCase{{"NpcFrameTopLikeItsLeft"}, npcFrameTop, Shows::Alike, npcFrameLeft},
        ArtCase{{"NpcFrameRightSideHasItsLitLine"},
                npcFrameRight,
                Shows::Apart,
                {npc.right() - 1, npcMiddleY}},
        ArtCase{
            {"NpcFrameLeftSideHasItsLitLine"}, npcFrameLeft, Shows::Apart, {npc.left, npcMiddleY}},
        ArtCase{{"NpcFrameRightSideStandsOutFromTheInside"},
                npcFrameRight,
                Shows::Apart,
                {npc.right() - frameWidth - 2, npcMiddleY}},
        ArtCase{{"NpcFrameBottomStandsOutFromTheInside"},
                npcFrameBottom,
                Shows::Apart,
                {npcMiddleX, npc.bottom() - frameWidth - 2}},
        ArtCase{{"PanelReachesTheNpcFrameOnTheLeft"},
                {npc.left - 1, npcMiddleY},
                Shows::Alike,
                plainPanel},
        ArtCase{{"PanelReachesTheNpcFrameAbove"},
                {npcMiddleX, npc.top - 1},
                Shows::Alike,
                {plainPanel.x, npc.top - 1}},
        ArtCase{{"HeldSocketUnderThePreview"},
                {heldMiddleX, heldMiddleY},
                Shows::Apart,
                {heldMiddleX, held.top - 4}},
        ArtCase{{"HeldSocketEvenAcrossThePreview"},
                {heldMiddleX, heldMiddleY},
                Shows::Alike,
                {held.left + 20, held.top + 20}},
        ArtCase{{"FloorBandIsThePlayersRow"}, {40, floorTop + 4}, Shows::Apart, {40, floorTop - 4}},
        ArtCase{
            {"FloorBandEvenToTheBottom"}, {40, floorTop + 4}, Shows::Alike, {40, Grid::Height - 4}},
        ArtCase{{"NeighbouringColumnsTakeTurns"},
                {Grid::CellSize / 2, Grid::CellSize / 2},
                Shows::Apart,
                {Grid::CellSize * 3 / 2, Grid::CellSize / 2}},
        ArtCase{{"PanelBeginsRightOfTheBoard"},
                {Grid::Width - 1, 100},
                Shows::Apart,
                {Grid::Width, 100}}),
    CaseName());
} // namespace
