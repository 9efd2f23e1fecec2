// A settings manager's blob as any program may have written it, fed to the reader of its
// integers. The fuzz stage runs it (docs/TESTING.md).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "XSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view blob(reinterpret_cast<const char*>(data), size);
    // The two settings that the game asks for, and one that no blob is likely to hold.
    for (const std::string_view name : {"Gdk/WindowScalingFactor", "Xft/DPI", "Net/ThemeName"}) {
        static_cast<void>(XSettings::integer(blob, name));
    }
    return 0;
}
