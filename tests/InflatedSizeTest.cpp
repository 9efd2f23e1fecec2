/*
 * Checks the count of bytes that a zlib or raw deflate stream would inflate to, and that a
 * malformed stream gives no count at all. Streams come from a fixed zlib sample, from
 * DeflateWriter, whose literals and copies add up to a known size, or from a few bytes written by
 * hand. Table rows run through one parameterised test; the tests after it cover the limit, input
 * split into pieces and a stream without its header.
 */
#include "assets/InflatedSize.h"

#include "support/DeflateWriter.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {
using Bytes = std::vector<std::uint8_t>;

// The largest stream here inflates to 2580001 bytes, so a limit of 4294967295 cuts no count short.
constexpr std::uint64_t NoLimit = std::numeric_limits<std::uint32_t>::max();

// A sentence of 142 bytes as zlib 1.2.13 compresses it at level 9: one block of dynamic codes,
// its code lengths run-length coded.
const Bytes Sentence = {
    0x78, 0xda, 0x5d, 0x8c, 0xc1, 0x0d, 0x80, 0x30, 0x0c, 0x03, 0x57, 0xf1, 0x00, 0x88, 0x21,
    0xd8, 0x24, 0xd0, 0x94, 0x56, 0x82, 0xa4, 0x4a, 0x52, 0xb1, 0x3e, 0x2d, 0x4f, 0x5e, 0xb6,
    0xac, 0xf3, 0x6d, 0x7d, 0xdf, 0x2f, 0x76, 0x68, 0x46, 0xd6, 0x6e, 0x38, 0xf4, 0x1a, 0xe1,
    0x28, 0x24, 0x27, 0xb2, 0xe9, 0x8d, 0x28, 0x8c, 0xd0, 0x36, 0x89, 0x59, 0x4f, 0xab, 0x69,
    0x01, 0x49, 0x82, 0xf0, 0x03, 0xd3, 0xc7, 0x41, 0xc6, 0x68, 0xdd, 0x0b, 0x27, 0x54, 0xf9,
    0x9d, 0x04, 0x84, 0xa8, 0x37, 0xdb, 0x98, 0x28, 0x60, 0x5d, 0x1c, 0x99, 0x3c, 0xc6, 0x40,
    0xfe, 0x61, 0x7e, 0xa8, 0x4d, 0xed, 0x30, 0xad, 0x2f, 0x33, 0x9a, 0x32, 0xdc};
constexpr std::uint64_t SentenceBytes = 142;

std::optional<std::uint64_t> zlibSize(const Bytes& stream, std::uint64_t limit = NoLimit) {
    return InflatedSize::zlib({{stream.data(), stream.size()}}, limit);
}

std::optional<std::uint64_t> deflateSize(const Bytes& stream, std::uint64_t limit = NoLimit) {
    return InflatedSize::deflate({{stream.data(), stream.size()}}, limit);
}

// One literal, then copies of it: count of them, 258 bytes each, 13 bits each.
Bytes bomb(int copies) {
    DeflateWriter writer;
    writer.fixedBlock(true).literal(0);
    for (int index = 0; index < copies; ++index) {
        writer.copy(258);
    }
    return writer.endBlock().zlib();
}

struct StreamCase : NamedCase {
    Bytes stream;
    std::optional<std::uint64_t> size;
};

std::vector<StreamCase> zlibCases() {
    Bytes cutShort = Sentence;
    // The last 4 bytes of a zlib stream are its checksum, so dropping 10 also takes 6 bytes of the
    // compressed data.
    cutShort.resize(cutShort.size() - 10);
    Bytes reservedType = DeflateWriter().fixedBlock(true).endBlock().zlib();
    // Byte 2 is the first after the zlib header. Its bits 1 and 2 hold the block type, and setting
    // both gives type 3, which deflate reserves.
    reservedType[2] = static_cast<std::uint8_t>(reservedType[2] | 0x06);
    // Sizes add up by hand: FixedCodes is 1 + 1 + 3 + 100 = 105. A zlib header read as a
    // big-endian number must divide by 31: 0x7801 is 31 * 991, while 0x7802 leaves 1. 0x78BB does
    // divide, so only its dictionary bit, 0x20, can get it refused.
    return {
        {{"DynamicCodes"}, Sentence, SentenceBytes},
        {{"FixedCodes"},
         DeflateWriter()
             .fixedBlock(true)
             .literal('a')
             .literal(200)
             .copy(3)
             .copy(100)
             .endBlock()
             .zlib(),
         105},
        {{"StoredBlocks"},
         DeflateWriter().stored({1, 2, 3}, false).stored({4, 5, 6, 7, 8}, true).zlib(),
         8},
        {{"EveryKindOfBlock"},
         DeflateWriter()
             .stored({1}, false)
             .fixedBlock(false)
             .copy(258)
             .endBlock()
             .stored({}, true)
             .zlib(),
         259},
        {{"ABombOfAFewKilobytes"}, bomb(10000), 1 + 258 * 10000},
        {{"CutShort"}, cutShort, std::nullopt},
        {{"NoLastBlock"}, DeflateWriter().stored({1, 2}, false).zlib(), std::nullopt},
        {{"StoredWithABadComplement"},
         {0x78, 0x01, 0x01, 0x02, 0x00, 0x02, 0x00, 9, 9},
         std::nullopt},
        {{"ReservedBlockType"}, reservedType, std::nullopt},
        {{"NotDeflate"}, {0x77, 0x01, 0x03, 0x00}, std::nullopt},
        {{"APresetDictionary"}, {0x78, 0xBB, 0x03, 0x00}, std::nullopt},
        {{"HeaderCheckWrong"}, {0x78, 0x02, 0x03, 0x00}, std::nullopt},
        {{"Empty"}, {}, std::nullopt},
    };
}

class InflatedSizeTest : public testing::TestWithParam<StreamCase> {};

TEST_P(InflatedSizeTest, CountsWhatTheStreamInflatesTo) {
    const std::optional<std::uint64_t> found = zlibSize(GetParam().stream);
    // Stops the test on a mismatch, so the expected size below is read only when it exists.
    ASSERT_EQ(found.has_value(), GetParam().size.has_value());
    if (found) {
        EXPECT_EQ(*found, *GetParam().size);
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, InflatedSizeTest, testing::ValuesIn(zlibCases()), CaseName());

TEST(InflatedSizeTest, CountingStopsJustPastTheLimit) {
    // 2.5 MB in 16 KB; the count ends after the first copy past a kilobyte.
    const Bytes stream = bomb(10000);
    // Three copies reach 1 + 3 * 258 = 775 bytes and the fourth 1033, yet the answer is 1025: a
    // count over the limit is reported as the limit plus one.
    EXPECT_EQ(zlibSize(stream, 1024), 1025u);
    EXPECT_EQ(zlibSize(stream, 1 + 258 * 10000), 1 + 258 * 10000);
    EXPECT_EQ(zlibSize(stream, 258 * 10000), 258 * 10000 + 1);
    EXPECT_EQ(zlibSize(Sentence, 0), 1u);
}

TEST(InflatedSizeTest, AStreamSplitAnywhereCountsTheSame) {
    // Both ends are included, so the first or last piece can be empty too, and the cut falls once
    // at each byte, inside the header and the code lengths as well.
    for (std::size_t split = 0; split <= Sentence.size(); ++split) {
        const std::vector<InflatedSize::Piece> pieces = {
            {Sentence.data(), split},
            {nullptr, 0},
            {Sentence.data() + split, Sentence.size() - split}};
        EXPECT_EQ(InflatedSize::zlib(pieces, NoLimit), SentenceBytes) << "split at " << split;
    }
}

TEST(InflatedSizeTest, ARawDeflateStreamHasNoHeader) {
    // Only the two header bytes go. The checksum stays at the end, and the raw count must not be
    // disturbed by it.
    const Bytes raw(Sentence.begin() + 2, Sentence.end());
    EXPECT_EQ(deflateSize(raw), SentenceBytes);
    EXPECT_FALSE(zlibSize(raw).has_value());
}
} // namespace
