/*
 * Reads the current desktop's number from the root window first, since both later reads depend on
 * it: it names the per-monitor property and is the index into the screen-wide one. Each list is
 * filled on its own and may be empty.
 */
#include "WorkAreas.h"

#include "WindowProperty.h"

#include <X11/Xatom.h>

#include <cstdint>
#include <limits>
#include <string>

WorkAreas WorkAreas::read(Display* display, Window root, const Atoms::Table& atoms) {
    const std::vector<long> current =
        WindowProperty::read(display, root, atoms[Atoms::NetCurrentDesktop], XA_CARDINAL, 1);
    const std::uint32_t desktop =
        current.empty() ? 0 : static_cast<std::uint32_t>(WindowProperty::value(current[0]));
    // Only another desktop than the first costs a round trip of its own for its name.
    const Atom perMonitor =
        desktop == 0
            ? atoms[Atoms::GtkWorkareasD0]
            : XInternAtom(display, ("_GTK_WORKAREAS_D" + std::to_string(desktop)).c_str(), True);
    WorkAreas areas;
    // An atom that nobody registered is None here, which read answers with no items.
    areas.perMonitor =
        WindowProperty::rectangles(WindowProperty::read(display, root, perMonitor, XA_CARDINAL), 0,
                                   std::numeric_limits<std::size_t>::max());
    // Desktop 2 takes items 8 to 11; a desktop past the property's end gets an empty list.
    areas.screenWide = WindowProperty::rectangles(
        WindowProperty::read(display, root, atoms[Atoms::NetWorkarea], XA_CARDINAL), desktop, 1);
    return areas;
}
