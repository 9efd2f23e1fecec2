#include "assets/PngData.h"

#include "support/AssetFolder.h"
#include "support/DeflateWriter.h"
#include "support/PngBytes.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

struct RawCase : NamedCase {
    std::uint64_t width;
    std::uint64_t height;
    int bitDepth;
    int colourType;
    int interlace;
    std::optional<std::uint64_t> size;
};

class RawSizeTest : public testing::TestWithParam<RawCase> {};

TEST_P(RawSizeTest, EveryRowIsAFilterByteAndItsPixels) {
    const RawCase& raw = GetParam();
    EXPECT_EQ(PngData::rawSize(raw.width, raw.height, raw.bitDepth, raw.colourType, raw.interlace),
              raw.size);
}

// An interlaced 8x8 picture's seven passes are 1x1, 1x1, 2x1, 2x2, 4x2, 4x4 and 8x4 pixels.
INSTANTIATE_TEST_SUITE_P(
    Headers, RawSizeTest,
    testing::Values(RawCase{{"Rgba"}, 32, 32, 8, 6, 0, 32 * (1 + 128)},
                    RawCase{{"OneBitGrey"}, 23000, 23000, 1, 0, 0, 23000 * (1 + 2875)},
                    RawCase{{"SixteenBitRgb"}, 3, 2, 16, 2, 0, 2 * (1 + 18)},
                    RawCase{{"FourBitPalette"}, 5, 1, 4, 3, 0, 1 + 3},
                    RawCase{{"GreyAndAlpha"}, 10, 10, 8, 4, 0, 10 * (1 + 20)},
                    RawCase{{"Interlaced"}, 8, 8, 8, 6, 1, 5 + 5 + 9 + 18 + 34 + 68 + 132},
                    RawCase{{"InterlacedOnePixel"}, 1, 1, 8, 6, 1, 5},
                    RawCase{{"NoPixels"}, 0, 5, 8, 6, 0, 0},
                    RawCase{{"SixteenBitPalette"}, 4, 4, 16, 3, 0, std::nullopt},
                    RawCase{{"FourBitRgb"}, 4, 4, 4, 2, 0, std::nullopt},
                    RawCase{{"ColourTypeFive"}, 4, 4, 8, 5, 0, std::nullopt},
                    RawCase{{"DepthThree"}, 4, 4, 3, 0, 0, std::nullopt},
                    RawCase{{"UnknownInterlace"}, 4, 4, 8, 6, 2, std::nullopt},
                    RawCase{
                        {"WiderThanTheLibraryTakes"}, (1u << 24) + 1, 1, 8, 6, 0, std::nullopt}),
    CaseName());

using PngBytes::chunk;
using PngBytes::ihdr;
using PngBytes::png;
using PngBytes::zeros;

constexpr std::uint32_t Rows16 = PngBytes::rowsBytes(16, 16);

bool fits(const Bytes& file) {
    return PngData::fitsItsHeader(file.data(), file.size());
}

TEST(PngDataTest, DataThatInflatesToTheHeadersRowsFits) {
    EXPECT_TRUE(fits(PngBytes::picture(16, 16, Rows16)));
    EXPECT_FALSE(fits(PngBytes::picture(16, 16, Rows16 + 1)));
    // 50 KB of PNG whose data stands for a hundred megabytes.
    EXPECT_FALSE(fits(PngBytes::picture(16, 16, 100'000'000)));
}

TEST(PngDataTest, TheDataMaySpreadOverChunksAmongOthers) {
    const Bytes data = zeros(Rows16);
    const Bytes first(data.begin(), data.begin() + 5);
    const Bytes rest(data.begin() + 5, data.end());
    EXPECT_TRUE(fits(png({ihdr(16, 16), chunk("tEXt", {'a', 0, 'b'}), chunk("IDAT", first),
                          chunk("IDAT", {}), chunk("IDAT", rest), chunk("IEND", {})})));
}

TEST(PngDataTest, AnIPhonesPngHoldsItsDataWithoutZlibsHeader) {
    EXPECT_TRUE(fits(png({chunk("CgBI", {0, 0, 0, 0}), ihdr(16, 16),
                          chunk("IDAT", zeros(Rows16, false)), chunk("IEND", {})})));
}

TEST(PngDataTest, WhatTheLibraryCannotReadWholeIsRefused) {
    const ByteString head = ihdr(16, 16);
    const ByteString data = chunk("IDAT", zeros(Rows16));
    const ByteString end = chunk("IEND", {});
    Bytes cut = png({head, data, end});
    cut.resize(cut.size() - 20);
    EXPECT_FALSE(fits(cut));
    EXPECT_FALSE(fits(png({head, data})));
    EXPECT_FALSE(fits(png({head, end})));
    EXPECT_FALSE(fits(png({data, head, end})));
    EXPECT_FALSE(fits(png({head, head, data, end})));
    // Whether the data has zlib's header is known before it comes.
    EXPECT_FALSE(fits(png({head, data, chunk("CgBI", {}), end})));
    EXPECT_FALSE(fits(png({chunk("IHDR", {1, 2, 3}), data, end})));
    EXPECT_FALSE(fits(Bytes{'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_FALSE(PngData::fitsItsHeader(nullptr, 0));
}

// The library reads every chunk and builds a table for every deflate block, whatever they hold:
// a 16x16 picture may have 1033 of each (AssetLimits::mostPngPieces).
struct WorkCase : NamedCase {
    // Made as the test runs: every process of the test run lists the cases.
    std::function<Bytes()> file;
    bool fits;
};

// A 16x16 picture whose data comes after count empty chunks of that type.
Bytes afterEmptyChunks(const char* type, std::uint32_t count) {
    ByteString chunks = ihdr(16, 16);
    for (std::uint32_t index = 0; index < count; ++index) {
        chunks.append(chunk(type, {}));
    }
    return png({chunks, chunk("IDAT", zeros(Rows16)), chunk("IEND", {})});
}

// A 4-pixel-wide RGBA picture of that many rows, each in a block of its own followed by the empty
// stored block of a flush, as a writer that flushes every row makes it.
Bytes flushedEveryRow(std::uint32_t rows) {
    DeflateWriter writer;
    for (std::uint32_t row = 0; row < rows; ++row) {
        writer.fixedBlock(false).literal(0).copy(16).endBlock().stored({}, row + 1 == rows);
    }
    return png({ihdr(4, rows), chunk("IDAT", writer.zlib()), chunk("IEND", {})});
}

// A 16x16 picture whose data is zeros in that many empty blocks.
Bytes inEmptyBlocks(std::uint32_t blocks) {
    return png({ihdr(16, 16), chunk("IDAT", zeros(Rows16, true, blocks)), chunk("IEND", {})});
}

std::vector<WorkCase> workCases() {
    return {
        {{"AThousandEmptyBlocks"}, [] { return inEmptyBlocks(1000); }, true},
        {{"AHundredThousandEmptyBlocks"}, [] { return inEmptyBlocks(100'000); }, false},
        {{"ABlockAndAFlushForEachOf2000Rows"}, [] { return flushedEveryRow(2000); }, true},
        {{"AThousandEmptyDataChunks"}, [] { return afterEmptyChunks("IDAT", 1000); }, true},
        {{"AHundredThousandEmptyDataChunks"},
         [] { return afterEmptyChunks("IDAT", 100'000); },
         false},
        {{"AHundredThousandEmptyTextChunks"},
         [] { return afterEmptyChunks("tEXt", 100'000); },
         false},
    };
}

class PngWorkTest : public testing::TestWithParam<WorkCase> {};

TEST_P(PngWorkTest, ChunksAndBlocksAreBoundedByTheRowsTheyMake) {
    EXPECT_EQ(fits(GetParam().file()), GetParam().fits);
}

INSTANTIATE_TEST_SUITE_P(Files, PngWorkTest, testing::ValuesIn(workCases()), CaseName());

TEST(PngDataTest, ChunksBeforeTheHeaderCountToo) {
    ByteString iPhone;
    for (int index = 0; index < 2000; ++index) {
        iPhone.append(chunk("CgBI", {}));
    }
    EXPECT_FALSE(
        fits(png({iPhone, ihdr(16, 16), chunk("IDAT", zeros(Rows16, false)), chunk("IEND", {})})));
}

TEST(PngDataTest, ThePicturesTheLibraryWritesFit) {
    AssetFolder folder;
    for (const unsigned int side : {1u, 7u, 32u, 128u}) {
        AssetFolder::writeImage("picture.png", side, side + 3);
        std::ifstream file("picture.png", std::ios::binary);
        const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(PngData::isPng(bytes.data(), bytes.size()));
        EXPECT_TRUE(fits(bytes)) << side;
    }
}
} // namespace
