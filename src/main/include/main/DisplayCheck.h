#pragma once

#include <string>

// Whether the display can show the game, asked before SFML is: SFML aborts without an X display
// and crashes on one without OpenGL, in both cases without saying what is missing.
class DisplayCheck {
public:
    // What the display lacks, as the one line to write, or empty when it can show the game.
    // displayName is $DISPLAY's value, null when unset. Always empty on Windows.
    [[nodiscard]] static std::string problem(const char* displayName);
    // Asks about $DISPLAY; writes the line and answers false when something is missing.
    [[nodiscard]] static bool canShowGame();

    // The fewest bits per pixel that OpenGL draws a window in.
    static constexpr int FewestBitsPerPixel = 15;

    // The line for what was found: whether the display opened, its screen's depth, whether it
    // has GLX and whether GLX offers a visual for the window. The first thing missing is named.
    [[nodiscard]] static std::string line(const char* displayName, bool opened, int depth,
                                          bool hasGlx, bool hasVisual);
};
