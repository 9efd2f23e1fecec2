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

// How long the manager has to answer; a manager that answers at all does so within a few
// milliseconds.
constexpr std::chrono::milliseconds AnswerTime{250};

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
