// The root window's X resources as any program may have written them, fed to the reader of the
// "Xft.dpi" line. The fuzz stage runs it (docs/TESTING.md).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "XResources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view resources(reinterpret_cast<const char*>(data), size);
    const auto dpi = XResources::xftDpi(resources);
    // Whatever the bytes, a resolution that the reader answers is a positive, finite number.
    if (dpi && !(*dpi > 0. && *dpi < 1e33)) {
        std::abort();
    }
    return 0;
}
