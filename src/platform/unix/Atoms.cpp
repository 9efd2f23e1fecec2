#include "Atoms.h"

#include <string>

namespace {
// In the order of Atoms::Name; the selection's name is made for the screen.
const char* const Names[Atoms::Count] = {
    "_NET_SUPPORTED",      "_NET_CURRENT_DESKTOP",
    "_NET_WORKAREA",       "_GTK_WORKAREAS_D0",
    "_NET_FRAME_EXTENTS",  "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL",
    "_MOTIF_WM_HINTS",     nullptr,
    "_XSETTINGS_SETTINGS",
};
} // namespace

Atoms::Table Atoms::intern(Display* display, int screen) {
    Table atoms{};
    const std::string selection = "_XSETTINGS_S" + std::to_string(screen);
    // Xlib's signature takes the names as mutable, though it only reads them.
    char* names[Count];
    for (std::size_t index = 0; index < Count; ++index) {
        names[index] = const_cast<char*>(Names[index]);
    }
    names[XSettingsSelection] = const_cast<char*>(selection.c_str());
    if (XInternAtoms(display, names, static_cast<int>(Count), False, atoms.data()) == 0) {
        atoms.fill(None);
    }
    return atoms;
}
