#include "platform/Desktop.h"

#include "platform/DesktopFit.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include <optional>

// Windows answers every question without a connection of the game's own. What is kept is the
// game's window, which the platform follows from monitor to monitor.
struct Desktop::Connection {
    // Set while SFML makes the window, so that the window is followed from its first message.
    HHOOK creationHook = nullptr;
    HWND window = nullptr;
    // SFML's own window procedure, which every message goes on to.
    WNDPROC libraryProcedure = nullptr;
    int wanted = 0;
};

namespace {
// The desktop whose window is being made on this thread, for the hook, which is told nothing
// else.
thread_local Desktop::Connection* awaited = nullptr;

// Where the followed window keeps its desktop, beside SFML's own data.
const wchar_t* const FollowingDesktop = L"Quorvane.Desktop";

ScreenRect fromRect(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// A system library's function that older Windows lack, looked up as the game runs: null where
// it is missing. GetProcAddress answers a pointer to any function, which converts to the real
// type through a function of no arguments without a warning.
template <typename Function> Function lookUp(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

HMODULE user32() {
    return GetModuleHandleW(L"user32.dll");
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

// The frame that Windows draws around a window of these styles, for the DPI
// (AdjustWindowRectExForDpi, Windows 10 1607); before that Windows draws every frame for the
// system's DPI.
FrameExtents expectedFrame(UINT dpi, DWORD style, DWORD extendedStyle) {
    RECT rectangle{0, 0, 100, 100};
    const auto adjustForDpi =
        lookUp<decltype(&AdjustWindowRectExForDpi)>(user32(), "AdjustWindowRectExForDpi");
    const BOOL adjusted = adjustForDpi != nullptr
                              ? adjustForDpi(&rectangle, style, FALSE, extendedStyle, dpi)
                              : AdjustWindowRectEx(&rectangle, style, FALSE, extendedStyle);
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

// The monitor that Windows gives a program's first window: the one that the shell started the
// game from, which it passes in the start-up information in place of a standard handle, else
// the primary one.
HMONITOR startMonitor() {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    const auto passed = static_cast<HMONITOR>(startup.hStdOutput);
    if ((startup.dwFlags & STARTF_USESTDHANDLES) == 0 && passed != nullptr &&
        GetMonitorInfoW(passed, &info)) {
        return passed;
    }
    return MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
}

void place(HWND window, const WindowPlan& plan) {
    const FrameExtents& frame = plan.frame;
    SetWindowPos(window, nullptr, plan.left, plan.top, plan.clientSize + frame.left + frame.right,
                 plan.clientSize + frame.top + frame.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window moved onto a monitor of another DPI: it takes the place that Windows suggests,
// fitted to that monitor's work area, and SFML reports the new size to the game.
void followDpi(const Desktop::Connection& connection, UINT dpi, const RECT& suggested) {
    const HWND window = connection.window;
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), &info)) {
        return;
    }
    const ScreenRect offered = fromRect(suggested);
    const ScreenRect area = fromRect(info.rcWork);
    const FrameExtents frame =
        expectedFrame(dpi, static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)),
                      static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    const WindowPlan planned = DesktopFit::dpiChanged(dpi, offered, area, frame, connection.wanted);
    place(window, planned);
    // Where the frame that Windows then drew is not the one expected, the window is fitted to the
    // one it has.
    const auto drawn = frameOf(window);
    if (drawn && *drawn != planned.frame) {
        place(window, DesktopFit::dpiChanged(dpi, offered, area, *drawn, connection.wanted));
    }
}

// Per-monitor awareness of version 2 scales the title bar and the frame by itself; version 1,
// all that Windows 10 1607 offers, only for a window that asks for it as it is made.
void scaleFrameWithDpi(HWND window) {
    const auto contextOf =
        lookUp<decltype(&GetWindowDpiAwarenessContext)>(user32(), "GetWindowDpiAwarenessContext");
    const auto same =
        lookUp<decltype(&AreDpiAwarenessContextsEqual)>(user32(), "AreDpiAwarenessContextsEqual");
    const auto enable =
        lookUp<decltype(&EnableNonClientDpiScaling)>(user32(), "EnableNonClientDpiScaling");
    if (contextOf != nullptr && same != nullptr && enable != nullptr &&
        same(contextOf(window), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)) {
        enable(window);
    }
}

void stopFollowing(Desktop::Connection& connection) {
    if (connection.window == nullptr) {
        return;
    }
    SetWindowLongPtrW(connection.window, GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(connection.libraryProcedure));
    RemovePropW(connection.window, FollowingDesktop);
    connection.window = nullptr;
}

// Sees each of the window's messages before SFML does, and hands on all but the DPI change,
// which only the platform answers.
LRESULT CALLBACK followingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* connection = static_cast<Desktop::Connection*>(GetPropW(window, FollowingDesktop));
    if (connection == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    const WNDPROC library = connection->libraryProcedure;
    if (message == WM_NCCREATE) {
        scaleFrameWithDpi(window);
    } else if (message == WM_DPICHANGED) {
        followDpi(*connection, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    } else if (message == WM_NCDESTROY) {
        stopFollowing(*connection);
    }
    return CallWindowProcW(library, window, message, wParam, lParam);
}

void startFollowing(Desktop::Connection& connection, HWND window) {
    connection.window = window;
    SetPropW(window, FollowingDesktop, &connection);
    connection.libraryProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&followingProcedure)));
}

// Told of each window made on this thread before its first message: the game's is the one
// overlapped window, where SFML's hidden windows for its OpenGL contexts are pop-ups.
LRESULT CALLBACK watchCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && awaited != nullptr && awaited->window == nullptr) {
        const CREATESTRUCTW* made = reinterpret_cast<const CBT_CREATEWNDW*>(lParam)->lpcs;
        const auto style = static_cast<DWORD>(made->style);
        if (made->hwndParent == nullptr && (style & (WS_CHILD | WS_POPUP)) == 0) {
            startFollowing(*awaited, reinterpret_cast<HWND>(wParam));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void stopWatching(Desktop::Connection& connection) {
    if (connection.creationHook != nullptr) {
        UnhookWindowsHookEx(connection.creationHook);
        connection.creationHook = nullptr;
    }
    if (awaited == &connection) {
        awaited = nullptr;
    }
}
} // namespace

Desktop::Desktop(const char*, bool) : connection(new Connection()) {}

Desktop::~Desktop() {
    stopWatching(*connection);
    stopFollowing(*connection);
    delete connection;
}

WindowPlan Desktop::plan(int wanted) {
    facts = {};
    // rcWork leaves out the taskbar and docked bars. Every answer is in device pixels.
    const HMONITOR monitor = startMonitor();
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(monitor, &info)) {
        facts.screen = fromRect(info.rcMonitor);
        facts.workAreas = {fromRect(info.rcWork)};
    } else {
        facts.screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    facts.monitor = facts.screen;
    const UINT dpi = monitorDpi(monitor);
    // SFML's Close style asks for a system menu alone; an overlapped window takes a caption with
    // it.
    facts.frame = expectedFrame(dpi, WS_CAPTION | WS_SYSMENU, 0);
    facts.scale = static_cast<float>(dpi) / USER_DEFAULT_SCREEN_DPI;
    WindowPlan planned = DesktopFit::plan(facts, wanted);
    planned.screen = facts.screen;
    const HDC screen = GetDC(nullptr);
    if (screen != nullptr) {
        planned.bitsPerPixel =
            DesktopFit::windowDepth(static_cast<unsigned int>(GetDeviceCaps(screen, BITSPIXEL)));
        ReleaseDC(nullptr, screen);
    }
    connection->wanted = wanted;
    if (connection->window == nullptr && connection->creationHook == nullptr) {
        awaited = connection;
        connection->creationHook =
            SetWindowsHookExW(WH_CBT, &watchCreation, nullptr, GetCurrentThreadId());
    }
    return planned;
}

WindowPlan Desktop::shown(const WindowPlan& planned, sf::WindowHandle window, int wanted) {
    stopWatching(*connection);
    connection->wanted = wanted;
    if (connection->window != window) {
        stopFollowing(*connection);
        startFollowing(*connection, window);
    }
    const auto frame = frameOf(window);
    if (!frame || *frame == planned.frame) {
        return planned;
    }
    return DesktopFit::replan(planned, *frame, wanted);
}
