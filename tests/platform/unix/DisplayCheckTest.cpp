#include "layout/Messages.h"
#include "platform/Desktop.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Xlib last: its macros (None, Status, Bool) would break the headers above.
#include "DisplayCheck.h"

namespace {

struct Found : NamedCase {
    const char* displayName;
    bool opened;
    int depth;
    bool hasGlx;
    bool hasVisual;
    std::string line;
    int screen = 0;
    bool firstScreenOnly = false;
};

class DisplayLineTest : public testing::TestWithParam<Found> {};

TEST_P(DisplayLineTest, NamesTheFirstThingMissing) {
    const Found& found = GetParam();
    EXPECT_EQ(DisplayCheck::line(found.displayName, found.opened, found.depth, found.hasGlx,
                                 found.hasVisual, found.screen, found.firstScreenOnly),
              found.line);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DisplayLineTest,
    testing::Values(
        Found{{"VariableUnset"}, nullptr, false, 0, false, false, Messages::NoDisplay},
        Found{{"VariableEmpty"}, "", false, 0, false, false, Messages::NoDisplay},
        Found{
            {"CannotOpen"}, ":5", false, 0, false, false, Messages::DisplayUnreachable.about(":5")},
        Found{{"EightBitScreen"},
              ":5",
              true,
              8,
              false,
              false,
              Messages::DisplayTooFewColours.about(":5")},
        Found{{"NoGlx"}, ":5", true, 24, false, false, Messages::DisplayWithoutGlx.about(":5")},
        Found{
            {"NoVisual"}, ":5", true, 24, true, false, Messages::DisplayWithoutVisual.about(":5")},
        // Its only OpenGL formats have 32 bits, which X refuses a window without a border of.
        Found{{"FifteenBitScreen"},
              ":5",
              true,
              15,
              true,
              true,
              Messages::DisplayTooFewColours.about(":5")},
        Found{{"SixteenBitsWithGlx"}, ":5", true, 16, true, true, ""},
        Found{{"SecondScreenWhereTheLibraryOpensOnTheFirstOnly"},
              ":5.1",
              true,
              24,
              true,
              true,
              Messages::DisplayNotFirstScreen.about(":5.1"),
              1,
              true},
        Found{
            {"SecondScreenWhereTheLibraryOpensOnAny"}, ":5.1", true, 24, true, true, "", 1, false},
        Found{{"FirstScreenWhereTheLibraryOpensOnTheFirstOnly"},
              ":5.0",
              true,
              24,
              true,
              true,
              "",
              0,
              true},
        Found{{"AllThere"}, ":5", true, 24, true, true, ""}),
    [](const auto& info) { return testName(info.param.name); });

TEST(DisplayCheckTest, ADisplayThatIsNotThereIsNamed) {
    EXPECT_EQ(Desktop("").problem, Messages::NoDisplay);
    EXPECT_EQ(Desktop(":65531").problem, Messages::DisplayUnreachable.about(":65531"));
    EXPECT_EQ(Desktop("not a display name").problem,
              Messages::DisplayUnreachable.about("not a display name"));
}

TEST(DisplayCheckTest, TheTestsOwnDisplayCanShowTheGame) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr) {
        GTEST_SKIP() << "no display to ask";
    }
    EXPECT_EQ(Desktop(name).problem, "");
}

} // namespace
