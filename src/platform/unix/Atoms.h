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
    // The desktop's settings manager owns the screen's selection and keeps the settings in a
    // property of that name on its window.
    XSettingsSelection,
    XSettingsSettings,
    Count
};

using Table = std::array<Atom, Count>;

// Interns every name, creating those that the server does not know yet, as the probe's own
// properties need them to exist. The settings manager's selection is that of the given screen.
[[nodiscard]] Table intern(Display* display, int screen);
} // namespace Atoms
