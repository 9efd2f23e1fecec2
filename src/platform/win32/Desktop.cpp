#include "platform/Desktop.h"

#include "platform/DesktopFit.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include <optional>

// Windows answers every question without a connection of the game's own.
struct Desktop::Connection {};

namespace {
ScreenRect fromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// A system library's function that older Windows lack, looked up as the game runs: null where
// it is missing. GetProcAddress answers a pointer to any function, which converts to the real
// type through a function of no arguments without a warning.
template <typename Function> Function lookUp(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// The monitor's effective DPI, which its scale setting sets (GetDpiForMonitor, Shcore, Windows
// 8.1); the system's DPI where Shcore is missing, which is the primary monitor's when the
// player signed in. The process is aware of each monitor's DPI from its manifest on, so
// neither answer is the 96 that Windows gives an unaware program.
UINT monitorDpi(HMONITOR monitor) {
    const HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (shcore != nullptr) {
        const auto getDpi = lookUp<decltype(&GetDpiForMonitor)>(shcore, "GetDpiForMonitor");
        UINT across = 0;
        UINT down = 0;
        const bool answered =
            getDpi != nullptr && SUCCEEDED(getDpi(monitor, MDT_EFFECTIVE_DPI, &across, &down));
        FreeLibrary(shcore);
        if (answered) {
            return across;
        }
    }
    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return USER_DEFAULT_SCREEN_DPI;
    }
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// SFML's Close style asks for a system menu alone; an overlapped window takes a caption with it,
// so the frame is that of both, drawn for the monitor's DPI (AdjustWindowRectExForDpi, Windows
// 10 1607); before that Windows draws every frame for the system's DPI.
FrameExtents expectedFrame(UINT dpi) {
    constexpr DWORD Style = WS_CAPTION | WS_SYSMENU;
    RECT rectangle{0, 0, 100, 100};
    const auto adjustForDpi = lookUp<decltype(&AdjustWindowRectExForDpi)>(
        GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi");
    const BOOL adjusted = adjustForDpi != nullptr ? adjustForDpi(&rectangle, Style, FALSE, 0, dpi)
                                                  : AdjustWindowRectEx(&rectangle, Style, FALSE, 0);
    if (!adjusted) {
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

Desktop::Desktop(const char*, bool) {}

Desktop::~Desktop() = default;

WindowPlan Desktop::plan(int wanted) {
    facts = {};
    // The primary monitor's corner is the desktop's (0, 0); rcWork leaves out the taskbar and
    // docked bars, in the same coordinates. Every answer is in device pixels.
    const HMONITOR primary = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(primary, &info)) {
        facts.screen = fromRect(info.rcMonitor);
        facts.workAreas = {fromRect(info.rcWork)};
    } else {
        facts.screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    facts.monitor = facts.screen;
    const UINT dpi = monitorDpi(primary);
    facts.frame = expectedFrame(dpi);
    facts.scale = static_cast<float>(dpi) / USER_DEFAULT_SCREEN_DPI;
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
