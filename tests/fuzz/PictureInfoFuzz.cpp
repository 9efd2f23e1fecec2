// The image library's size reader over any bytes, as the game compiles it: a size it gives is one
// it would decode, at least a pixel and at most 2^24 on each side.
#include "assets/PictureInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<PictureInfo::Size> found = PictureInfo::size(data, size);
    if (found && (found->width == 0 || found->height == 0 || found->width > (1u << 24) ||
                  found->height > (1u << 24))) {
        __builtin_trap();
    }
    return 0;
}
