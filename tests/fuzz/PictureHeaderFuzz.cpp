// The picture header check: any bytes as a picture file's first bytes. A size read from them is
// one the formats can hold, and any size fits or not without fault.
#include "assets/PictureHeader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto found = PictureHeader::size(data, size);
    if (!found) {
        return 0;
    }
    if (found->width > 0xFFFFFFFFu || found->height > 0xFFFFFFFFu) {
        __builtin_trap();
    }
    static_cast<void>(PictureHeader::fits(*found, size > 0 ? data[0] * 64 - 1 : 0));
    return 0;
}
