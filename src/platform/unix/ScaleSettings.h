#pragma once

#include "Atoms.h"

#include <X11/Xlib.h>

#include <optional>
#include <string>

// What the player and the desktop say about the display's scale, as found, and the scale that
// the game takes from it: how many device pixels make one of the scene's. Scaled desktops tell
// X programs in these places, and the game asks them in this order, as toolkits on X11 do.
struct ScaleSettings {
    // The game's own setting, QUORVANE_SCALE, for a desktop that says nothing or says wrong; an
    // empty value counts as unset.
    std::optional<std::string> gameScale;
    // The root window's X resources (RESOURCE_MANAGER), with Xft's "dpi", as read: up to a byte
    // past their bound, so that a cut read shows.
    std::string resources;
    // The settings manager's blob, with "Gdk/WindowScalingFactor" and "Xft/DPI".
    std::string xsettings;
    // GTK's own setting, GDK_SCALE: a whole number.
    std::optional<std::string> gdkScale;

    // The first of them that says something usable: QUORVANE_SCALE, Xft's dpi / 96,
    // Gdk/WindowScalingFactor, Xft/DPI / 1024 / 96, GDK_SCALE; else 1.
    [[nodiscard]] float scale() const;
    // Whether QUORVANE_SCALE is set but is no positive plain number, and so goes unheeded.
    [[nodiscard]] bool gameScaleIgnored() const;

    // What the environment says, and the display for the screen that the atoms were made for.
    [[nodiscard]] static ScaleSettings read(Display* display, const Atoms::Table& atoms);
};
