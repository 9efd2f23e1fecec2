#include "main/DesktopFit.h"

#include "support/TableCases.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each case is named by its screen, or by the monitor it centres on.
struct PlacementCase : NamedCase {
    int areaWidth;
    int areaHeight;
    int left;
    int top;
    int areaLeft = 0;
    int areaTop = 0;
};

class WindowPositionTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPositionTest, CentresTheWindowAndKeepsItsCornerOnTheArea) {
    const PlacementCase& row = GetParam();
    const sf::IntRect area({row.areaLeft, row.areaTop}, {row.areaWidth, row.areaHeight});
    EXPECT_EQ(DesktopFit::windowPosition(area, {768, 768}), sf::Vector2i(row.left, row.top));
}

// Where the window fits, these are SFML 2.6's own positions: half the spare room, rounded down.
INSTANTIATE_TEST_SUITE_P(Fits, WindowPositionTest,
                         testing::Values(PlacementCase{"1920x1080", 1920, 1080, 576, 156},
                                         PlacementCase{"2560x1440", 2560, 1440, 896, 336},
                                         PlacementCase{"3840x2160", 3840, 2160, 1536, 696},
                                         PlacementCase{"1280x1024", 1280, 1024, 256, 128},
                                         PlacementCase{"1366x768", 1366, 768, 299, 0},
                                         PlacementCase{"1367x769", 1367, 769, 299, 0},
                                         PlacementCase{"771x1024", 771, 1024, 1, 128},
                                         PlacementCase{"768x768", 768, 768, 0, 0}),
                         CaseName());

// A screen smaller than the window: the top-left corner, and with it the title bar, stays on it.
INSTANTIATE_TEST_SUITE_P(TooSmall, WindowPositionTest,
                         testing::Values(PlacementCase{"1024x600", 1024, 600, 128, 0},
                                         PlacementCase{"800x767", 800, 767, 16, 0},
                                         PlacementCase{"767x767", 767, 767, 0, 0},
                                         PlacementCase{"640x480", 640, 480, 0, 0},
                                         PlacementCase{"0x0", 0, 0, 0, 0}),
                         CaseName());

// One monitor of two or three, as XRandR places it in the screen that spans them all.
INSTANTIATE_TEST_SUITE_P(
    Monitors, WindowPositionTest,
    testing::Values(PlacementCase{"LeftOfTwo1920x1080", 1920, 1080, 576, 156, 0, 0},
                    PlacementCase{"RightOfTwo1920x1080", 1920, 1080, 2496, 156, 1920, 0},
                    PlacementCase{"2560x1440Right", 2560, 1440, 2816, 336, 1920, 0},
                    PlacementCase{"1920x1080BelowA2560x1440", 1920, 1080, 576, 1596, 0, 1440},
                    PlacementCase{"MiddleOfThree", 1280, 1024, 2176, 128, 1920, 0},
                    PlacementCase{"1366x768Right", 1366, 768, 2219, 0, 1920, 0},
                    PlacementCase{"640x480Right", 640, 480, 1920, 0, 1920, 0}),
    CaseName());

// A published work area, or the monitor's rectangle, as left, top, width and height.
struct Rect {
    int left;
    int top;
    int width;
    int height;

    [[nodiscard]] sf::IntRect toSfml() const { return sf::IntRect({left, top}, {width, height}); }
};

struct WorkAreaCase : NamedCase {
    Rect monitor;
    std::vector<Rect> published;
    Rect expected;
};

class WorkAreaTest : public testing::TestWithParam<WorkAreaCase> {};

TEST_P(WorkAreaTest, TakesThePublishedAreaOfTheMonitorCutToIt) {
    const WorkAreaCase& row = GetParam();
    std::vector<sf::IntRect> published;
    for (const Rect& area : row.published) {
        published.push_back(area.toSfml());
    }
    EXPECT_EQ(DesktopFit::workArea(row.monitor.toSfml(), published), row.expected.toSfml());
}

constexpr Rect Left1920{0, 0, 1920, 1080};
constexpr Rect Right1920{1920, 0, 1920, 1080};

// _NET_WORKAREA spans the whole X screen; GNOME's _GTK_WORKAREAS_D0 holds one area a monitor.
INSTANTIATE_TEST_SUITE_P(
    Areas, WorkAreaTest,
    testing::Values(
        WorkAreaCase{"NothingPublished", {0, 0, 1366, 768}, {}, {0, 0, 1366, 768}},
        WorkAreaCase{"PanelOnTop", {0, 0, 1366, 768}, {{0, 28, 1366, 740}}, {0, 28, 1366, 740}},
        WorkAreaCase{"PanelAtTheBottom", {0, 0, 1280, 800}, {{0, 0, 1280, 756}}, {0, 0, 1280, 756}},
        WorkAreaCase{
            "ScreenAreaCutToTheLeftMonitor", Left1920, {{0, 28, 3840, 1052}}, {0, 28, 1920, 1052}},
        WorkAreaCase{"ScreenAreaCutToTheRightMonitor",
                     Right1920,
                     {{0, 28, 3840, 1052}},
                     {1920, 28, 1920, 1052}},
        WorkAreaCase{"PerMonitorAreasTheRightOne",
                     Right1920,
                     {{0, 32, 1920, 1048}, {1920, 0, 1920, 1036}},
                     {1920, 0, 1920, 1036}},
        WorkAreaCase{"PerMonitorAreasTheLeftOne",
                     Left1920,
                     {{0, 32, 1920, 1048}, {1920, 0, 1920, 1036}},
                     {0, 32, 1920, 1048}},
        WorkAreaCase{"AreaOffTheMonitor", Right1920, {{0, 0, 1920, 1080}}, Right1920},
        WorkAreaCase{"EmptyArea", Left1920, {{0, 0, 0, 0}}, Left1920}),
    CaseName());

struct FrameCase : NamedCase {
    Rect area;
    DesktopFit::Extents frame;
    unsigned int clientSize;
    int frameLeft;
    int frameTop;
};

class FramePlacementTest : public testing::TestWithParam<FrameCase> {};

// The frame must stand wholly in the work area wherever the smallest window fits there, so the
// title bar can be reached and nothing of the client area is under a panel or off the screen.
TEST_P(FramePlacementTest, SizesTheClientAreaAndCentresTheWholeFrameInTheWorkArea) {
    const FrameCase& row = GetParam();
    const sf::IntRect area = row.area.toSfml();
    const unsigned int size = DesktopFit::clientSize(area, row.frame);
    ASSERT_EQ(size, row.clientSize);
    const sf::Vector2i corner = DesktopFit::framePosition(area, row.frame, size);
    EXPECT_EQ(corner, sf::Vector2i(row.frameLeft, row.frameTop));
    const int width = static_cast<int>(size) + row.frame.left + row.frame.right;
    const int height = static_cast<int>(size) + row.frame.top + row.frame.bottom;
    EXPECT_GE(corner.x, row.area.left);
    EXPECT_GE(corner.y, row.area.top);
    if (size > DesktopFit::SmallestClientSize) {
        EXPECT_LE(corner.x + width, row.area.left + row.area.width);
        EXPECT_LE(corner.y + height, row.area.top + row.area.height);
    }
}

// Openbox's frame: a pixel at the sides and the bottom, a 20-pixel title bar on top.
constexpr DesktopFit::Extents Openbox{1, 1, 20, 1};
constexpr DesktopFit::Extents NoFrame{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Fits, FramePlacementTest,
    testing::Values(FrameCase{"1920x1080", {0, 0, 1920, 1080}, Openbox, 768, 575, 145},
                    FrameCase{"1920x1080PanelOnTop", {0, 28, 1920, 1052}, Openbox, 768, 575, 159},
                    FrameCase{
                        "RightMonitorPanelOnTop", {1920, 28, 1920, 1052}, Openbox, 768, 2495, 159},
                    FrameCase{"ExactlyTheFrame", {0, 0, 770, 789}, Openbox, 768, 0, 0},
                    FrameCase{"1280x800WithoutAManager", {0, 0, 1280, 800}, NoFrame, 768, 256, 16}),
    CaseName());

// Where 768 cannot fit with the frame, the largest square that does, the frame filling the
// work area's height.
INSTANTIATE_TEST_SUITE_P(
    Smaller, FramePlacementTest,
    testing::Values(FrameCase{"OnePixelShort", {0, 0, 770, 788}, Openbox, 767, 0, 0},
                    FrameCase{"1280x720", {0, 0, 1280, 720}, Openbox, 699, 289, 0},
                    FrameCase{"1366x768", {0, 0, 1366, 768}, Openbox, 747, 308, 0},
                    FrameCase{"1366x768PanelOnTop", {0, 28, 1366, 740}, Openbox, 719, 322, 28},
                    FrameCase{"1280x800PanelAtTheBottom", {0, 0, 1280, 756}, Openbox, 735, 271, 0},
                    FrameCase{"1024x600", {0, 0, 1024, 600}, Openbox, 579, 221, 0},
                    FrameCase{"1280x720WithoutAManager", {0, 0, 1280, 720}, NoFrame, 720, 280, 0},
                    FrameCase{"NarrowerThanHigh", {0, 0, 600, 1024}, Openbox, 598, 0, 202},
                    FrameCase{
                        "WindowsTaskbarAndCaption", {0, 0, 1280, 680}, {3, 3, 26, 3}, 651, 311, 0}),
    CaseName());

// An area too small for anything to be read is a wrong answer: the window keeps a usable size
// with its corner on the area.
INSTANTIATE_TEST_SUITE_P(
    Degenerate, FramePlacementTest,
    testing::Values(FrameCase{"Tiny", {40, 30, 100, 100}, Openbox, 192, 40, 30},
                    FrameCase{"Empty", {0, 0, 0, 0}, Openbox, 192, 0, 0}),
    CaseName());

struct DepthCase : NamedCase {
    unsigned int desktopBits;
    unsigned int windowBits;
};

class WindowDepthTest : public testing::TestWithParam<DepthCase> {};

// A 16-bit X screen refuses a 32-bit window outright (BadMatch), so the request follows it.
TEST_P(WindowDepthTest, AsksFor32BitsWhereTheScreenHasThemAndItsOwnDepthElsewhere) {
    const DepthCase& row = GetParam();
    EXPECT_EQ(DesktopFit::windowDepth(row.desktopBits), row.windowBits);
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowDepthTest,
                         testing::Values(DepthCase{"32Bits", 32, 32}, DepthCase{"24Bits", 24, 32},
                                         DepthCase{"16Bits", 16, 16}, DepthCase{"15Bits", 15, 15},
                                         DepthCase{"8Bits", 8, 8}),
                         CaseName());

} // namespace
