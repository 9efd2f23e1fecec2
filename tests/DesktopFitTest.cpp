#include "main/DesktopFit.h"

#include "TableCases.h"

#include <gtest/gtest.h>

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
