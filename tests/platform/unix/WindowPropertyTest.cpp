#include "support/ScreenPrinters.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

// Xlib last: its macros (None, Status, Bool) would break the headers above.
#include "WindowProperty.h"
#include <X11/Xatom.h>

namespace {

struct ItemsCase : NamedCase {
    Atom actualType;
    int format;
    std::vector<long> data;
    long maxItems;
    std::vector<long> expected;
};

class PropertyItemsTest : public testing::TestWithParam<ItemsCase> {};

TEST_P(PropertyItemsTest, KeepsOnly32BitItemsOfTheWantedTypeUpToTheLimit) {
    const ItemsCase& row = GetParam();
    const auto* data = reinterpret_cast<const unsigned char*>(row.data.data());
    EXPECT_EQ(WindowProperty::items(row.actualType, row.format, row.data.size(),
                                    row.data.empty() ? nullptr : data, XA_CARDINAL, row.maxItems),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyItemsTest,
    testing::Values(
        ItemsCase{"Cardinals", XA_CARDINAL, 32, {0, 28, 1366, 740}, 16, {0, 28, 1366, 740}},
        ItemsCase{"CutToTheLimit", XA_CARDINAL, 32, {1, 2, 3, 4, 5}, 4, {1, 2, 3, 4}},
        ItemsCase{"Missing", None, 0, {}, 16, {}},
        ItemsCase{"OfAnotherType", XA_STRING, 32, {1, 2, 3, 4}, 16, {}},
        ItemsCase{"OfAnotherFormat", XA_CARDINAL, 8, {1, 2, 3, 4}, 16, {}},
        ItemsCase{"NoRoomAsked", XA_CARDINAL, 32, {1, 2, 3, 4}, 0, {}}),
    CaseName());

struct BytesCase : NamedCase {
    Atom actualType;
    int format;
    std::string data;
    std::size_t maxBytes;
    std::string expected;
};

class PropertyBytesTest : public testing::TestWithParam<BytesCase> {};

TEST_P(PropertyBytesTest, KeepsOnly8BitDataOfTheWantedTypeUpToTheLimit) {
    const BytesCase& row = GetParam();
    const auto* data = reinterpret_cast<const unsigned char*>(row.data.data());
    EXPECT_EQ(WindowProperty::bytes(row.actualType, row.format, row.data.size(),
                                    row.data.empty() ? nullptr : data, XA_STRING, row.maxBytes),
              row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, PropertyBytesTest,
    testing::Values(BytesCase{"Text", XA_STRING, 8, "Xft.dpi:\t192\n", 64, "Xft.dpi:\t192\n"},
                    BytesCase{"WithNuls", XA_STRING, 8, std::string("a\0b", 3), 64,
                              std::string("a\0b", 3)},
                    BytesCase{"CutToTheLimit", XA_STRING, 8, "Xft.dpi", 3, "Xft"},
                    BytesCase{"Missing", None, 0, "", 64, ""},
                    BytesCase{"OfAnotherType", XA_CARDINAL, 8, "Xft.dpi", 64, ""},
                    BytesCase{"OfAnotherFormat", XA_STRING, 32, "Xft.dpi", 64, ""},
                    BytesCase{"NoRoomAsked", XA_STRING, 8, "Xft.dpi", 0, ""}),
    CaseName());

struct ValueCase : NamedCase {
    long item;
    int expected;
};

class PropertyValueTest : public testing::TestWithParam<ValueCase> {};

// Xlib widens a 32-bit item into a long, sign-extended or not: either way it means the same.
TEST_P(PropertyValueTest, ReadsTheLow32BitsAsASignedValue) {
    EXPECT_EQ(WindowProperty::value(GetParam().item), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Values, PropertyValueTest,
                         testing::Values(ValueCase{"Small", 1366, 1366},
                                         ValueCase{"MinusAThousandWidened", -1000, -1000},
                                         ValueCase{"MinusAThousandUnwidened", 0xFFFFFC18L, -1000},
                                         ValueCase{"Largest", 0x7FFFFFFFL, INT_MAX},
                                         ValueCase{"HighBitsDropped", 0x100000005L, 5}),
                         CaseName());

struct RectanglesCase : NamedCase {
    std::vector<long> items;
    std::size_t first;
    std::size_t count;
    std::vector<ScreenRect> expected;
};

class PropertyRectanglesTest : public testing::TestWithParam<RectanglesCase> {};

TEST_P(PropertyRectanglesTest, TakesWholeRectanglesOfFourItems) {
    const RectanglesCase& row = GetParam();
    EXPECT_EQ(WindowProperty::rectangles(row.items, row.first, row.count), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, PropertyRectanglesTest,
    testing::Values(
        RectanglesCase{"One", {0, 28, 1366, 740}, 0, 1, {{0, 28, 1366, 740}}},
        RectanglesCase{"TheThirdDesktops",
                       {0, 0, 9, 9, 1, 1, 8, 8, 0, 28, 1366, 740},
                       2,
                       1,
                       {{0, 28, 1366, 740}}},
        RectanglesCase{
            "AllOfThem", {0, 0, 9, 9, 1, 1, 8, 8}, 0, SIZE_MAX, {{0, 0, 9, 9}, {1, 1, 8, 8}}},
        RectanglesCase{"PastTheEnd", {0, 0, 9, 9}, 1, 1, {}},
        RectanglesCase{"FarPastTheEnd", {0, 0, 9, 9}, SIZE_MAX, 1, {}},
        RectanglesCase{"Short", {1, 2, 3}, 0, 1, {}},
        RectanglesCase{"AWholeOneAndAPiece", {0, 0, 9, 9, 1, 2}, 0, 2, {{0, 0, 9, 9}}},
        RectanglesCase{"Empty", {}, 0, 1, {}}),
    CaseName());

} // namespace
