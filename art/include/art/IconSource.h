#pragma once

#include "art/Canvas.h"

#include <string>

// The window's icon as C++ source, so the game carries its pixels inside the executable and
// reads no icon file. The text is plain C++ with no library of its own, so a cross build can
// compile what a native generator wrote.
class IconSource {
public:
    [[nodiscard]] static std::string text(const Canvas& icon);
};
