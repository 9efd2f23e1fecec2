#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "XResources.h"

namespace {

struct ResourcesCase : NamedCase {
    std::string resources;
    std::optional<double> dpi;
};

class XftDpiTest : public testing::TestWithParam<ResourcesCase> {};

TEST_P(XftDpiTest, ReadsTheLastXftDpiLineAsAPositiveNumber) {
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
        ResourcesCase{"NoColon", "Xft.dpi 192\n", {}}, ResourcesCase{"NoValue", "Xft.dpi:\n", {}},
        ResourcesCase{"Words", "Xft.dpi: high\n", {}},
        ResourcesCase{"ANumberWithATail", "Xft.dpi: 192dpi\n", {}},
        ResourcesCase{"Negative", "Xft.dpi: -192\n", {}}, ResourcesCase{"Zero", "Xft.dpi: 0\n", {}},
        ResourcesCase{"ANulInTheValue",
                      std::string("Xft.dpi: 19\0"
                                  "2\n",
                                  14),
                      {}}),
    CaseName());

} // namespace
