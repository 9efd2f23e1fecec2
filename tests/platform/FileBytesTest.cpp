#include "FileBytes.h"
#include "support/TableCases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file whose size was claimed before it was read, and which then holds what it holds now,
// handed over at most a few bytes a read as a pipe or a slow disk would.
struct ChangedFile : NamedCase {
    std::uint64_t claimed;
    std::uint64_t most;
    Bytes now;
    std::optional<Bytes> read;
};

class FileBytesTest : public testing::TestWithParam<ChangedFile> {};

TEST_P(FileBytesTest, WhatIsReadIsWhatTheFileHoldsWithinItsLimit) {
    const ChangedFile& file = GetParam();
    std::size_t at = 0;
    const auto readSome = [&](std::uint8_t* into, std::size_t room) -> std::optional<std::size_t> {
        const std::size_t got = std::min({room, file.now.size() - at, std::size_t{3}});
        std::copy_n(file.now.begin() + static_cast<long>(at), got, into);
        at += got;
        return got;
    };
    EXPECT_EQ(FileBytes::read(file.claimed, file.most, readSome), file.read);
    // Past its limit a file is never read beyond one byte more than the limit.
    EXPECT_LE(at, file.most + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileBytesTest,
    testing::Values(
        ChangedFile{{"AsClaimed"}, 5, 8, {1, 2, 3, 4, 5}, Bytes{1, 2, 3, 4, 5}},
        ChangedFile{{"Empty"}, 0, 0, {}, Bytes{}},
        ChangedFile{{"ShrunkSince"}, 5, 8, {1, 2}, Bytes{1, 2}},
        ChangedFile{
            {"GrewWithinTheLimit"}, 2, 9, {1, 2, 3, 4, 5, 6, 7}, Bytes{1, 2, 3, 4, 5, 6, 7}},
        ChangedFile{{"GrewToTheLimit"}, 1, 4, {1, 2, 3, 4}, Bytes{1, 2, 3, 4}},
        ChangedFile{{"GrewPastTheLimit"}, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9}, std::nullopt},
        ChangedFile{{"ClaimedPastTheLimit"}, 5, 4, {1, 2, 3, 4, 5}, std::nullopt}),
    CaseName());

TEST(FileBytesFailureTest, AReadThatFailsPartWayGivesNothing) {
    int reads = 0;
    const auto readSome = [&](std::uint8_t* into, std::size_t) -> std::optional<std::size_t> {
        if (reads++ > 0) {
            return std::nullopt;
        }
        into[0] = 7;
        return 1;
    };
    EXPECT_EQ(FileBytes::read(4, 8, readSome), std::nullopt);
}

} // namespace
