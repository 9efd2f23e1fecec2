#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// A picture's size, read from its bytes before anything decodes them: the image library
// allocates the pixels that a header claims, and a few kilobytes of PNG can claim gigabytes. It
// is read by the library's own reader (stb_image, which SFML compiles in), so that the size
// checked is the size decoded. Only JPEG, PNG, BMP and TGA are read, the formats whose decoding
// costs no more than their pixels or whose work the game bounds; the library's others are
// refused: GIF, whose decoder walks the whole chain of every code also once its frame is full,
// so that a small file keeps it for seconds, and the rarer PSD, PIC, PNM and HDR.
namespace PictureInfo {
struct Size {
    std::uint64_t width;
    std::uint64_t height;
};

// The size the library will decode, or nothing where the bytes begin no picture of those
// formats whose size they hold.
[[nodiscard]] std::optional<Size> size(const std::uint8_t* bytes, std::size_t count);
} // namespace PictureInfo
