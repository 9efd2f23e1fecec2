/*
 * Reads a window property as a list of longs, cut off at maxItems, and returns an empty list when
 * the property is missing, fails to read or has another type or format.
 */
#include "main/WindowProperty.h"

#include <X11/Xlib.h>

std::vector<long> WindowProperty::read(Display* display, Window window, Atom property, Atom type,
                                       long maxItems) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, window, property, 0, maxItems, False, type,
                                          &actualType, &format, &count, &remaining, &data);
    std::vector<long> items;
    if (status == Success && actualType == type && format == 32 && data != nullptr) {
        // Xlib delivers items of format 32 as longs, even where a long has 64 bits.
        const long* values = reinterpret_cast<const long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return items;
}
