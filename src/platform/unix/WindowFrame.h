#pragma once

#include "Atoms.h"
#include "platform/FrameExtents.h"

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <vector>

// The frame that the window manager draws around the game's window, as _NET_FRAME_EXTENTS says.
namespace WindowFrame {
using Clock = std::chrono::steady_clock;

// How long the manager has to answer. On an idle machine a manager that answers does so within
// a few milliseconds, but on two cores taken by other programs its answer, relayed by Xwayland,
// took more than 250 ms, and the window showed without its frame and took its size once more.
// The wait ends as soon as the answer comes, so only a manager that lists the request and never
// answers costs the whole of it.
constexpr std::chrono::milliseconds AnswerTime{1000};

// Whether the manager lists the atom among what it supports (_NET_SUPPORTED).
[[nodiscard]] bool supported(const std::vector<long>& supportedAtoms, Atom atom);

// The window's extents as they stand, from four 32-bit values; nothing where they are not set.
[[nodiscard]] std::optional<FrameExtents> extentsOf(Display* display, Window window,
                                                    const Atoms::Table& atoms);

// Asks the manager what frame it would give the window, which is not shown yet.
void request(Display* display, Window root, Window window, const Atoms::Table& atoms);

// The window's extents once the manager has set them: the connection's events are read as they
// arrive, and between them the wait sleeps on the connection's socket, until the deadline. The
// window's property changes must be selected on this connection.
[[nodiscard]] std::optional<FrameExtents>
await(Display* display, Window window, const Atoms::Table& atoms, Clock::time_point deadline);
} // namespace WindowFrame
