#pragma once

#include "platform/FrameExtents.h"
#include "platform/ScreenRect.h"

// Where and how large the game's window opens, as the platform decided it from the desktop's
// answers.
struct WindowPlan {
    // The side of the square client area, in device pixels.
    int clientSize = 0;
    // The desktop's scale as the window follows it: device pixels for each of the scene's.
    float scale = 1.f;
    // Where the frame's top-left corner goes, which is where a window is moved to.
    int left = 0;
    int top = 0;
    // The depth to ask for: the screen's own where it has fewer than 24 bits.
    unsigned int bitsPerPixel = 32;
    // The whole screen, where SFML places a new window before the game moves it.
    ScreenRect screen;
    // What the plan was decided from: the monitor, cut to the screen, the work area the window is
    // centred in and the frame around it.
    ScreenRect monitor;
    ScreenRect workArea;
    FrameExtents frame;
};
