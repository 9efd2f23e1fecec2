#pragma once

// A rectangle of the desktop in device pixels, as the desktop reports it: the whole screen, a
// monitor or a work area. Its far edges are worked out in 64 bits, since a desktop may report
// any 32-bit value.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // The first column and row outside the rectangle.
    [[nodiscard]] long long right() const { return static_cast<long long>(left) + width; }
    [[nodiscard]] long long bottom() const { return static_cast<long long>(top) + height; }
    [[nodiscard]] bool operator==(const ScreenRect& other) const {
        return left == other.left && top == other.top && width == other.width &&
               height == other.height;
    }
    [[nodiscard]] bool operator!=(const ScreenRect& other) const { return !(*this == other); }
};
