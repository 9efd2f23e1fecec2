#pragma once

#include "Atoms.h"
#include "platform/ScreenRect.h"

#include <X11/Xlib.h>

#include <vector>

// The work areas that the window manager publishes on the root window for the current desktop.
struct WorkAreas {
    // GNOME's, one a monitor (_GTK_WORKAREAS_D<desktop>).
    std::vector<ScreenRect> perMonitor;
    // The one area of the whole screen (_NET_WORKAREA, which holds one a desktop).
    std::vector<ScreenRect> screenWide;

    [[nodiscard]] static WorkAreas read(Display* display, Window root, const Atoms::Table& atoms);
};
