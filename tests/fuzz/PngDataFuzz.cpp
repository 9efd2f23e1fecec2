// The check of a PNG's data against its header: any bytes as a whole file, and the rows' size
// of any header.
#include "assets/PngData.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static_cast<void>(PngData::fitsItsHeader(data, size));
    std::uint32_t sides[2] = {};
    std::memcpy(sides, data, size < sizeof sides ? size : sizeof sides);
    const int bitDepth = size > 8 ? data[8] : 8;
    const int colourType = size > 9 ? data[9] : 6;
    const int interlace = size > 10 ? data[10] % 3 : 0;
    static_cast<void>(PngData::rawSize(sides[0], sides[1], bitDepth, colourType, interlace));
    return 0;
}
