#pragma once

#include "Atoms.h"

#include <X11/Xlib.h>

// A window that is never shown, which asks the window manager what frame it would draw around
// the game's window before that exists: it carries every hint that SFML gives a window of the
// Close style, which decide the frame, so the answer holds for the real window.
namespace FrameProbe {
// Motif's hints for SFML's Close style, which takes a title bar with it: the window may be moved,
// minimised and closed, and has a border, a title, a menu and a minimise button, but no
// maximise button and no resize handles.
constexpr unsigned long MotifFlags = (1UL << 0) | (1UL << 1);
constexpr unsigned long MotifFunctions = (1UL << 2) | (1UL << 3) | (1UL << 5);
constexpr unsigned long MotifDecorations = (1UL << 1) | (1UL << 3) | (1UL << 4) | (1UL << 5);

// The probe, of the client area's size, with the game window's hints and class; its property
// changes are selected on this connection, so that the manager's answer can be awaited.
[[nodiscard]] Window create(Display* display, Window root, const Atoms::Table& atoms, int size);
} // namespace FrameProbe
