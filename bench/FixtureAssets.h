#pragma once

#include <string>

// Stand-in pictures and sounds of the game's own sizes, for timing runs on a machine that has
// no real Assets folder yet. Pixel sizes decide what a frame costs, so they match the game's.
class FixtureAssets {
public:
    static constexpr const char* ProbeFile = "Assets/Bubble Base.png";

    // Writes an Assets folder under the given folder; false (with a message) when a file fails.
    [[nodiscard]] static bool write(const std::string& folder);
    // Makes a fresh folder under /tmp with the fixtures in it; empty when that fails.
    [[nodiscard]] static std::string writeToTemporaryFolder();
};
