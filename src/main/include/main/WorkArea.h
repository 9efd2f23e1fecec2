#pragma once

#include <SFML/Graphics/Rect.hpp>

// The part of the primary monitor that panels, docks and the taskbar leave to windows.
class WorkArea {
public:
    // On X11 the per-monitor areas that GNOME publishes for the current desktop
    // (_GTK_WORKAREAS_D<n>), else the screen's _NET_WORKAREA, cut to the monitor; on Windows
    // the primary monitor's rcWork. The monitor itself, as PrimaryMonitor found it, when the
    // display cannot be opened or nothing is published: this never fails.
    [[nodiscard]] static sf::IntRect find(const sf::IntRect& monitor,
                                          const char* displayName = nullptr);
};
