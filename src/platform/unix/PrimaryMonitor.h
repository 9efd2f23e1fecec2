#pragma once

#include "platform/ScreenRect.h"

#include <X11/Xlib.h>

#include <optional>
#include <vector>

// Where the monitor that the desktop calls primary stands, in the X screen's coordinates, and the
// other monitors beside it. On two monitors the X screen spans both, so the window is centred on
// the primary one's rectangle.
namespace PrimaryMonitor {
struct Found {
    ScreenRect primary;
    // Every monitor listed, in RandR's order, the primary among them.
    std::vector<ScreenRect> monitors;
};

// RandR 1.5's monitors, then RandR 1.3's primary output and its CRTC (which lists no others).
// Nothing where the server has neither or neither answers; asked under an error trap.
[[nodiscard]] std::optional<Found> find(Display* display, Window root);

// The monitor to take, from whether each is marked primary: the first marked one, else the
// first of all, since a plain Xvfb and weston's Xwayland mark none; -1 for no monitors.
[[nodiscard]] int chosenIndex(const std::vector<bool>& primary);
} // namespace PrimaryMonitor
