#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "XResources.h"

namespace {

struct ResourcesCase : NamedCase {
    std::string resources;
    std::optional<double> dpi;
};

class XftDpiTest : public testing::TestWithParam<ResourcesCase> {};

TEST_P(XftDpiTest, AnswersWhatXlibsResourceManagerGivesXftsDpi) {
    EXPECT_EQ(XResources::xftDpi(GetParam().resources), GetParam().dpi);
}

// As xrdb, KDE and GNOME's settings daemon write the root's resources, and as they go wrong.
INSTANTIATE_TEST_SUITE_P(
    Resources, XftDpiTest,
    testing::Values(
        ResourcesCase{"Alone", "Xft.dpi:\t192\n", 192.},
        ResourcesCase{"AmongOthers",
                      "Xcursor.size:\t48\nXcursor.theme:\tbreeze_cursors\nXft.antialias:\t1\n"
                      "Xft.dpi:\t144\nXft.hinting:\t1\nXft.rgba:\trgb\n",
                      144.},
        ResourcesCase{"Fractional", "Xft.dpi: 120.5\n", 120.5},
        ResourcesCase{"WithoutAFinalNewline", "Xft.antialias: 1\nXft.dpi: 192", 192.},
        ResourcesCase{"SpacesAroundTheColon", "  Xft.dpi  :  192  \n", 192.},
        ResourcesCase{"WindowsLineEnds", "Xft.dpi: 192\r\nXft.hinting: 1\r\n", 192.},
        ResourcesCase{"TheLastOfSeveralLines", "Xft.dpi: 96\nXft.dpi: 192\n", 192.},
        ResourcesCase{"TheLastOfSeveralIsGarbage", "Xft.dpi: 192\nXft.dpi: big\n", {}},
        ResourcesCase{"Empty", "", {}},
        ResourcesCase{"OtherResourcesOnly", "Xft.antialias: 1\nXcursor.size: 24\n", {}},
        ResourcesCase{"ALongerName", "Xft.dpiScale: 2\n", {}},
        ResourcesCase{"AnotherProgramsDpi", "Emacs.Xft.dpi: 192\n", {}},
        ResourcesCase{"AComment", "! Xft.dpi: 192\n", {}},
        ResourcesCase{"NoValue", "Xft.dpi:\n", {}}, ResourcesCase{"Words", "Xft.dpi: high\n", {}},
        ResourcesCase{"ANumberWithATail", "Xft.dpi: 192dpi\n", {}},
        ResourcesCase{"Negative", "Xft.dpi: -192\n", {}}, ResourcesCase{"Zero", "Xft.dpi: 0\n", {}},
        ResourcesCase{"ANulEndsThem", std::string("Xft.dpi: 192\n\0Xft.dpi: 96\n", 25), 192.}),
    CaseName());

// What Xlib's resource manager gives Xft beyond a line of its own name.
INSTANTIATE_TEST_SUITE_P(
    Bindings, XftDpiTest,
    testing::Values(ResourcesCase{"AnyXftDpi", "Xft*dpi: 144\n", 144.},
                    ResourcesCase{"AnyDpi", "*dpi: 120\n", 120.},
                    ResourcesCase{"AnyProgramsDpi", "?.dpi: 168\n", 168.},
                    ResourcesCase{"TheMostSpecificOverTheLast",
                                  "*dpi: 120\nXft.dpi: 192\n*dpi: 96\n", 192.},
                    ResourcesCase{"AContinuedLine", "Xft.dpi: 1\\\n92\n", 192.},
                    ResourcesCase{"ACapitalDpiIsAnotherName", "Xft.Dpi: 192\n", {}}),
    CaseName());

struct CutCase : NamedCase {
    std::string resources;
    std::size_t mostBytes;
    std::optional<double> dpi;
};

class CutResourcesTest : public testing::TestWithParam<CutCase> {};

TEST_P(CutResourcesTest, ReadsOnlyTheWholeLinesBeforeTheBound) {
    const CutCase& row = GetParam();
    EXPECT_EQ(XResources::xftDpi(row.resources, row.mostBytes), row.dpi);
}

std::string repeated(const std::string& line, std::size_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (std::size_t index = 0; index < times; ++index) {
        text += line;
    }
    return text;
}

// More than the bound means the read was cut there.
INSTANTIATE_TEST_SUITE_P(
    Bounds, CutResourcesTest,
    testing::Values(CutCase{"ACutLineIsDropped", "Xft.dpi: 192\nXft.dpi: 96\n", 22, 192.},
                    CutCase{"ACutValueIsDropped", "Xft.dpi: 96\nXft.dpi: 192\n", 23, 96.},
                    CutCase{"ALineEndingAtTheBoundIsWhole", "Xft.dpi: 96\nXft.dpi: 192\nX", 25,
                            192.},
                    CutCase{"NoWholeLineBeforeTheCut", "Xft.dpi: 192", 5, {}},
                    CutCase{"ExactlyTheBoundIsNoCut", "Xft.dpi: 192", 12, 192.}),
    CaseName());

// 2.6 MB of one line: the game's own bound falls in a line, which a short read would take. Made
// as the test runs rather than among the cases above, which every process of the test run makes
// while it lists the tests.
TEST(CutResourcesBoundTest, TwoHundredThousandLines) {
    EXPECT_EQ(XResources::xftDpi(repeated("Xft.dpi:\t192\n", 200000), XResources::MostBytes), 192.);
}

// A directive names a file that Xlib would read, and the resources are any client's to write.
TEST(ResourceDirectivesTest, AnIncludeIsNotFollowed) {
    const std::filesystem::path included =
        std::filesystem::temp_directory_path() / "quorvane-included-resources";
    {
        std::ofstream file(included);
        file << "Xft.dpi: 144\n";
    }
    const std::string name = included.string();
    for (const std::string& directive :
         {"#include \"" + name + "\"\n", " \t#include \"" + name + "\"\n",
          "Xft.dpi: 96\n#include \"" + name + "\"\n"}) {
        const std::optional<double> dpi = XResources::xftDpi(directive);
        EXPECT_TRUE(!dpi || *dpi != 144.) << directive;
    }
    std::filesystem::remove(included);
}

} // namespace
