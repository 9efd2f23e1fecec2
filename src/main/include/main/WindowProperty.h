#pragma once

#include <vector>

// Xlib's display, named here without Xlib's header and its macros.
struct _XDisplay;

// Reads the properties through which X window managers publish what they know of the desktop.
class WindowProperty {
public:
    // The items of a window's property of 32-bit values of the given type (XA_CARDINAL, XA_ATOM),
    // at most maxItems of them; empty when it is missing or of another kind. Xlib hands such
    // items out as longs.
    [[nodiscard]] static std::vector<long> read(_XDisplay* display, unsigned long window,
                                                unsigned long property, unsigned long type,
                                                long maxItems);
};
