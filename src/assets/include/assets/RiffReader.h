#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The chunks of a RIFF file, such as a WAV sound: after a 12-byte header ("RIFF", a size and the
// form, "WAVE"), chunks of a 4-byte id and a 32-bit little-endian size, each followed by its
// bytes. Read from the file's first bytes only, trusting no size: every offset is 64-bit, and the
// walk ends where the bytes end or after MostChunks.
namespace RiffReader {
// More than any honest file has before its samples.
constexpr std::size_t MostChunks = 256;

struct Chunk {
    std::array<char, 4> id;
    // Where the chunk's own bytes begin in the file, after its id and size.
    std::uint64_t start;
    std::uint32_t size;

    [[nodiscard]] bool named(const char* name) const;
    [[nodiscard]] std::uint64_t end() const { return start + size; }
};

struct Contents {
    std::array<char, 4> form;
    // In the file's order. The last may reach past the bytes read; a chunk whose id and size do
    // not fit in them is left out.
    std::vector<Chunk> chunks;
};

// The chunks as the game's sound library walks them: each begins right after the last byte of
// the one before, with no pad byte after an odd size. Empty when the bytes begin no RIFF file.
[[nodiscard]] std::optional<Contents> read(const std::uint8_t* bytes, std::size_t count);
} // namespace RiffReader
