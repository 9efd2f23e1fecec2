#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "XSettings.h"
#include "XSettingsBlob.h"

namespace {

// What GNOME's settings daemon publishes on a desktop at twice the size, with settings of every
// kind around the scale, and names of every length modulo four.
XSettingsBlob gnomeAtTwice(bool mostFirst) {
    XSettingsBlob blob(mostFirst);
    blob.text("Net/ThemeName", "Adwaita")
        .integer("Xft/Antialias", 1)
        .colour("Gtk/Color")
        .integer("Gdk/WindowScalingFactor", 2)
        .text("Gtk/FontName", "Cantarell 11")
        .integer("Xft/DPI", 196608)
        .text("Net/Icon", "")
        .integer("Net/CursorBlinkTime", 1200);
    return blob;
}

struct BlobCase : NamedCase {
    std::string blob;
    const char* setting;
    std::optional<std::int32_t> value;
};

class XSettingsIntegerTest : public testing::TestWithParam<BlobCase> {};

TEST_P(XSettingsIntegerTest, FindsTheNamedIntegerInAWholeBlob) {
    const BlobCase& row = GetParam();
    EXPECT_EQ(XSettings::integer(row.blob, row.setting), row.value);
}

std::string withByte(std::string blob, std::size_t at, char value) {
    blob[at] = value;
    return blob;
}

// The first setting's name length sits right after the 12 bytes of the header and two of kind.
constexpr std::size_t FirstNameLength = 14;

INSTANTIATE_TEST_SUITE_P(
    Blobs, XSettingsIntegerTest,
    testing::Values(
        BlobCase{"LeastSignificantFirst", gnomeAtTwice(false).bytes(), "Gdk/WindowScalingFactor",
                 2},
        BlobCase{"MostSignificantFirst", gnomeAtTwice(true).bytes(), "Gdk/WindowScalingFactor", 2},
        BlobCase{"TheFontResolution", gnomeAtTwice(true).bytes(), "Xft/DPI", 196608},
        BlobCase{"TheLastSetting", gnomeAtTwice(false).bytes(), "Net/CursorBlinkTime", 1200},
        BlobCase{"Negative", XSettingsBlob(false).integer("Xft/DPI", -1).bytes(), "Xft/DPI", -1},
        BlobCase{"BytesAfterTheLastSettingAreLeft", gnomeAtTwice(false).bytes() + "junk", "Xft/DPI",
                 196608},
        BlobCase{"Missing", gnomeAtTwice(false).bytes(), "Gdk/Missing", {}},
        BlobCase{"AStringOfThatName", gnomeAtTwice(false).bytes(), "Net/ThemeName", {}},
        BlobCase{"AColourOfThatName", gnomeAtTwice(false).bytes(), "Gtk/Color", {}},
        BlobCase{"NoSettings", XSettingsBlob(false).bytes(), "Xft/DPI", {}},
        BlobCase{"Empty", "", "Xft/DPI", {}},
        BlobCase{"NamedTwice",
                 XSettingsBlob(false).integer("Xft/DPI", 98304).integer("Xft/DPI", 196608).bytes(),
                 "Xft/DPI",
                 {}},
        BlobCase{"AnUnknownByteOrder", withByte(gnomeAtTwice(false).bytes(), 0, 2), "Xft/DPI", {}},
        BlobCase{"AnUnknownKindOfSetting",
                 XSettingsBlob(false).unknown("Gtk/Odd").integer("Xft/DPI", 196608).bytes(),
                 "Xft/DPI",
                 {}},
        BlobCase{"MoreSettingsClaimedThanHeld", gnomeAtTwice(false).bytes(9), "Xft/DPI", {}},
        BlobCase{"TheLargestCount", gnomeAtTwice(true).bytes(0xFFFFFFFFU), "Xft/DPI", {}},
        BlobCase{"FewerSettingsClaimedThanHeld", gnomeAtTwice(false).bytes(3), "Xft/DPI", {}},
        BlobCase{"ANameLongerThanTheBlob",
                 withByte(withByte(gnomeAtTwice(false).bytes(), FirstNameLength, '\xFF'),
                          FirstNameLength + 1, '\xFF'),
                 "Xft/DPI",
                 {}}),
    CaseName());

// A blob that ends anywhere before its last byte says nothing, whatever it held up to there.
TEST(XSettingsCutShortTest, AnswersNothingWhereverTheBlobEnds) {
    for (const bool mostFirst : {false, true}) {
        const std::string whole = gnomeAtTwice(mostFirst).bytes();
        for (std::size_t length = 0; length < whole.size(); ++length) {
            EXPECT_EQ(XSettings::integer(whole.substr(0, length), "Gdk/WindowScalingFactor"),
                      std::nullopt)
                << "cut to " << length << " of " << whole.size() << " bytes";
        }
    }
}

// A string's claimed length is checked against the blob before it is padded, so even the
// largest 32-bit lengths cannot wrap around to a small step onto the setting after it.
TEST(XSettingsCutShortTest, AStringLongerThanTheBlobRunsOut) {
    for (const std::uint32_t length : {0xFFFFFFFFU, 0xFFFFFFFDU, 0x80000000U, 64U}) {
        const std::string blob = XSettingsBlob()
                                     .textClaiming("Net/ThemeName", length)
                                     .integer("Xft/DPI", 196608)
                                     .bytes();
        EXPECT_EQ(XSettings::integer(blob, "Xft/DPI"), std::nullopt) << "length " << length;
    }
}

} // namespace
