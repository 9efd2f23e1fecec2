#include "PrimaryMonitor.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <iterator>

int PrimaryMonitor::chosenIndex(const std::vector<bool>& primary) {
    if (primary.empty()) {
        return -1;
    }
    const auto marked = std::find(primary.begin(), primary.end(), true);
    return marked == primary.end() ? 0 : static_cast<int>(std::distance(primary.begin(), marked));
}

namespace {
std::optional<PrimaryMonitor::Found> fromMonitors(Display* display, Window root) {
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display, root, True, &count);
    if (monitors == nullptr) {
        return std::nullopt;
    }
    std::vector<bool> primary;
    PrimaryMonitor::Found listed;
    for (int index = 0; index < count; ++index) {
        const XRRMonitorInfo& monitor = monitors[index];
        primary.push_back(monitor.primary != 0);
        listed.monitors.push_back({monitor.x, monitor.y, monitor.width, monitor.height});
    }
    XRRFreeMonitors(monitors);
    const int chosen = PrimaryMonitor::chosenIndex(primary);
    if (chosen < 0) {
        return std::nullopt;
    }
    listed.primary = listed.monitors[static_cast<std::size_t>(chosen)];
    return listed;
}

std::optional<PrimaryMonitor::Found> fromPrimaryOutput(Display* display, Window root) {
    const RROutput output = XRRGetOutputPrimary(display, root);
    XRRScreenResources* resources =
        output == None ? nullptr : XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr) {
        return std::nullopt;
    }
    std::optional<PrimaryMonitor::Found> found;
    XRROutputInfo* outputInfo = XRRGetOutputInfo(display, resources, output);
    if (outputInfo != nullptr && outputInfo->crtc != None) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, outputInfo->crtc);
        if (crtc != nullptr) {
            const ScreenRect primary{crtc->x, crtc->y, static_cast<int>(crtc->width),
                                     static_cast<int>(crtc->height)};
            found = PrimaryMonitor::Found{primary, {primary}};
            XRRFreeCrtcInfo(crtc);
        }
    }
    if (outputInfo != nullptr) {
        XRRFreeOutputInfo(outputInfo);
    }
    XRRFreeScreenResources(resources);
    return found;
}
} // namespace

std::optional<PrimaryMonitor::Found> PrimaryMonitor::find(Display* display, Window root) {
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
    std::optional<Found> found;
    if (version >= 105) {
        found = fromMonitors(display, root);
    }
    if (!found && version >= 103) {
        found = fromPrimaryOutput(display, root);
    }
    return found;
}
