#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// The X resources that the desktop keeps on the root window (RESOURCE_MANAGER), as xrdb writes
// them, read by Xlib's own resource manager as Xft reads them.
namespace XResources {
// Reading is bounded: a desktop's resources take a few kilobytes, and Xlib's work on them grows
// faster than they do.
constexpr std::size_t MostBytes = std::size_t{256} * 1024;

// The font resolution that the resources give Xft, in dots per inch: what Xlib's resource
// manager answers for "Xft.dpi" (of class "Program.Name", so "Xft*dpi" and "*dpi" count too, the
// most specific and then the last one winning). The resources are taken as Xlib takes the
// property: up to a NUL. Where there are more than mostBytes of them the read was cut, and the
// line that the cut falls in is left out rather than read short. Directive lines ("#include")
// are left out, so the resources cannot make the game open a file. Nothing where no resource
// names it or its value is not a positive plain number.
[[nodiscard]] std::optional<double> xftDpi(std::string_view resources,
                                           std::size_t mostBytes = MostBytes);
} // namespace XResources
