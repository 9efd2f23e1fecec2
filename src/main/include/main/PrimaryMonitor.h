#pragma once

#include <SFML/Graphics/Rect.hpp>
#include <optional>
#include <vector>

// Where the monitor that the desktop calls primary stands, in the X screen's coordinates. On two
// monitors the X screen spans both, so the window is centred on this rectangle, not the screen.
class PrimaryMonitor {
public:
    // Asks the named display ($DISPLAY when null) for RandR 1.5's monitors, then for RandR 1.3's
    // primary output and its CRTC, then for the whole screen. Nothing when the display cannot
    // be opened or none of them answers, and always nothing on Windows.
    [[nodiscard]] static std::optional<sf::IntRect> find(const char* displayName = nullptr);

    // The monitor to take, from whether each is marked primary: the first marked one, else the
    // first of all, since a plain Xvfb and weston's Xwayland mark none; -1 for no monitors.
    [[nodiscard]] static int chosenIndex(const std::vector<bool>& primary);
};
