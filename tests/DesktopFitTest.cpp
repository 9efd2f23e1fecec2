#include "platform/DesktopFit.h"

#include "support/ScreenPrinters.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr FrameExtents NoFrame{0, 0, 0, 0};
// Openbox's frame: a pixel at the sides and the bottom, a 20-pixel title bar on top.
constexpr FrameExtents Openbox{1, 1, 20, 1};
constexpr int GameSize = 768;

// Each case is named by its screen, or by the monitor it centres on.
struct PlacementCase : NamedCase {
    ScreenRect area;
    int left;
    int top;
};

class CentringTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(CentringTest, CentresTheWindowAndKeepsItsCornerOnTheArea) {
    const PlacementCase& row = GetParam();
    const ScreenRect frame = DesktopFit::frameRect(row.area, NoFrame, GameSize);
    EXPECT_EQ(frame.left, row.left);
    EXPECT_EQ(frame.top, row.top);
}

// Where the window fits, these are SFML 2.6's own positions: half the spare room, rounded down.
INSTANTIATE_TEST_SUITE_P(Fits, CentringTest,
                         testing::Values(PlacementCase{"1920x1080", {0, 0, 1920, 1080}, 576, 156},
                                         PlacementCase{"2560x1440", {0, 0, 2560, 1440}, 896, 336},
                                         PlacementCase{"3840x2160", {0, 0, 3840, 2160}, 1536, 696},
                                         PlacementCase{"1280x1024", {0, 0, 1280, 1024}, 256, 128},
                                         PlacementCase{"1367x769", {0, 0, 1367, 769}, 299, 0},
                                         PlacementCase{"768x768", {0, 0, 768, 768}, 0, 0}),
                         CaseName());

// An area smaller than the window: the top-left corner, and with it the title bar, stays on it.
INSTANTIATE_TEST_SUITE_P(TooSmall, CentringTest,
                         testing::Values(PlacementCase{"1024x600", {0, 0, 1024, 600}, 128, 0},
                                         PlacementCase{"767x767", {0, 0, 767, 767}, 0, 0},
                                         PlacementCase{"0x0", {0, 0, 0, 0}, 0, 0}),
                         CaseName());

// One monitor of two or three, as XRandR places it in the screen that spans them all.
INSTANTIATE_TEST_SUITE_P(
    Monitors, CentringTest,
    testing::Values(PlacementCase{"RightOfTwo1920x1080", {1920, 0, 1920, 1080}, 2496, 156},
                    PlacementCase{"1920x1080BelowA2560x1440", {0, 1440, 1920, 1080}, 576, 1596},
                    PlacementCase{"640x480Right", {1920, 0, 640, 480}, 1920, 0}),
    CaseName());

struct MonitorCase : NamedCase {
    ScreenRect primary;
    std::vector<ScreenRect> listed;
    ScreenRect screen;
    ScreenRect expected;
};

class MonitorOnScreenTest : public testing::TestWithParam<MonitorCase> {};

TEST_P(MonitorOnScreenTest, CutsThePrimaryToTheScreenElseTakesTheFirstMonitorOnIt) {
    const MonitorCase& row = GetParam();
    EXPECT_EQ(DesktopFit::monitorOnScreen(row.primary, row.listed, row.screen), row.expected);
}

constexpr ScreenRect Screen1280x1024{0, 0, 1280, 1024};

INSTANTIATE_TEST_SUITE_P(
    Primary, MonitorOnScreenTest,
    testing::Values(
        MonitorCase{"Inside", {1920, 0, 1920, 1080}, {}, {0, 0, 3840, 1080}, {1920, 0, 1920, 1080}},
        MonitorCase{"PartlyOff", {800, 100, 800, 600}, {}, Screen1280x1024, {800, 100, 480, 600}},
        MonitorCase{"WhollyOff", {2000, 2000, 800, 600}, {}, Screen1280x1024, Screen1280x1024},
        MonitorCase{
            "ASliverOnTheScreen", {1270, 0, 800, 600}, {}, Screen1280x1024, Screen1280x1024},
        MonitorCase{"Empty", {0, 0, 0, 0}, {}, Screen1280x1024, Screen1280x1024},
        MonitorCase{"Negative", {100, 100, -500, -500}, {}, Screen1280x1024, Screen1280x1024},
        MonitorCase{"FarEdgesPastTheLargestInteger",
                    {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX},
                    {},
                    Screen1280x1024,
                    Screen1280x1024},
        MonitorCase{"FromTheSmallestInteger",
                    {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                    {},
                    Screen1280x1024,
                    Screen1280x1024}),
    CaseName());

constexpr ScreenRect WideScreen{0, 0, 3840, 1080};
constexpr ScreenRect OffTheWideScreen{5000, 0, 1920, 1080};
constexpr ScreenRect RightHalf{1920, 0, 1920, 1080};

// A primary monitor that the screen does not show gives way to the first listed one it shows,
// and only where there is none to the whole screen.
INSTANTIATE_TEST_SUITE_P(
    Listed, MonitorOnScreenTest,
    testing::Values(MonitorCase{"APrimaryOnTheScreenWins",
                                RightHalf,
                                {{0, 0, 1920, 1080}, RightHalf},
                                WideScreen,
                                RightHalf},
                    MonitorCase{"APrimaryOffTheScreenGivesWayToTheOtherMonitor",
                                OffTheWideScreen,
                                {OffTheWideScreen, RightHalf},
                                WideScreen,
                                RightHalf},
                    MonitorCase{
                        "TheFirstOfTheOthersOnTheScreen",
                        OffTheWideScreen,
                        {OffTheWideScreen, {6000, 0, 800, 600}, {0, 0, 1920, 1080}, RightHalf},
                        WideScreen,
                        {0, 0, 1920, 1080}},
                    MonitorCase{"AnotherMonitorPartlyOnTheScreenIsCutToIt",
                                OffTheWideScreen,
                                {{3000, 0, 1920, 1080}},
                                WideScreen,
                                {3000, 0, 840, 1080}},
                    MonitorCase{"OnlySliversOnTheScreenGiveTheScreen",
                                OffTheWideScreen,
                                {OffTheWideScreen, {3700, 0, 1920, 1080}},
                                WideScreen,
                                WideScreen}),
    CaseName());

struct LargerScreenCase : NamedCase {
    ScreenRect root;
    ScreenRect setup;
    ScreenRect expected;
};

class LargerScreenTest : public testing::TestWithParam<LargerScreenCase> {};

TEST_P(LargerScreenTest, TakesTheLargerOfTheRootAndTheSetupOnEachSide) {
    const LargerScreenCase& row = GetParam();
    EXPECT_EQ(DesktopFit::largerScreen(row.root, row.setup), row.expected);
}

// A dummy-driver Xorg whose outputs xrandr laid out after the start: the root spans them, the
// setup still says the first size.
INSTANTIATE_TEST_SUITE_P(
    Screens, LargerScreenTest,
    testing::Values(
        LargerScreenCase{"AStaleSetup", {0, 0, 4480, 1440}, {0, 0, 1920, 1440}, {0, 0, 4480, 1440}},
        LargerScreenCase{"TheSame", Screen1280x1024, Screen1280x1024, Screen1280x1024},
        LargerScreenCase{"NoRootAnswered", {}, Screen1280x1024, Screen1280x1024},
        LargerScreenCase{
            "EachSideOnItsOwn", {0, 0, 1280, 2048}, {0, 0, 2560, 1024}, {0, 0, 2560, 2048}}),
    CaseName());

struct WorkAreaCase : NamedCase {
    ScreenRect monitor;
    std::vector<ScreenRect> published;
    ScreenRect expected;
};

class WorkAreaTest : public testing::TestWithParam<WorkAreaCase> {};

TEST_P(WorkAreaTest, TakesThePublishedAreaOfTheMonitorCutToIt) {
    const WorkAreaCase& row = GetParam();
    EXPECT_EQ(DesktopFit::workArea(row.monitor, row.published), row.expected);
}

constexpr ScreenRect Left1920{0, 0, 1920, 1080};
constexpr ScreenRect Right1920{1920, 0, 1920, 1080};
constexpr ScreenRect Monitor1280x1024{0, 0, 1280, 1024};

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

// Areas that no desktop means: too small for the smallest window, off the monitor, or so large
// that their far edges pass the largest integer. None is believed.
INSTANTIATE_TEST_SUITE_P(
    Unbelievable, WorkAreaTest,
    testing::Values(
        WorkAreaCase{
            "TenPixelsInTheCorner", Monitor1280x1024, {{1270, 1014, 10, 10}}, Monitor1280x1024},
        WorkAreaCase{
            "AStripOnTheRight", Monitor1280x1024, {{1180, 0, 100, 1024}}, Monitor1280x1024},
        WorkAreaCase{
            "AStripAtTheBottom", Monitor1280x1024, {{0, 1000, 1280, 24}}, Monitor1280x1024},
        WorkAreaCase{"NegativeSize", Monitor1280x1024, {{0, 0, -1280, -1024}}, Monitor1280x1024},
        WorkAreaCase{
            "PastTheLargestInteger", Monitor1280x1024, {{INT_MAX, 0, 100, 100}}, Monitor1280x1024},
        WorkAreaCase{"AsLargeAsIntegersGo",
                     Monitor1280x1024,
                     {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
                     Monitor1280x1024},
        WorkAreaCase{"ABadOneBesideAGoodOne",
                     Monitor1280x1024,
                     {{1270, 1014, 10, 10}, {0, 28, 1280, 996}},
                     {0, 28, 1280, 996}}),
    CaseName());

struct FrameBeliefCase : NamedCase {
    FrameExtents said;
    FrameExtents believed;
};

class BelievableFrameTest : public testing::TestWithParam<FrameBeliefCase> {};

TEST_P(BelievableFrameTest, TakesNoFrameForOneThatCannotBe) {
    const FrameBeliefCase& row = GetParam();
    EXPECT_EQ(DesktopFit::believableFrame(row.said, Monitor1280x1024), row.believed);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, BelievableFrameTest,
    testing::Values(FrameBeliefCase{"Openbox", Openbox, Openbox},
                    FrameBeliefCase{"None", NoFrame, NoFrame},
                    FrameBeliefCase{"MinusAThousand", {-1000, 1, 20, 1}, NoFrame},
                    FrameBeliefCase{"SmallestInteger", {1, 1, INT_MIN, 1}, NoFrame},
                    FrameBeliefCase{"WiderThanTheMonitor", {640, 640, 20, 1}, NoFrame},
                    FrameBeliefCase{"TallerThanTheMonitor", {1, 1, 1000, 24}, NoFrame},
                    FrameBeliefCase{
                        "SidesThatOverflowTogether", {INT_MAX, INT_MAX, 0, 0}, NoFrame}),
    CaseName());

struct FrameCase : NamedCase {
    ScreenRect area;
    FrameExtents frame;
    int clientSize;
    int frameLeft;
    int frameTop;
};

class FramePlacementTest : public testing::TestWithParam<FrameCase> {};

// The frame must stand wholly in the work area wherever the smallest window fits there, so the
// title bar can be reached and nothing of the client area is under a panel or off the screen.
TEST_P(FramePlacementTest, SizesTheClientAreaAndCentresTheWholeFrameInTheWorkArea) {
    const FrameCase& row = GetParam();
    const int size = DesktopFit::clientSize(row.area, row.frame, GameSize);
    ASSERT_EQ(size, row.clientSize);
    const ScreenRect frame = DesktopFit::frameRect(row.area, row.frame, size);
    EXPECT_EQ(frame.left, row.frameLeft);
    EXPECT_EQ(frame.top, row.frameTop);
    EXPECT_EQ(frame.width, size + row.frame.left + row.frame.right);
    EXPECT_EQ(frame.height, size + row.frame.top + row.frame.bottom);
    EXPECT_GE(frame.left, row.area.left);
    EXPECT_GE(frame.top, row.area.top);
    if (size > DesktopFit::SmallestClientSize) {
        EXPECT_LE(frame.right(), row.area.right());
        EXPECT_LE(frame.bottom(), row.area.bottom());
    }
}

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
    testing::Values(
        FrameCase{"Tiny", {40, 30, 100, 100}, Openbox, 192, 40, 30},
        FrameCase{"Empty", {0, 0, 0, 0}, Openbox, 192, 0, 0},
        FrameCase{
            "AtTheLargestInteger", {INT_MAX - 100, 0, 100, 100}, Openbox, 192, INT_MAX - 100, 0}),
    CaseName());

struct PlanCase : NamedCase {
    DesktopFacts facts;
    ScreenRect workArea;
    int clientSize;
    int left;
    int top;
};

class PlanTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, BelievesWhatCanBeRightAndCentresTheWindowInIt) {
    const PlanCase& row = GetParam();
    const WindowPlan plan = DesktopFit::plan(row.facts, GameSize);
    EXPECT_EQ(plan.workArea, row.workArea);
    EXPECT_EQ(plan.clientSize, row.clientSize);
    EXPECT_EQ(plan.left, row.left);
    EXPECT_EQ(plan.top, row.top);
}

constexpr ScreenRect TwoMonitors{0, 0, 3840, 1080};

INSTANTIATE_TEST_SUITE_P(
    Desktops, PlanTest,
    testing::Values(
        PlanCase{"NothingBeyondTheScreen",
                 {Screen1280x1024, Screen1280x1024, {}, {}, NoFrame},
                 Screen1280x1024,
                 768,
                 256,
                 128},
        PlanCase{"PerMonitorAreaWins",
                 {TwoMonitors,
                  Right1920,
                  {{0, 0, 3840, 1080}},
                  {{0, 0, 1920, 1080}, {1920, 32, 1920, 1048}},
                  Openbox},
                 {1920, 32, 1920, 1048},
                 768,
                 2495,
                 161},
        PlanCase{"UnusablePerMonitorAreasFallBackToTheScreensArea",
                 {Screen1280x1024, Screen1280x1024, {{0, 28, 1280, 996}}, {{1, 2, 3, 0}}, NoFrame},
                 {0, 28, 1280, 996},
                 768,
                 256,
                 142},
        PlanCase{"AMonitorOffTheScreenGivesTheScreen",
                 {Screen1280x1024, {2000, 2000, 800, 600}, {}, {}, Openbox},
                 Screen1280x1024,
                 768,
                 255,
                 117},
        PlanCase{"APrimaryOffTheScreenGivesWayToAMonitorOnIt",
                 {TwoMonitors,
                  {5000, 0, 1920, 1080},
                  {},
                  {},
                  NoFrame,
                  1.f,
                  {{5000, 0, 1920, 1080}, Right1920}},
                 Right1920,
                 768,
                 2496,
                 156},
        PlanCase{"AFrameOfMinusAThousandIsNoFrame",
                 {Screen1280x1024, Screen1280x1024, {}, {}, {-1000, -1000, 20, 1}},
                 Screen1280x1024,
                 768,
                 256,
                 128}),
    CaseName());

TEST(ReplanTest, PlacesTheWindowAgainForTheFrameThatWasReallyDrawn) {
    const DesktopFacts facts{{0, 0, 1280, 720}, {0, 0, 1280, 720}, {}, {}, NoFrame};
    const WindowPlan planned = DesktopFit::plan(facts, GameSize);
    ASSERT_EQ(planned.clientSize, 720);
    const WindowPlan shown = DesktopFit::replan(planned, Openbox, GameSize);
    EXPECT_EQ(shown.frame, Openbox);
    EXPECT_EQ(shown.clientSize, 699);
    EXPECT_EQ(shown.left, 289);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(DesktopFit::replan(planned, {-5, 0, 0, 0}, GameSize).clientSize, 720);
}

// Windows' own frame of a caption and a close box at 100%, 150% and 200%.
constexpr FrameExtents Frame96{3, 3, 26, 3};
constexpr FrameExtents Frame144{4, 4, 34, 4};
constexpr FrameExtents Frame192{5, 5, 42, 5};

struct DpiChangeCase : NamedCase {
    unsigned int newDpi;
    ScreenRect suggested;
    ScreenRect workArea;
    FrameExtents frame;
    int clientSize;
    int left;
    int top;
};

class DpiChangeTest : public testing::TestWithParam<DpiChangeCase> {};

TEST_P(DpiChangeTest, FitsTheWindowToTheNewMonitorWhereWindowsSuggests) {
    const DpiChangeCase& row = GetParam();
    const WindowPlan plan =
        DesktopFit::dpiChanged(row.newDpi, row.suggested, row.workArea, row.frame, GameSize);
    EXPECT_EQ(plan.clientSize, row.clientSize);
    EXPECT_EQ(plan.left, row.left);
    EXPECT_EQ(plan.top, row.top);
    EXPECT_EQ(plan.workArea, row.workArea);
    // Wherever the smallest window fits, the whole frame stands in the work area.
    const FrameExtents& frame = plan.frame;
    const long long right =
        static_cast<long long>(plan.left) + frame.left + plan.clientSize + frame.right;
    const long long bottom =
        static_cast<long long>(plan.top) + frame.top + plan.clientSize + frame.bottom;
    EXPECT_GE(plan.left, row.workArea.left);
    EXPECT_GE(plan.top, row.workArea.top);
    if (plan.clientSize > DesktopFit::SmallestClientSize) {
        EXPECT_LE(right, row.workArea.right());
        EXPECT_LE(bottom, row.workArea.bottom());
    }
}

// A 1920x1080 monitor at 100% on the left, a 4K one at 150% right of it, each with a 40 px
// taskbar; the suggested rectangles are what Windows offers as the window is dragged across.
constexpr ScreenRect Left100{0, 0, 1920, 1040};
constexpr ScreenRect Right150{1920, 0, 3840, 2120};

INSTANTIATE_TEST_SUITE_P(
    Moves, DpiChangeTest,
    testing::Values(
        DpiChangeCase{"From96To144TheSuggestedRectangleAsItIs",
                      144,
                      {1980, 200, 1160, 1190},
                      Right150,
                      Frame144,
                      1152,
                      1980,
                      200},
        DpiChangeCase{"From144To96", 96, {1500, 100, 774, 797}, Left100, Frame96, 768, 1146, 100},
        DpiChangeCase{"From192To96TheSameAsFrom144",
                      96,
                      {1500, 100, 774, 797},
                      Left100,
                      Frame96,
                      768,
                      1146,
                      100},
        DpiChangeCase{"At125", 120, {2000, 300, 968, 998}, Right150, Frame144, 960, 2000, 300},
        // The window grown past what Windows suggests keeps the suggestion's middle and top.
        DpiChangeCase{"ALargerWindowThanSuggested",
                      144,
                      {2500, 400, 780, 803},
                      Right150,
                      Frame144,
                      1152,
                      2310,
                      400},
        DpiChangeCase{"ASmallerWindowThanSuggested",
                      96,
                      {100, 100, 1160, 1190},
                      Left100,
                      Frame96,
                      768,
                      293,
                      100}),
    CaseName());

// A monitor too small for the window at its scale: the largest square that fits, frame and all.
INSTANTIATE_TEST_SUITE_P(Fits, DpiChangeTest,
                         testing::Values(DpiChangeCase{"At200OnA2560x1600LaptopAboveItsTaskbar",
                                                       192,
                                                       {1000, 300, 1546, 1583},
                                                       {0, 0, 2560, 1552},
                                                       Frame192,
                                                       1505,
                                                       1016,
                                                       0},
                                         DpiChangeCase{"At150On1366x768",
                                                       144,
                                                       {100, 50, 1160, 1190},
                                                       {0, 0, 1366, 728},
                                                       Frame144,
                                                       690,
                                                       331,
                                                       0},
                                         DpiChangeCase{"SuggestedPastTheBottomRight",
                                                       96,
                                                       {1700, 900, 774, 797},
                                                       Left100,
                                                       Frame96,
                                                       768,
                                                       1146,
                                                       243},
                                         DpiChangeCase{
                                             "SuggestedAboveAndLeftOfAMonitorThatStandsHigher",
                                             96,
                                             {-2500, -400, 774, 797},
                                             {-1920, -200, 1920, 1040},
                                             Frame96,
                                             768,
                                             -1920,
                                             -200}),
                         CaseName());

// What no Windows sends, and what a test may: each gives a window that stands on the work area.
INSTANTIATE_TEST_SUITE_P(
    Unbelievable, DpiChangeTest,
    testing::Values(
        DpiChangeCase{"ADpiOfZero", 0, {100, 100, 774, 797}, Left100, Frame96, 768, 100, 100},
        DpiChangeCase{"AnAbsurdDpi", 100000, {0, 0, 774, 797}, Right150, Frame96, 2091, 1920, 0},
        DpiChangeCase{"AnEmptySuggestion", 144, {}, Right150, Frame144, 1152, 1920, 0},
        DpiChangeCase{"ASuggestionAtTheLargestIntegers",
                      144,
                      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                      Right150,
                      Frame144,
                      1152,
                      4600,
                      930},
        DpiChangeCase{"AFrameOfMinusAThousand",
                      96,
                      {100, 100, 774, 797},
                      Left100,
                      {-1000, 3, 26, 3},
                      768,
                      103,
                      100},
        DpiChangeCase{"AWorkAreaOfTenPixels",
                      96,
                      {500, 500, 774, 797},
                      {40, 30, 10, 10},
                      Frame96,
                      192,
                      40,
                      30}),
    CaseName());

struct ScaleCase : NamedCase {
    float said;
    float snapped;
};

class SnappedScaleTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(SnappedScaleTest, TakesTheNearestQuarterStepFromOneToFour) {
    EXPECT_EQ(DesktopFit::snappedScale(GetParam().said), GetParam().snapped);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SnappedScaleTest,
    testing::Values(ScaleCase{"One", 1.f, 1.f}, ScaleCase{"NinetySixOverNinetyOne", 1.055f, 1.f},
                    ScaleCase{"JustPastATenth", 1.11f, 1.f},
                    ScaleCase{"HalfwayToTheFirstStep", 1.125f, 1.25f},
                    ScaleCase{"OneAndAQuarter", 1.25f, 1.25f}, ScaleCase{"OneAndAHalf", 1.5f, 1.5f},
                    ScaleCase{"BetweenSteps", 1.6f, 1.5f}, ScaleCase{"Two", 2.f, 2.f},
                    ScaleCase{"Three", 3.f, 3.f}, ScaleCase{"Ten", 10.f, 4.f},
                    ScaleCase{"Infinite", INFINITY, 4.f}, ScaleCase{"ALittleLess", 0.95f, 1.f},
                    ScaleCase{"Half", 0.5f, 1.f}, ScaleCase{"Zero", 0.f, 1.f},
                    ScaleCase{"Negative", -2.f, 1.f}, ScaleCase{"NotANumber", NAN, 1.f}),
    CaseName());

struct ScaledPlanCase : NamedCase {
    ScreenRect screen;
    float scale;
    int clientSize;
    int left;
    int top;
};

class ScaledPlanTest : public testing::TestWithParam<ScaledPlanCase> {};

TEST_P(ScaledPlanTest, OpensTheScenesSizeTimesTheScaleWhereItFits) {
    const ScaledPlanCase& row = GetParam();
    DesktopFacts facts{row.screen, row.screen, {}, {}, Openbox};
    facts.scale = row.scale;
    const WindowPlan plan = DesktopFit::plan(facts, GameSize);
    EXPECT_EQ(plan.clientSize, row.clientSize);
    EXPECT_EQ(plan.left, row.left);
    EXPECT_EQ(plan.top, row.top);
}

constexpr ScreenRect Screen3840x2160{0, 0, 3840, 2160};

INSTANTIATE_TEST_SUITE_P(
    Scales, ScaledPlanTest,
    testing::Values(ScaledPlanCase{"Unscaled", Screen3840x2160, 1.f, 768, 1535, 685},
                    ScaledPlanCase{"OneAndAQuarter", Screen3840x2160, 1.25f, 960, 1439, 589},
                    ScaledPlanCase{"OneAndAHalf", Screen3840x2160, 1.5f, 1152, 1343, 493},
                    ScaledPlanCase{"Double", Screen3840x2160, 2.f, 1536, 1151, 301},
                    ScaledPlanCase{
                        "DoubleOnAScreenTooSmallForIt", {0, 0, 1920, 1080}, 2.f, 1059, 429, 0}),
    CaseName());

struct DepthCase : NamedCase {
    unsigned int desktopBits;
    unsigned int windowBits;
};

class WindowDepthTest : public testing::TestWithParam<DepthCase> {};

// A 16-bit screen refuses a 32-bit window outright, so the request follows it.
TEST_P(WindowDepthTest, AsksFor32BitsWhereTheScreenHasThemAndItsOwnDepthElsewhere) {
    const DepthCase& row = GetParam();
    EXPECT_EQ(DesktopFit::windowDepth(row.desktopBits), row.windowBits);
}

INSTANTIATE_TEST_SUITE_P(Depths, WindowDepthTest,
                         testing::Values(DepthCase{"32Bits", 32, 32}, DepthCase{"24Bits", 24, 32},
                                         DepthCase{"16Bits", 16, 16}, DepthCase{"8Bits", 8, 8}),
                         CaseName());

} // namespace
