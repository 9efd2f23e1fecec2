#pragma once

// What the window manager, or Windows, draws around a window's client area: the title bar and
// the borders, in device pixels on each side.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    [[nodiscard]] bool operator==(const FrameExtents& other) const {
        return left == other.left && right == other.right && top == other.top &&
               bottom == other.bottom;
    }
    [[nodiscard]] bool operator!=(const FrameExtents& other) const { return !(*this == other); }
};
