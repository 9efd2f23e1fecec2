#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// A cursor over bytes from outside the game that never reads past their end: every read that
// the bytes left cannot hold answers nothing and leaves the cursor where it was.
class ByteReader {
public:
    ByteReader(const std::uint8_t* bytes, std::size_t count);

    // The next count bytes, which the cursor then passes.
    [[nodiscard]] const std::uint8_t* take(std::uint64_t count);
    // The next width bytes (1 to 4) as a number, its most or its least significant byte first.
    [[nodiscard]] std::optional<std::uint32_t> bigEndian(std::size_t width);
    [[nodiscard]] std::optional<std::uint32_t> littleEndian(std::size_t width);
    // Moves the cursor to the next byte of that value; false, at the end, where none is left.
    [[nodiscard]] bool skipTo(std::uint8_t value);
    // Whether the next bytes are the text's, which the cursor then passes.
    [[nodiscard]] bool skipText(const char* text);

    [[nodiscard]] std::size_t offset() const { return at; }
    [[nodiscard]] std::size_t left() const { return count - at; }

private:
    const std::uint8_t* bytes;
    std::size_t count;
    std::size_t at = 0;
};
