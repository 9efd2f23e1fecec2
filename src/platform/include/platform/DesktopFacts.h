#pragma once

#include "platform/FrameExtents.h"
#include "platform/ScreenRect.h"

#include <vector>

// What the desktop says about the place the game's window opens in, as it said it: nothing here
// is believed yet (DesktopFit decides what to make of it).
struct DesktopFacts {
    // The whole screen, or on Windows the monitor that the game opens on.
    ScreenRect screen;
    // The monitor that the desktop calls primary; the screen where none is named.
    ScreenRect monitor;
    // The areas that panels, docks and the taskbar leave to windows, in the order published:
    // one for each monitor, or one for the whole screen.
    std::vector<ScreenRect> workAreas;
    // What GNOME publishes for each monitor of the current desktop, which wins over the others
    // where it holds a usable rectangle.
    std::vector<ScreenRect> monitorWorkAreas;
    // The frame that the manager said it would draw, before the window is shown.
    FrameExtents frame;
    // How many device pixels the desktop gives a logical pixel, as it says it: 1 where it says
    // nothing.
    float scale = 1.f;
    // Every monitor the desktop lists, in its order, the primary among them; empty where it
    // lists none.
    std::vector<ScreenRect> monitors = {};
};
