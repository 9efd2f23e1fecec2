// The reader of 32-bit window properties and the work-area rectangles, as Xlib would hand them
// any property that a window manager wrote. The input is six bytes of what Xlib says (the type:
// the wanted one, another or none; the format; how many items to keep; which rectangle first
// and how many), then the property's items, eight bytes each as Xlib widens them to longs.
#include "WindowProperty.h"

#include <X11/Xatom.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t Header = 6;
    if (size < Header) {
        return 0;
    }
    const Atom types[] = {XA_CARDINAL, XA_ATOM, None};
    const Atom actualType = types[data[0] % 3];
    const int format = data[1];
    const long maxItems = static_cast<long>(data[2]) * 32 - 64;
    const std::size_t first = data[3] % 8;
    const std::size_t count = data[4] % 8;
    const bool noData = data[5] == 0;
    // Xlib's data is aligned for its longs; the fuzzer's bytes are not.
    std::vector<long> longs((size - Header) / sizeof(long));
    if (!longs.empty()) {
        std::memcpy(longs.data(), data + Header, longs.size() * sizeof(long));
    }
    const auto* property = noData ? nullptr : reinterpret_cast<const unsigned char*>(longs.data());
    const std::vector<long> items =
        WindowProperty::items(actualType, format, longs.size(), property, XA_CARDINAL, maxItems);
    if (static_cast<long>(items.size()) > (maxItems < 0 ? 0 : maxItems)) {
        __builtin_trap();
    }
    for (const long item : items) {
        static_cast<void>(WindowProperty::value(item));
    }
    const std::vector<ScreenRect> rectangles = WindowProperty::rectangles(items, first, count);
    if (rectangles.size() > count || rectangles.size() * 4 > items.size()) {
        __builtin_trap();
    }
    return 0;
}
