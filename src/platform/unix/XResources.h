#pragma once

#include <optional>
#include <string_view>

// The X resources that the desktop keeps on the root window (RESOURCE_MANAGER), one
// "name: value" a line, as xrdb writes them.
namespace XResources {
// The font resolution that the desktop's "Xft.dpi" line gives, in dots per inch. The last such
// line counts, as it does for Xlib's own reader; nothing where no line names it or that line's
// value is not a positive plain number.
[[nodiscard]] std::optional<double> xftDpi(std::string_view resources);
} // namespace XResources
