/*
 * Whether a display can show the game is checked in two ways. DisplayCheck::line gets made-up
 * findings and must turn them into one message, while DisplayCheck::problem is given a display's
 * name and looks for itself. In both, an empty string means that nothing is missing.
 */
#include "main/DisplayCheck.h"

#include "layout/Messages.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Found : NamedCase {
    const char* displayName;
    bool opened;
    int depth;
    bool hasGlx;
    bool hasVisual;
    std::string line;
};

class DisplayLineTest : public testing::TestWithParam<Found> {};

// The order is name, connection, depth, GLX, visual. The 8-bit row lacks GLX and a visual as well,
// yet only its colours are reported; 16 bits are enough to pass.
TEST_P(DisplayLineTest, NamesTheFirstThingMissing) {
    const Found& found = GetParam();
    EXPECT_EQ(DisplayCheck::line(found.displayName, found.opened, found.depth, found.hasGlx,
                                 found.hasVisual),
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
        Found{{"SixteenBitsWithGlx"}, ":5", true, 16, true, true, ""},
        Found{{"AllThere"}, ":5", true, 24, true, true, ""}),
    [](const auto& info) { return testName(info.param.name); });

#ifdef _WIN32
TEST(DisplayCheckTest, WindowsAlwaysHasItsDisplay) {
    EXPECT_EQ(DisplayCheck::problem(nullptr), "");
}
#else
TEST(DisplayCheckTest, AskingADisplayThatIsNotThereSaysSo) {
    // Null means an unset variable, and the answer is the same even when the tests themselves run
    // with DISPLAY set.
    EXPECT_EQ(DisplayCheck::problem(nullptr), Messages::NoDisplay);
    // Relies on no X server answering under this number.
    EXPECT_EQ(DisplayCheck::problem(":65531"), Messages::DisplayUnreachable.about(":65531"));
}

TEST(DisplayCheckTest, TheTestsOwnDisplayCanShowTheGame) {
    const char* name = std::getenv("DISPLAY");
    // A machine without a display skips the test instead of failing it. Only an unset variable
    // does so.
    if (name == nullptr) {
        GTEST_SKIP() << "no display to ask";
    }
    EXPECT_EQ(DisplayCheck::problem(name), "");
}
#endif

} // namespace
