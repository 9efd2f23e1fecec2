#pragma once

#include "platform/ScreenRect.h"

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The properties through which window managers and desktops publish what they know: 32-bit
// values such as work areas, frame extents and the list of what they support, and bytes such as
// the X resources and the desktop's settings. Whatever was written there, of any type, length
// or value, is read without trusting it.
namespace WindowProperty {
// Reading is bounded: no property of the desktop's that the game reads holds more.
constexpr long MostItems = 4096;

// At most maxItems items of a window's property of 32-bit values of the given type (XA_CARDINAL,
// XA_ATOM); empty when it is missing or of another type or format.
[[nodiscard]] std::vector<long> read(Display* display, Window window, Atom property, Atom type,
                                     long maxItems = MostItems);

// The items of a property as Xlib answered it: only 32-bit data of the wanted type, which Xlib
// hands out as longs, and never more than maxItems of them.
[[nodiscard]] std::vector<long> items(Atom actualType, int format, unsigned long count,
                                      const unsigned char* data, Atom wantedType, long maxItems);

// At most maxBytes bytes of a window's property of 8-bit values of the given type; empty when it
// is missing or of another type or format.
[[nodiscard]] std::string readBytes(Display* display, Window window, Atom property, Atom type,
                                    std::size_t maxBytes);

// The bytes of a property as Xlib answered it: only 8-bit data of the wanted type, and never
// more than maxBytes of them.
[[nodiscard]] std::string bytes(Atom actualType, int format, unsigned long count,
                                const unsigned char* data, Atom wantedType, std::size_t maxBytes);

// A 32-bit item as the signed value it stands for, however Xlib widened it.
[[nodiscard]] std::int32_t value(long item);

// Rectangles of four items each (left, top, width and height), from the rectangle numbered first
// on, at most count of them; a rectangle that the items end within is left out.
[[nodiscard]] std::vector<ScreenRect> rectangles(const std::vector<long>& items, std::size_t first,
                                                 std::size_t count);
} // namespace WindowProperty
