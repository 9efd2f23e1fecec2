#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>

// Whether an X display can show the game, asked before SFML is: SFML aborts without a display
// and crashes on one without OpenGL, in both cases without saying what is missing. The check
// asks only the core protocol, so no OpenGL driver is loaded for it.
namespace DisplayCheck {
// The fewest bits per pixel that a window is drawn in: where the screen has fewer, the graphics
// library picks an OpenGL format of another depth than the screen's and gives its window no
// border of that depth, which the X server refuses (a 15-bit screen).
constexpr int FewestBitsPerPixel = 16;

// The line for what was found: whether the display opened, its screen's depth, whether it has
// GLX and whether it has a visual for the window, and which of the server's screens it is, where
// the graphics library opens windows on the first screen only (firstScreenOnly). The first thing
// missing is named; empty when nothing is.
[[nodiscard]] std::string line(const char* displayName, bool opened, int depth, bool hasGlx,
                               bool hasVisual, int screen = 0, bool firstScreenOnly = false);

// Whether the screen has a true-colour visual of enough depth for OpenGL to draw a window in.
[[nodiscard]] bool hasWindowVisual(Display* display, int screen);

// What the opened display lacks, as the one line to write, or empty.
[[nodiscard]] std::string problemOf(Display* display, const char* displayName,
                                    bool firstScreenOnly);
} // namespace DisplayCheck
