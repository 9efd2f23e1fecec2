#pragma once

#include <cstddef>
#include <cstdint>

// Whether a JPEG's work is bounded by what it shows, and its tables are ones the image library
// reads safely. The library makes a pass over the whole picture for every scan it finds, and
// reads every table it is given, as many times as the file repeats them: a few kilobytes of
// repeated scan headers keep it busy for seconds. The segments are walked as the library walks
// them, by their lengths, and a scan's coded data up to the marker that ends it, so no scan or
// segment that the library would read is missed. The walk comes before the library reads
// anything, its size reader included.
namespace JpegScans {
// Whether the bytes begin as the library's JPEGs do: fill bytes, then the start of an image.
[[nodiscard]] bool isJpeg(const std::uint8_t* bytes, std::size_t count);

// Whether the JPEG reaches its end with no more scans than its frame allows (one for each
// component of a baseline or an extended frame, MostProgressiveScans for a progressive one), no
// more segments than MostJpegSegments (AssetLimits), and no Huffman table of more than 256
// codes, which the library's version in Debian 12 writes past its arrays. False for a file that
// breaks off first.
[[nodiscard]] bool fit(const std::uint8_t* bytes, std::size_t count);
} // namespace JpegScans
