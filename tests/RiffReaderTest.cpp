#include "assets/RiffReader.h"

#include "support/RiffBytes.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using RiffBytes::chunk;
using RiffBytes::claimed;
using RiffBytes::riff;

struct Listed {
    std::string id;
    std::uint64_t start;
    std::uint32_t size;

    bool operator==(const Listed& other) const {
        return id == other.id && start == other.start && size == other.size;
    }
};

void PrintTo(const Listed& listed, std::ostream* out) {
    *out << listed.id << " at " << listed.start << ", " << listed.size << " bytes";
}

struct RiffCase : NamedCase {
    ByteString file;
    std::vector<Listed> chunks;
};

std::vector<RiffCase> riffCases() {
    const ByteString four = ByteString().zeros(4);
    std::vector<RiffCase> cases = {
        {{"ChunksInOrderAfterTheHeader"},
         riff({chunk("fmt ", ByteString().zeros(16)), chunk("data", four)}),
         {{"fmt ", 20, 16}, {"data", 44, 4}}},
        // A WAV's samples are read from their chunk later: only its header need be there.
        {{"TheLastChunkMayReachPastTheBytes"},
         riff({chunk("LIST", four), claimed("data", 1000)}),
         {{"LIST", 20, 4}, {"data", 32, 1000}}},
        {{"AnOddSizeHasNoPadByteAfterIt"},
         riff({chunk("junk", ByteString().zeros(3)), chunk("data", four)}),
         {{"junk", 20, 3}, {"data", 31, 4}}},
        {{"AChunkHeaderCutShortIsLeftOut"},
         riff({chunk("data", four)}).append(ByteString().text("LIS")),
         {{"data", 20, 4}}},
        // 12 + 8 + 0xFFFFFFFF passes 2^32: the walk ends there instead of wrapping around.
        {{"TheLargestSizeEndsTheWalk"},
         riff({claimed("data", 0xFFFFFFFFu), chunk("data", four)}),
         {{"data", 20, 0xFFFFFFFFu}}},
        {{"AnyFormIsRead"}, riff({chunk("LIST", four)}, "AVI "), {{"LIST", 20, 4}}},
        {{"NoChunks"}, riff({}), {}},
    };
    RiffCase many{{"AtMostMostChunks"}, riff({}), {}};
    for (std::size_t index = 0; index <= RiffReader::MostChunks; ++index) {
        many.file.append(chunk("none", ByteString()));
        if (index < RiffReader::MostChunks) {
            many.chunks.push_back({"none", 20 + 8 * index, 0});
        }
    }
    cases.push_back(many);
    return cases;
}

class RiffReaderTest : public testing::TestWithParam<RiffCase> {};

TEST_P(RiffReaderTest, ListsTheChunksAsTheSoundLibraryWalksThem) {
    const std::vector<std::uint8_t>& bytes = GetParam().file.bytes;
    const std::optional<RiffReader::Contents> contents =
        RiffReader::read(bytes.data(), bytes.size());
    ASSERT_TRUE(contents.has_value());
    std::vector<Listed> listed;
    for (const RiffReader::Chunk& found : contents->chunks) {
        listed.push_back({std::string(found.id.begin(), found.id.end()), found.start, found.size});
    }
    EXPECT_EQ(listed, GetParam().chunks);
}

INSTANTIATE_TEST_SUITE_P(Files, RiffReaderTest, testing::ValuesIn(riffCases()), CaseName());

TEST(RiffReaderTest, BytesThatBeginNoRiffFileHaveNoChunks) {
    const ByteString bigEndianRiff = ByteString().text("RIFX").le32(4).text("WAVE");
    const ByteString cutShort = ByteString().text("RIFF").le32(4).text("WAV");
    for (const ByteString& bytes : {ByteString(), bigEndianRiff, cutShort}) {
        EXPECT_FALSE(RiffReader::read(bytes.bytes.data(), bytes.bytes.size()).has_value());
    }
    EXPECT_FALSE(RiffReader::read(nullptr, 0).has_value());
}

TEST(RiffReaderTest, AChunkKnowsItsName) {
    const ByteString bytes = riff({chunk("fmt ", ByteString())});
    const auto contents = RiffReader::read(bytes.bytes.data(), bytes.bytes.size());
    ASSERT_EQ(contents->chunks.size(), 1u);
    EXPECT_TRUE(contents->chunks[0].named("fmt "));
    EXPECT_FALSE(contents->chunks[0].named("fmt"));
    EXPECT_FALSE(contents->chunks[0].named("data"));
}
} // namespace
