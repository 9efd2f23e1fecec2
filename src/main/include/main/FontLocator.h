#pragma once

#include "layout/AssetPaths.h"

#include <string>

// Finds the game's font. Windows has it at a fixed path; elsewhere the system's font
// matching picks the nearest font, and the fixed path stands in when there is none.
class FontLocator {
public:
    static constexpr const char* FixedPath = AssetPaths::Font;
    static constexpr const char* Family = "Comic Sans MS";

    [[nodiscard]] static std::string fontPath();
};
