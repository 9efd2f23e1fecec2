// The root window's X resources as any program may have written them, fed to the reader of
// Xft's dpi, which hands them to Xlib's resource manager. The fuzz stage runs it
// (docs/TESTING.md).
//
// The reader's promises: what it answers is a positive, finite resolution; nothing past the read's
// bound or past a NUL is read; and a read cut just after a line end reads the lines before it
// as they are.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "XResources.h"

// Xlib's resource manager looks a name up among those it has seen with memcmp over the new
// name's length, which an older, shorter name ends within (at its NUL, where the two first
// differ): memcmp is only held to the bytes up to the first difference.
extern "C" const char* __asan_default_options() {
    return "strict_memcmp=0";
}

namespace {
void require(bool promise) {
    if (!promise) {
        std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte places the bound within the rest.
    const std::string_view resources(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t bound = resources.size() * data[0] / 256U;

    const std::optional<double> whole = XResources::xftDpi(resources);
    require(!whole || (*whole > 0. && *whole < 1e33));

    const std::optional<double> cut = XResources::xftDpi(resources, bound);
    const std::string otherTail = std::string(resources.substr(0, bound)) + "\nXft.dpi: 1\n";
    require(XResources::xftDpi(otherTail, bound) == cut);

    const std::size_t lineEnd = resources.substr(0, bound).rfind('\n');
    if (lineEnd != std::string_view::npos) {
        const std::string_view lines = resources.substr(0, lineEnd + 1);
        require(XResources::xftDpi(resources, lines.size()) == XResources::xftDpi(lines));
    }

    const std::size_t nul = resources.find('\0');
    if (nul != std::string_view::npos) {
        require(whole == XResources::xftDpi(resources.substr(0, nul)));
    }
    return 0;
}
