// The check of a picture file before the image library decodes it, over any bytes and each
// role's side, with the library's own size reader behind it as the game compiles it.
#include "assets/PictureCheck.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const int side : {128, 160, 3072}) {
        static_cast<void>(PictureCheck::fits(data, size, side));
    }
    return 0;
}
