#include "main/PrimaryMonitor.h"

#include <algorithm>
#include <iterator>

#if !defined(_WIN32)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

int PrimaryMonitor::chosenIndex(const std::vector<bool>& primary) {
    if (primary.empty()) {
        return -1;
    }
    const auto marked = std::find(primary.begin(), primary.end(), true);
    return marked == primary.end() ? 0 : static_cast<int>(std::distance(primary.begin(), marked));
}

#if defined(_WIN32)

// Windows puts the primary monitor's top-left corner at (0, 0) of the desktop, and the desktop
// mode is that monitor's size, so centring on the desktop mode from (0, 0) is already right.
std::optional<sf::IntRect> PrimaryMonitor::find([[maybe_unused]] const char* displayName) {
    return std::nullopt;
}

#else

namespace {

std::optional<sf::IntRect> rectangle(int left, int top, int width, int height) {
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    return sf::IntRect({left, top}, {width, height});
}

std::optional<sf::IntRect> fromMonitors(Display* display, Window root) {
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (monitors == nullptr) {
        return std::nullopt;
    }
    std::vector<bool> primary;
    for (int index = 0; index < count; ++index) {
        primary.push_back(monitors[index].primary != 0);
    }
    const int chosen = PrimaryMonitor::chosenIndex(primary);
    std::optional<sf::IntRect> found;
    if (chosen >= 0) {
        const XRRMonitorInfo& monitor = monitors[chosen];
        found = rectangle(monitor.x, monitor.y, monitor.width, monitor.height);
    }
    XRRFreeMonitors(monitors);
    return found;
}

std::optional<sf::IntRect> fromPrimaryOutput(Display* display, Window root) {
    const RROutput output = XRRGetOutputPrimary(display, root);
    XRRScreenResources* resources =
        output == None ? nullptr : XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return std::nullopt;
    }
    std::optional<sf::IntRect> found;
    XRROutputInfo* outputInfo = XRRGetOutputInfo(display, resources, output);
    if (outputInfo != nullptr && outputInfo->crtc != None) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, outputInfo->crtc);
        if (crtc != nullptr) {
            found = rectangle(crtc->x, crtc->y, static_cast<int>(crtc->width),
                              static_cast<int>(crtc->height));
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (outputInfo != nullptr) {
        XRRFreeOutputInfo(outputInfo);
    }
    XRRFreeScreenResources(resources);
    return found;
}

std::optional<sf::IntRect> fromRandR(Display* display, Window root) {
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 0;
    if (!XRRQueryExtension(display, &eventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor)) {
        return std::nullopt;
    }
    // Asking a server for a request newer than its RandR would be an X error.
    const int version = major * 100 + minor;
    std::optional<sf::IntRect> found;
    if (version >= 105) {
        found = fromMonitors(display, root);
    }
    if (!found && version >= 103) {
        found = fromPrimaryOutput(display, root);
    }
    return found;
}

// An X error in the middle of the questions, such as a CRTC that went away between two of them,
// only means that this answer is missing; Xlib's own handler would end the game.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

std::optional<sf::IntRect> PrimaryMonitor::find(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return std::nullopt;
    }
    const XErrorHandler previous = XSetErrorHandler(ignoreError);
    const int screen = DefaultScreen(display);
    std::optional<sf::IntRect> found = fromRandR(display, RootWindow(display, screen));
    if (!found) {
        found = rectangle(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

#endif
