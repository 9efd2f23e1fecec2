/*
 * Checks that a picture's width and height are read from the header bytes of PNG, JPEG, BMP, GIF
 * and TGA files, and that other or damaged input gives no size. Small builders put the headers
 * together byte by byte, so a table row can break one field and leave the rest valid. The rows
 * carry no pixel data; the size has to come from the header alone. A last test covers the limit on
 * a picture's sides.
 */
#include "assets/PictureHeader.h"

#include "support/PngBytes.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {
using Size = PictureHeader::Size;

using PngBytes::ihdr;

// The first bytes of a PNG: its signature, then the chunks given.
ByteString png(const ByteString& chunks) {
    // These eight bytes are the fixed PNG signature. Nothing is added after the chunks, so a row
    // can stop wherever its case needs.
    return ByteString().byte(0x89).text("PNG\r\n").byte(0x1A).text("\n").append(chunks);
}

ByteString pngChunk(const char* type, const ByteString& body) {
    return PngBytes::chunk(type, body.bytes);
}

// A JPEG segment: its marker and its length, which counts itself, then its bytes.
ByteString segment(std::uint8_t marker, const ByteString& body) {
    // The two length bytes count but the marker does not: the 14 bytes of the JFIF body give a
    // length of 16.
    return ByteString()
        .byte(0xFF)
        .byte(marker)
        .be16(static_cast<std::uint32_t>(body.bytes.size() + 2))
        .append(body);
}

ByteString jpeg(std::initializer_list<ByteString> segments) {
    // Starts with the start-of-image marker. An empty list gives that marker alone, and some rows
    // go on from there by hand to write segments that the builder would not make.
    ByteString bytes = ByteString().byte(0xFF).byte(0xD8);
    for (const ByteString& each : segments) {
        bytes.append(each);
    }
    return bytes;
}

// A frame header: 8-bit precision, the height, the width and three components.
ByteString frame(std::uint8_t marker, std::uint32_t width, std::uint32_t height) {
    return segment(marker, ByteString().byte(8).be16(height).be16(width).byte(3).zeros(9));
}

const ByteString jfif = segment(0xE0, ByteString().text("JFIF").zeros(10));
const ByteString quantisation = segment(0xDB, ByteString().zeros(65));

// The file header and a Windows info header of that width and height.
ByteString bmp(std::uint32_t headerSize, std::uint32_t width, std::uint32_t height) {
    // The tag and 12 zeros make up the 14 bytes of the file header, so the info header's size lies
    // at offset 14. Width and height are written as raw 32 bits, which lets a row pass a negative
    // height.
    return ByteString()
        .text("BM")
        .zeros(12)
        .le32(headerSize)
        .le32(width)
        .le32(height)
        .le16(1)
        .le16(24);
}

// A TGA header: id length, colour map type, image type, the colour map (first entry, length,
// entry bits), the origin, the sides and the depth.
ByteString tga(std::uint8_t colourMapType, std::uint8_t imageType, std::uint8_t entryBits,
               std::uint32_t width, std::uint32_t height, std::uint8_t depth) {
    // The header is 18 bytes with no signature to recognise, so a TGA can be told only by whether
    // its fields make sense together. That is why several rows spoil one field each.
    return ByteString()
        .byte(0)
        .byte(colourMapType)
        .byte(imageType)
        .le16(0)
        .le16(colourMapType == 1 ? 256 : 0)
        .byte(entryBits)
        .zeros(4)
        .le16(width)
        .le16(height)
        .byte(depth)
        .byte(0);
}

// An empty size means the header must be refused.
struct HeaderCase : NamedCase {
    ByteString file;
    std::optional<Size> size;
};

// For PNG, the header chunk must come first, except after a CgBI chunk, and be 13 bytes long; one
// row gives it 12. For JPEG, the frame markers 0xC0, 0xC1 and 0xC2 are read, while 0xC3 and 0xC9
// are refused. Extra 0xFF bytes before a marker and zeros between segments are skipped. A segment
// length of 1 is refused, as it cannot cover its own two bytes, and so is a scan that comes before
// the frame.
std::vector<HeaderCase> headerCases() {
    // A negative BMP height means the top row is stored first, so -480 reads as 480. The most
    // negative height, 0x80000000, has the magnitude 2147483648, which fits unsigned 32 bits but
    // not signed. The BMP header of 12 bytes holds sides of 16 bits, where the larger ones hold
    // 32. A colour-mapped TGA is read with an index of 8 bits and refused with one of 24.
    return {
        {{"Png"}, png(ihdr(32, 24)), Size{32, 24}},
        {{"PngClaiming23000Square"}, png(ihdr(23000, 23000)), Size{23000, 23000}},
        {{"PngTheLargestSides"}, png(ihdr(0xFFFFFFFFu, 1)), Size{0xFFFFFFFFu, 1}},
        {{"PngAfterIPhoneChunks"},
         png(pngChunk("CgBI", ByteString().zeros(4)).append(ihdr(64, 64))),
         Size{64, 64}},
        {{"PngWhoseFirstChunkIsNoHeader"},
         png(pngChunk("tEXt", ByteString().text("a")).append(ihdr(32, 32))),
         std::nullopt},
        {{"PngHeaderOfAnotherLength"},
         png(pngChunk("IHDR", ByteString().be32(32).be32(32).zeros(4))),
         std::nullopt},
        {{"PngCutInItsHeader"}, png(ByteString().be32(13).text("IHDR").be32(32)), std::nullopt},
        {{"PngSignatureWrong"}, ByteString().byte(0x89).text("PNX\r\n").zeros(30), std::nullopt},
        {{"Jpeg"}, jpeg({jfif, quantisation, frame(0xC0, 800, 600)}), Size{800, 600}},
        {{"JpegExtended"}, jpeg({frame(0xC1, 10, 20)}), Size{10, 20}},
        {{"JpegProgressive"}, jpeg({jfif, frame(0xC2, 4000, 3000)}), Size{4000, 3000}},
        {{"JpegWithFillBytesAndPadding"},
         ByteString().byte(0xFF).byte(0xFF).byte(0xD8).append(jfif).zeros(3).byte(0xFF).append(
             frame(0xC0, 16, 16)),
         Size{16, 16}},
        {{"JpegLossless"}, jpeg({jfif, frame(0xC3, 16, 16)}), std::nullopt},
        {{"JpegArithmetic"}, jpeg({frame(0xC9, 16, 16)}), std::nullopt},
        {{"JpegScanBeforeItsFrame"},
         jpeg({segment(0xDA, ByteString().zeros(8)), frame(0xC0, 16, 16)}),
         std::nullopt},
        {{"JpegSegmentTooShortForItsLength"},
         jpeg({}).byte(0xFF).byte(0xE1).be16(1).append(frame(0xC0, 16, 16)),
         std::nullopt},
        {{"JpegWithoutAFrame"}, jpeg({jfif, quantisation}), std::nullopt},
        {{"JpegFrameCutShort"},
         jpeg({}).byte(0xFF).byte(0xC0).be16(17).byte(8).be16(16),
         std::nullopt},
        {{"NoStartOfImage"}, ByteString().byte(0xFF).byte(0xE0).zeros(20), std::nullopt},
        {{"Bmp"}, bmp(40, 640, 480), Size{640, 480}},
        {{"BmpTopRowFirst"}, bmp(124, 640, static_cast<std::uint32_t>(-480)), Size{640, 480}},
        {{"BmpOfTheMostNegativeHeight"}, bmp(40, 1, 0x80000000u), Size{1, 0x80000000u}},
        {{"BmpOs2"},
         ByteString().text("BM").zeros(12).le32(12).le16(300).le16(200).le16(1).le16(24),
         Size{300, 200}},
        {{"BmpOfAnUnknownHeader"}, bmp(64, 640, 480), std::nullopt},
        {{"BmpCutShort"}, ByteString().text("BM").zeros(12).le32(40).le32(640), std::nullopt},
        {{"Gif89a"}, ByteString().text("GIF89a").le16(320).le16(200).zeros(3), Size{320, 200}},
        {{"Gif87a"}, ByteString().text("GIF87a").le16(1).le16(2).zeros(3), Size{1, 2}},
        {{"GifOfAnUnknownVersion"}, ByteString().text("GIF88a").le16(1).le16(2), std::nullopt},
        {{"TgaTrueColour"}, tga(0, 2, 0, 100, 50, 24), Size{100, 50}},
        {{"TgaRunLengthGrey"}, tga(0, 11, 0, 65535, 65535, 8), Size{65535, 65535}},
        {{"TgaColourMapped"}, tga(1, 1, 24, 7, 9, 8), Size{7, 9}},
        {{"TgaColourMappedWithAWideIndex"}, tga(1, 9, 24, 7, 9, 24), std::nullopt},
        {{"TgaOfAnUnknownColourMapType"}, tga(2, 2, 0, 7, 9, 24), std::nullopt},
        {{"TgaOfAnUnknownImageType"}, tga(0, 4, 0, 7, 9, 24), std::nullopt},
        {{"TgaWithoutAWidth"}, tga(0, 2, 0, 0, 9, 24), std::nullopt},
        {{"TgaOfTwelveBits"}, tga(0, 2, 0, 7, 9, 12), std::nullopt},
        // The library's rarer formats are refused, not read.
        {{"Photoshop"}, ByteString().text("8BPS").zeros(30), std::nullopt},
        {{"Softimage"},
         ByteString().byte(0x53).byte(0x80).byte(0xF6).byte(0x34).zeros(100),
         std::nullopt},
        {{"PortablePixmap"}, ByteString().text("P6\n16 16\n255\n").zeros(30), std::nullopt},
        {{"Radiance"}, ByteString().text("#?RADIANCE\n").zeros(30), std::nullopt},
        {{"Text"}, ByteString().text("not a picture, only words"), std::nullopt},
        {{"NoBytes"}, ByteString(), std::nullopt},
    };
}

class PictureHeaderTest : public testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderTest, TheSizeIsReadAsTheImageLibraryWillDecodeIt) {
    const std::vector<std::uint8_t>& bytes = GetParam().file.bytes;
    const std::optional<Size> found = PictureHeader::size(bytes.data(), bytes.size());
    // Ends the test on a mismatch, so neither size below is read when it is absent.
    ASSERT_EQ(found.has_value(), GetParam().size.has_value());
    if (found) {
        EXPECT_EQ(found->width, GetParam().size->width);
        EXPECT_EQ(found->height, GetParam().size->height);
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, PictureHeaderTest, testing::ValuesIn(headerCases()), CaseName());

TEST(PictureHeaderTest, APictureFitsWhenNeitherSideIsLargerThanTheLimit) {
    EXPECT_TRUE(PictureHeader::fits({128, 128}, 128));
    EXPECT_TRUE(PictureHeader::fits({1, 128}, 128));
    EXPECT_FALSE(PictureHeader::fits({129, 1}, 128));
    EXPECT_FALSE(PictureHeader::fits({1, 129}, 128));
    // Cut to 32 bits this side would be 0 and seem to fit, so it must be compared at its full
    // width.
    EXPECT_FALSE(PictureHeader::fits({0x100000000u, 1}, 128));
    // Turned into an unsigned number, a limit of -1 would become huge and let everything in; here
    // it must let nothing in.
    EXPECT_FALSE(PictureHeader::fits({1, 1}, -1));
}
} // namespace
