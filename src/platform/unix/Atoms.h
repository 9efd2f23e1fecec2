#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstddef>

// The atoms that start-up names, fetched together in one round trip.
namespace Atoms {
enum Name : std::size_t {
    NetSupported,
    NetCurrentDesktop,
    NetWorkarea,
    // GNOME's per-monitor work areas of the first desktop; another desktop's are asked apart.
    GtkWorkareasD0,
    NetFrameExtents,
    NetRequestFrameExtents,
    NetWmWindowType,
    NetWmWindowTypeNormal,
    MotifWmHints,
    Count
};

using Table = std::array<Atom, Count>;

// Interns every name, creating those that the server does not know yet, as the probe's own
// properties need them to exist.
[[nodiscard]] Table intern(Display* display);
} // namespace Atoms
