#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Xlib last: its macros (None, Status, Bool) would break the headers above.
#include "ScaleSettings.h"
#include "XSettingsBlob.h"

namespace {

std::string xsettings(std::int32_t scalingFactor, std::int32_t fontResolution) {
    return XSettingsBlob()
        .integer("Gdk/WindowScalingFactor", scalingFactor)
        .integer("Xft/DPI", fontResolution)
        .bytes();
}

struct ScaleCase : NamedCase {
    ScaleSettings settings;
    float scale;
    bool gameScaleIgnored;
};

class ScaleSettingsTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleSettingsTest, TakesTheFirstSettingThatSaysSomethingUsable) {
    const ScaleCase& row = GetParam();
    EXPECT_FLOAT_EQ(row.settings.scale(), row.scale);
    EXPECT_EQ(row.settings.gameScaleIgnored(), row.gameScaleIgnored);
}

const std::string Dpi192 = "Xft.dpi:\t192\n";

// 2.6 MB of one line, past the read's bound, which falls in a line.
std::string longResourceList() {
    std::string text;
    for (int line = 0; line < 200000; ++line) {
        text += Dpi192;
    }
    return text;
}
// GNOME's settings daemon at twice the size: the factor, and the fonts' resolution with it.
const std::string Gnome2 = xsettings(2, 196608);

// In order: the game's own setting, Xft.dpi, the settings manager's scaling factor, its font
// resolution, GDK_SCALE; each one that is missing or says nothing usable hands on to the next.
INSTANTIATE_TEST_SUITE_P(
    Order, ScaleSettingsTest,
    testing::Values(
        ScaleCase{"NothingSaid", {}, 1.f, false},
        ScaleCase{"TheGamesOwnOverTheRest", {"1.5", Dpi192, Gnome2, "2"}, 1.5f, false},
        ScaleCase{"TheGamesOwnBringsBackOne", {"1", Dpi192, Gnome2, "2"}, 1.f, false},
        ScaleCase{"TheGamesOwnEmptyIsUnset", {"", Dpi192, {}, {}}, 2.f, false},
        ScaleCase{"TheGamesOwnNotANumber", {"150%", Dpi192, {}, {}}, 2.f, true},
        ScaleCase{"TheGamesOwnZero", {"0", {}, {}, {}}, 1.f, true},
        ScaleCase{"XftDpi", {{}, Dpi192, {}, {}}, 2.f, false},
        ScaleCase{"XftDpiFractional", {{}, "Xft.dpi: 144\n", {}, {}}, 1.5f, false},
        ScaleCase{"XftDpiAtTheDesktopsOwnSizeOverTheRest",
                  {{}, "Xft.dpi: 96\n", Gnome2, "2"},
                  1.f,
                  false},
        ScaleCase{"XftDpiGarbage", {{}, "Xft.dpi: big\n", Gnome2, {}}, 2.f, false},
        ScaleCase{
            "ScalingFactorOverFontResolution", {{}, {}, xsettings(2, 294912), "3"}, 2.f, false},
        ScaleCase{
            "FontResolutionWhereTheFactorIsZero", {{}, {}, xsettings(0, 147456), "3"}, 1.5f, false},
        ScaleCase{"GnomesUnsetFontResolution", {{}, {}, xsettings(0, -1), "3"}, 3.f, false},
        ScaleCase{"DamagedSettings", {{}, {}, Gnome2.substr(0, 30), "3"}, 3.f, false},
        ScaleCase{"GdkScale", {{}, {}, {}, "2"}, 2.f, false},
        ScaleCase{"GdkScaleEmpty", {{}, {}, {}, ""}, 1.f, false},
        ScaleCase{"GdkScaleFractionalIsNoScale", {{}, {}, {}, "1.5"}, 1.f, false},
        ScaleCase{"GdkScaleZero", {{}, {}, {}, "0"}, 1.f, false}),
    CaseName());

// Made as the test runs rather than among the cases above, which every process of the test run
// makes while it lists the tests.
TEST(ScaleSettingsBoundTest, XftDpiPastTheReadBound) {
    const ScaleSettings settings{{}, longResourceList(), {}, {}};
    EXPECT_FLOAT_EQ(settings.scale(), 2.f);
    EXPECT_FALSE(settings.gameScaleIgnored());
}

} // namespace
