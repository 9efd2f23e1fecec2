#include "main/DesktopFit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct PlacementCase {
    unsigned int desktopWidth;
    unsigned int desktopHeight;
    int left;
    int top;
};

void PrintTo(const PlacementCase& row, std::ostream* out) {
    *out << row.desktopWidth << "x" << row.desktopHeight;
}

class WindowPositionTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPositionTest, CentresTheWindowAndKeepsItsCornerOnTheScreen) {
    const PlacementCase& row = GetParam();
    const sf::Vector2i position =
        DesktopFit::windowPosition({row.desktopWidth, row.desktopHeight}, {768, 768});
    EXPECT_EQ(position, sf::Vector2i(row.left, row.top));
}

// Where the window fits, these are SFML 2.6's own positions: half the spare room, rounded down.
INSTANTIATE_TEST_SUITE_P(
    Fits, WindowPositionTest,
    testing::Values(PlacementCase{1920, 1080, 576, 156}, PlacementCase{2560, 1440, 896, 336},
                    PlacementCase{3840, 2160, 1536, 696}, PlacementCase{1280, 1024, 256, 128},
                    PlacementCase{1366, 768, 299, 0}, PlacementCase{1367, 769, 299, 0},
                    PlacementCase{771, 1024, 1, 128}, PlacementCase{768, 768, 0, 0}));

// A screen smaller than the window: the top-left corner, and with it the title bar, stays on it.
INSTANTIATE_TEST_SUITE_P(TooSmall, WindowPositionTest,
                         testing::Values(PlacementCase{1024, 600, 128, 0},
                                         PlacementCase{800, 767, 16, 0},
                                         PlacementCase{767, 767, 0, 0},
                                         PlacementCase{640, 480, 0, 0}, PlacementCase{0, 0, 0, 0}));

struct DepthCase {
    unsigned int desktopBits;
    unsigned int windowBits;
};

void PrintTo(const DepthCase& row, std::ostream* out) {
    *out << row.desktopBits << " bits";
}

class WindowDepthTest : public testing::TestWithParam<DepthCase> {};

// A 16-bit X screen refuses a 32-bit window outright (BadMatch), so the request follows it.
TEST_P(WindowDepthTest, AsksFor32BitsWhereTheScreenHasThemAndItsOwnDepthElsewhere) {
    const DepthCase& row = GetParam();
    EXPECT_EQ(DesktopFit::windowDepth(row.desktopBits), row.windowBits);
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowDepthTest,
                         testing::Values(DepthCase{32, 32}, DepthCase{24, 32}, DepthCase{16, 16},
                                         DepthCase{15, 15}, DepthCase{8, 8}));

} // namespace
