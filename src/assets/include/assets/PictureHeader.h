#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// A picture's size, read from its header before anything decodes it: the image library
// allocates the pixels that a header claims, and a few kilobytes of PNG can claim gigabytes.
// The formats are those the library decodes, told apart as it tells them apart, in its order:
// JPEG, PNG, BMP and GIF by their first bytes, TGA, which has none, last. The library's rarer
// formats (PSD, Softimage PIC, PNM and Radiance HDR) are not read, so their pictures are refused.
namespace PictureHeader {
// As much of a file as the check reads: a JPEG's size may come after its metadata.
constexpr std::size_t MostHeaderBytes = std::size_t{256} * 1024;

struct Size {
    std::uint64_t width;
    std::uint64_t height;
};

// The size the library will decode, or nothing where the bytes begin no picture whose size
// they hold.
[[nodiscard]] std::optional<Size> size(const std::uint8_t* bytes, std::size_t count);

// Whether a picture of that size is no larger than largestSide on either side.
[[nodiscard]] bool fits(const Size& size, int largestSide);
} // namespace PictureHeader
