#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// Whether a PNG's image data stands for no more than its header says: the image library inflates
// the whole stream before it looks at how long it came out, so a picture of a few pixels whose
// data inflates to gigabytes costs gigabytes. The header's size alone (PictureHeader) cannot
// tell; the stream's codes can, without inflating them (InflatedSize).
namespace PngData {
// The bytes that rows of the header's size take once inflated: each row's filter byte and its
// pixels, for all seven passes of an interlaced picture. Nothing for a header that the library
// refuses (a bit depth or colour type it does not take).
[[nodiscard]] std::optional<std::uint64_t> rawSize(std::uint64_t width, std::uint64_t height,
                                                   int bitDepth, int colourType, int interlace);

// Whether the bytes begin with a PNG's signature.
[[nodiscard]] bool isPng(const std::uint8_t* bytes, std::size_t count);

// Whether the whole PNG file's image data, spread over its data chunks, inflates to at most
// the rows that its header gives. False for a file that is no PNG the library reads whole.
[[nodiscard]] bool fitsItsHeader(const std::uint8_t* bytes, std::size_t count);
} // namespace PngData
