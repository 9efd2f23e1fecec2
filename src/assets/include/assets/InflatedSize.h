#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// How many bytes a deflate stream inflates to, found without inflating it: the blocks' codes are
// walked and the lengths they stand for added up, with no output and no window kept. A few
// kilobytes of deflate can stand for gigabytes, which the image library would allocate as it
// inflates them; counting them costs a pass over the input and nothing more.
namespace InflatedSize {
// Some bytes of the stream. A PNG splits its stream over as many chunks as it likes.
struct Piece {
    const std::uint8_t* bytes;
    std::size_t count;
};

// The size the raw deflate stream in the pieces inflates to, up to its last block; once the
// count passes limit it stops and answers limit + 1. Nothing where the stream breaks off or
// holds what no inflater decodes.
[[nodiscard]] std::optional<std::uint64_t> deflate(const std::vector<Piece>& pieces,
                                                   std::uint64_t limit);

// The same for a zlib stream: its two header bytes, then deflate.
[[nodiscard]] std::optional<std::uint64_t> zlib(const std::vector<Piece>& pieces,
                                                std::uint64_t limit);
} // namespace InflatedSize
