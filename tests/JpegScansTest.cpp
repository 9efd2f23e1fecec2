#include "assets/JpegScans.h"

#include "support/JpegBytes.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using JpegBytes::Baseline;
using JpegBytes::frame;
using JpegBytes::jpeg;
using JpegBytes::Progressive;
using JpegBytes::repeated;
using JpegBytes::scan;
using JpegBytes::segment;

struct ScanCase : NamedCase {
    ByteString file;
    bool fits;
};

std::vector<ScanCase> scanCases() {
    const ByteString colour = frame(Baseline, 3);
    const ByteString grey = frame(Baseline, 1);
    const ByteString progressive = frame(Progressive, 3);
    const ByteString comment = segment(JpegBytes::Comment, ByteString().text("made by hand"));
    return {
        {{"OneScan"}, jpeg({comment, colour, scan()}), true},
        {{"ABaselineScanForEachComponent"}, jpeg({colour, repeated(scan(), 3)}), true},
        {{"AScanMoreThanTheComponents"}, jpeg({colour, repeated(scan(), 4)}), false},
        {{"AGreyPictureScannedTwice"}, jpeg({grey, scan(), scan()}), false},
        {{"ThirtyTwoProgressiveScans"}, jpeg({progressive, repeated(scan(), 32)}), true},
        {{"ThirtyThreeProgressiveScans"}, jpeg({progressive, repeated(scan(), 33)}), false},
        // The scan header alone, again and again, each a pass over the whole picture.
        {{"AScanHeaderRepeated2000Times"},
         jpeg(
             {grey,
              repeated(segment(0xDA, ByteString().byte(1).byte(1).byte(0).byte(0).byte(63).byte(0)),
                       2000)}),
         false},
        // The library's version in Debian 12 writes the codes of a table past its arrays.
        {{"ATableOf256Codes"},
         jpeg({segment(JpegBytes::HuffmanTable,
                       ByteString().byte(0x10).zeros(7).byte(255).byte(1).zeros(7).zeros(256)),
               colour, scan()}),
         true},
        {{"ATableOf257Codes"},
         jpeg({segment(JpegBytes::HuffmanTable,
                       ByteString().byte(0x10).zeros(7).byte(255).byte(2).zeros(7).zeros(257)),
               colour, scan()}),
         false},
        {{"ATableCutShort"},
         jpeg({segment(JpegBytes::HuffmanTable,
                       ByteString().byte(0x10).zeros(7).byte(4).zeros(8).zeros(3)),
               colour, scan()}),
         false},
        {{"NineHundredSegments"}, jpeg({repeated(comment, 900), colour, scan()}), true},
        {{"FillBytesBeforeAMarker"},
         jpeg({colour, ByteString().byte(0xFF).byte(0xFF), scan()}),
         true},
        {{"PaddingBetweenSegments"}, jpeg({comment, ByteString().zeros(7), colour, scan()}), true},
        // Inside a segment, the bytes of a marker are data.
        {{"ScanMarkersInsideASegment"},
         jpeg({segment(JpegBytes::App1, repeated(ByteString().byte(0xFF).byte(0xDA), 100)), grey,
               scan()}),
         true},
        {{"AScanBeforeTheFrame"}, jpeg({scan(), colour}), false},
        {{"NoEnd"}, ByteString().byte(0xFF).byte(0xD8).append(colour).append(scan()), false},
        {{"ASegmentLongerThanTheFile"},
         ByteString().byte(0xFF).byte(0xD8).append(colour).byte(0xFF).byte(0xFE).be16(1000),
         false},
        {{"ARestartWhereASegmentShouldBegin"},
         jpeg({colour, ByteString().byte(0xFF).byte(0xD0), scan()}),
         false},
    };
}

class JpegScansTest : public testing::TestWithParam<ScanCase> {};

TEST_P(JpegScansTest, ScansAndSegmentsAreCountedAsTheLibraryFindsThem) {
    const std::vector<std::uint8_t>& bytes = GetParam().file.bytes;
    EXPECT_EQ(JpegScans::fit(bytes.data(), bytes.size()), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Files, JpegScansTest, testing::ValuesIn(scanCases()), CaseName());

// 2 MB of Huffman tables, made as the test runs rather than among the cases above, which every
// process of the test run makes while it lists the tests. A table of no codes: the library still
// builds it, every time it is given.
TEST(JpegScansWorkTest, ATableRepeated100000TimesIsTooMuchWork) {
    const ByteString table = segment(JpegBytes::HuffmanTable, ByteString().byte(0x10).zeros(16));
    const std::vector<std::uint8_t> bytes =
        jpeg({repeated(table, 100'000), frame(Baseline, 3), scan()}).bytes;
    EXPECT_FALSE(JpegScans::fit(bytes.data(), bytes.size()));
}

TEST(JpegScansTest, AJpegBeginsWithFillBytesAndTheStartOfAnImage) {
    const std::vector<std::uint8_t> filled = {0xFF, 0xFF, 0xFF, 0xD8};
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    const std::vector<std::uint8_t> noStart = {0xFF, 0xD9};
    EXPECT_TRUE(JpegScans::isJpeg(filled.data(), filled.size()));
    EXPECT_FALSE(JpegScans::isJpeg(png.data(), png.size()));
    EXPECT_FALSE(JpegScans::isJpeg(noStart.data(), noStart.size()));
    EXPECT_FALSE(JpegScans::isJpeg(nullptr, 0));
    EXPECT_FALSE(JpegScans::fit(png.data(), png.size()));
}
} // namespace
