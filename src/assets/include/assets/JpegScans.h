#pragma once

#include <cstddef>
#include <cstdint>

// Whether a JPEG's work is bounded by what it shows. The image library makes a pass over the whole
// picture for every scan it finds, and reads every table it is given, as many times as the file
// repeats them: a few kilobytes of repeated scan headers keep it busy for seconds. The segments
// are walked as the library walks them, by their lengths, and a scan's coded data up to the
// marker that ends it, so no scan or segment that the library would read is missed.
namespace JpegScans {
// Whether the bytes begin as the library's JPEGs do: fill bytes, then the start of an image.
[[nodiscard]] bool isJpeg(const std::uint8_t* bytes, std::size_t count);

// Whether the JPEG reaches its end with no more scans than its frame allows (one for each
// component of a baseline or an extended frame, MostProgressiveScans for a progressive one) and
// no more segments than MostJpegSegments (AssetLimits). False for a file that breaks off first.
[[nodiscard]] bool fit(const std::uint8_t* bytes, std::size_t count);
} // namespace JpegScans
