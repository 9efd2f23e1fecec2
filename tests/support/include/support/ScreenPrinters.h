#pragma once

#include "platform/FrameExtents.h"
#include "platform/ScreenRect.h"

#include <ostream>

// Rectangles and frames as failures show them.
inline void PrintTo(const ScreenRect& rect, std::ostream* out) {
    *out << rect.width << "x" << rect.height << " at (" << rect.left << ", " << rect.top << ")";
}

inline void PrintTo(const FrameExtents& frame, std::ostream* out) {
    *out << "left " << frame.left << ", right " << frame.right << ", top " << frame.top
         << ", bottom " << frame.bottom;
}
