/*
 * Fetches properties of X windows and turns them into vectors, strings and rectangles. read and
 * readBytes make the round trip to the X server, own the buffer that Xlib allocates and free it;
 * items and bytes take the raw answer, check it and copy out a bounded part, without needing a
 * display. rectangles then groups what read returned by fours and passes each number through
 * value.
 */
#include "WindowProperty.h"

#include <algorithm>
#include <climits>

std::vector<long> WindowProperty::read(Display* display, Window window, Atom property, Atom type,
                                       long maxItems) {
    // XInternAtom answers None for a name that no client has registered. Asking the server for it
    // would raise BadAtom, on which Xlib's default handler ends the program.
    if (property == None) {
        return {};
    }
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so one unit is one item here. On another type Xlib
    // still answers Success, with the actual type and no items, which is why items compares the
    // type again.
    const int status = XGetWindowProperty(display, window, property, 0, maxItems, False, type,
                                          &actualType, &format, &count, &remaining, &data);
    std::vector<long> found;
    if (status == Success) {
        found = items(actualType, format, count, data, type, maxItems);
    }
    // Xlib can allocate a buffer even for an empty property, so it is freed whatever the checks
    // said, and only after items has copied from it.
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

std::vector<long> WindowProperty::items(Atom actualType, int format, unsigned long count,
                                        const unsigned char* data, Atom wantedType, long maxItems) {
    // A negative maxItems must be turned away before the cast below, which would make it a huge
    // bound.
    if (actualType != wantedType || format != 32 || data == nullptr || maxItems <= 0) {
        return {};
    }
    const auto kept = static_cast<std::size_t>(
        std::min<unsigned long>(count, static_cast<unsigned long>(maxItems)));
    // Xlib aligns a property's data for its longs.
    const long* values = reinterpret_cast<const long*>(data);
    return std::vector<long>(values, values + kept);
}

std::string WindowProperty::readBytes(Display* display, Window window, Atom property, Atom type,
                                      std::size_t maxBytes) {
    if (property == None) {
        return {};
    }
    // Xlib counts the length it is asked for in 32-bit words.
    const auto words = static_cast<long>(std::min<std::size_t>(maxBytes / 4 + 1, LONG_MAX / 4));
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // For a maxBytes of 10 this asks for 3 words, up to 12 bytes, which bytes cuts back to 10.
    const int status = XGetWindowProperty(display, window, property, 0, words, False, type,
                                          &actualType, &format, &count, &remaining, &data);
    std::string found;
    if (status == Success) {
        found = bytes(actualType, format, count, data, type, maxBytes);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

std::string WindowProperty::bytes(Atom actualType, int format, unsigned long count,
                                  const unsigned char* data, Atom wantedType,
                                  std::size_t maxBytes) {
    if (actualType != wantedType || format != 8 || data == nullptr) {
        return {};
    }
    const auto kept = static_cast<std::size_t>(std::min<unsigned long>(count, maxBytes));
    // The length is passed on, so zero bytes inside the data are kept.
    return std::string(reinterpret_cast<const char*>(data), kept);
}

// Keeps the low 32 bits alone: 0xFFFFFFFF gives -1 whether it arrives as 4294967295 or already as
// -1.
std::int32_t WindowProperty::value(long item) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(static_cast<unsigned long>(item) & 0xFFFFFFFFUL));
}

std::vector<ScreenRect> WindowProperty::rectangles(const std::vector<long>& items,
                                                   std::size_t first, std::size_t count) {
    constexpr std::size_t Sides = 4;
    std::vector<ScreenRect> found;
    const std::size_t whole = items.size() / Sides;
    // Written as index - first because first + count would wrap when a caller passes the largest
    // count for "all". Ten items make 2 whole rectangles; first 1 and count 1 give items 4 to 7.
    for (std::size_t index = first; index < whole && index - first < count; ++index) {
        const long* item = &items[index * Sides];
        found.push_back({value(item[0]), value(item[1]), value(item[2]), value(item[3])});
    }
    return found;
}
