#include "platform/Desktop.h"

#include "platform/DesktopFit.h"

#include <windows.h>

#include <optional>

// Windows answers every question without a connection of the game's own.
struct Desktop::Connection {};

namespace {
ScreenRect fromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// SFML's Close style asks for a system menu alone; an overlapped window takes a caption with it,
// so the frame is that of both.
FrameExtents expectedFrame() {
    RECT rectangle{0, 0, 100, 100};
    if (!AdjustWindowRectEx(&rectangle, WS_CAPTION | WS_SYSMENU, FALSE, 0)) {
        return {};
    }
    return {-rectangle.left, rectangle.right - 100, -rectangle.top, rectangle.bottom - 100};
}

std::optional<FrameExtents> frameOf(HWND window) {
    RECT outer{};
    RECT client{};
    POINT corner{0, 0};
    if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client) ||
        !ClientToScreen(window, &corner)) {
        return std::nullopt;
    }
    const LONG left = corner.x - outer.left;
    const LONG top = corner.y - outer.top;
    return FrameExtents{left, outer.right - outer.left - left - client.right, top,
                        outer.bottom - outer.top - top - client.bottom};
}

} // namespace

Desktop::Desktop(const char*) {}

Desktop::~Desktop() = default;

WindowPlan Desktop::plan(int wanted) {
    facts = {};
    // The primary monitor's corner is the desktop's (0, 0); rcWork leaves out the taskbar and
    // docked bars, in the same coordinates.
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) {
        facts.screen = fromRect(info.rcMonitor);
        facts.workAreas = {fromRect(info.rcWork)};
    } else {
        facts.screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    facts.monitor = facts.screen;
    facts.frame = expectedFrame();
    WindowPlan planned = DesktopFit::plan(facts, wanted);
    planned.screen = facts.screen;
    const HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
        planned.bitsPerPixel =
            DesktopFit::windowDepth(static_cast<unsigned int>(GetDeviceCaps(screen, BITSPIXEL)));
        ReleaseDC(nullptr, screen);
    }
    return planned;
}

WindowPlan Desktop::shown(const WindowPlan& planned, sf::WindowHandle window, int wanted) {
    const auto frame = frameOf(window);
    if (!frame || *frame == planned.frame) {
        return planned;
    }
    return DesktopFit::replan(planned, *frame, wanted);
}
