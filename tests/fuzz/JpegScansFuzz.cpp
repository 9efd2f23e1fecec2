// The walk of a JPEG's segments and scans over any bytes: it ends, reads within them, and
// passes only what begins as a JPEG and holds at least a frame and its end.
#include "assets/JpegScans.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (JpegScans::fit(data, size) && (!JpegScans::isJpeg(data, size) || size < 4)) {
        __builtin_trap();
    }
    return 0;
}
