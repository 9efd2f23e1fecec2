#pragma once

#include "platform/DesktopFacts.h"
#include "platform/FrameExtents.h"
#include "platform/ScreenRect.h"
#include "platform/WindowPlan.h"

#include <vector>

// How the window fits the desktop it opens on, decided from the desktop's answers alone, so that
// tests need no desktop. A desktop may answer anything: a monitor off the screen, a work area of
// a few pixels, a frame of minus a thousand. What cannot be right is not believed, and every sum
// is made in 64 bits, so no answer can overflow.
namespace DesktopFit {
// Below a quarter of the scene nothing could be read: no window is smaller, and a work area
// smaller than that is taken for a wrong answer.
constexpr int SmallestClientSize = 192;
constexpr unsigned int PreferredDepth = 32;
constexpr unsigned int TrueColourDepth = 24;

// The overlap of two rectangles; empty (zero width or height) where they do not meet.
[[nodiscard]] ScreenRect overlap(const ScreenRect& a, const ScreenRect& b);

// The screen as large as either answer says: the X root window's own geometry can be larger than
// the size that the connection's setup reported, which a server may leave stale.
[[nodiscard]] ScreenRect largerScreen(const ScreenRect& root, const ScreenRect& setup);

// The primary monitor cut to the screen; where it misses the screen (or shows less of it than the
// smallest window), the first listed monitor that the screen does show, cut to it; else the
// screen.
[[nodiscard]] ScreenRect monitorOnScreen(const ScreenRect& primary,
                                         const std::vector<ScreenRect>& listed,
                                         const ScreenRect& screen);

// Of the published areas, the one that covers most of the monitor, cut to the monitor, since
// the X screen's one work area spans every monitor. The monitor where none covers at least the
// smallest window.
[[nodiscard]] ScreenRect workArea(const ScreenRect& monitor,
                                  const std::vector<ScreenRect>& published);

// The frame, where it can be one: no side negative and the whole frame smaller than the monitor.
// No frame otherwise.
[[nodiscard]] FrameExtents believableFrame(const FrameExtents& frame, const ScreenRect& monitor);

// The side of the square client area: the wanted size wherever it fits inside the area with its
// frame, else the largest square that does, and never less than the smallest window.
[[nodiscard]] int clientSize(const ScreenRect& area, const FrameExtents& frame, int wanted);

// Where the whole frame stands: centred on the area, rounding down as SFML 2.6 centres a new
// window; where the frame is larger than the area, its top-left corner stays on the area's, so
// the title bar can still be reached.
[[nodiscard]] ScreenRect frameRect(const ScreenRect& area, const FrameExtents& frame,
                                   int clientSize);

// The scale the window follows: the nearest quarter step from 1 to 4 (so below 1.125 it is 1),
// so that a desktop's odd or absurd answer cannot make the window unreadably small or absurdly
// large.
[[nodiscard]] float snappedScale(float said);

// The whole decision: the monitor on the screen, its work area (GNOME's per-monitor areas
// first where one is usable), the frame where it is believable, the scale snapped, and the
// window of the wanted size in the scene's pixels times the scale, rounded, or the largest that
// fits, centred. The plan's depth is left as it is.
[[nodiscard]] WindowPlan plan(const DesktopFacts& facts, int wanted);

// The same plan with the frame that the manager really drew once the window showed.
[[nodiscard]] WindowPlan replan(const WindowPlan& planned, const FrameExtents& shown, int wanted);

// The window moved onto a monitor of another DPI, as Windows says it with WM_DPICHANGED and a
// suggested rectangle for the whole frame: the wanted side at the new DPI, fitted with the frame
// for that DPI into the new monitor's work area like any other plan. The frame keeps the
// suggested rectangle's top edge and middle, so a title bar being dragged stays under the
// pointer, and is then moved as little as it takes to stand whole in the work area (its top-left
// corner on the area's where it is larger).
[[nodiscard]] WindowPlan dpiChanged(unsigned int newDpi, const ScreenRect& suggested,
                                    const ScreenRect& workArea, const FrameExtents& frame,
                                    int wanted);

// Screens of 24 bits and more take a 32-bit window; a shallower screen refuses one, so the
// window asks for the screen's own depth there.
[[nodiscard]] unsigned int windowDepth(unsigned int desktopBitsPerPixel);
} // namespace DesktopFit
