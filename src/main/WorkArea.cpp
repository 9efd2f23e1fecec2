#include "main/WorkArea.h"

#include "main/DesktopFit.h"
#include "main/WindowProperty.h"

#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#if defined(_WIN32)

// Windows puts the primary monitor's corner at the desktop's (0, 0); rcWork leaves out the
// taskbar and docked bars, in the same coordinates.
sf::IntRect WorkArea::find(const sf::IntRect& monitor, [[maybe_unused]] const char* displayName) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) {
        return monitor;
    }
    const RECT& whole = info.rcMonitor;
    const RECT& work = info.rcWork;
    const sf::IntRect primary({whole.left, whole.top},
                              {whole.right - whole.left, whole.bottom - whole.top});
    return DesktopFit::workArea(
        primary,
        {sf::IntRect({work.left, work.top}, {work.right - work.left, work.bottom - work.top})});
}

#else

namespace {

// Enough for a work area on each of 256 desktops.
constexpr long MostItems = 1024;

// A root window property of 32-bit cardinals; empty when it is missing or of another kind.
std::vector<long> cardinals(Display* display, Window root, const std::string& name) {
    const Atom property = XInternAtom(display, name.c_str(), True);
    if (property == None) {
        return {};
    }
    return WindowProperty::read(display, root, property, XA_CARDINAL, MostItems);
}

// Rectangles of four cardinals each: left, top, width and height.
std::vector<sf::IntRect> rectangles(const std::vector<long>& values, std::size_t first,
                                    std::size_t count) {
    std::vector<sf::IntRect> found;
    for (std::size_t index = first; index < first + count && index * 4 + 3 < values.size();
         ++index) {
        const long* item = &values[index * 4];
        found.emplace_back(sf::Vector2i(static_cast<int>(item[0]), static_cast<int>(item[1])),
                           sf::Vector2i(static_cast<int>(item[2]), static_cast<int>(item[3])));
    }
    return found;
}

std::vector<sf::IntRect> published(Display* display, Window root) {
    const std::vector<long> current = cardinals(display, root, "_NET_CURRENT_DESKTOP");
    const std::size_t desktop = current.empty() ? 0 : static_cast<std::size_t>(current[0]);
    const std::vector<long> perMonitor =
        cardinals(display, root, "_GTK_WORKAREAS_D" + std::to_string(desktop));
    if (!perMonitor.empty()) {
        return rectangles(perMonitor, 0, perMonitor.size() / 4);
    }
    // One area for each desktop, for the whole screen.
    return rectangles(cardinals(display, root, "_NET_WORKAREA"), desktop, 1);
}

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

sf::IntRect WorkArea::find(const sf::IntRect& monitor, const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return monitor;
    }
    const XErrorHandler previous = XSetErrorHandler(ignoreError);
    const sf::IntRect area =
        DesktopFit::workArea(monitor, published(display, DefaultRootWindow(display)));
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return area;
}

#endif
