#pragma once

#include <cstddef>
#include <cstdint>

// Whether a picture file's bytes may be handed to the image library: no larger than a picture of
// largestSide on either side, in no more bytes than such a picture's file takes
// (AssetLimits::largestPictureFileBytes), and of bounded work: a PNG whose data inflates to no
// more than its rows in few enough chunks and blocks (PngData), a JPEG with few enough scans and
// segments (JpegScans). A JPEG is walked before its size is read (PictureInfo), a PNG after.
namespace PictureCheck {
[[nodiscard]] bool fits(const std::uint8_t* bytes, std::size_t count, int largestSide);
} // namespace PictureCheck
