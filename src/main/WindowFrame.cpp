#include "main/WindowFrame.h"

#include "layout/Layout.h"
#include "main/WindowProperty.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>
#endif

#if defined(_WIN32)

DesktopFit::Extents WindowFrame::expected([[maybe_unused]] const char* displayName) {
    // SFML's Close style asks for a system menu alone; an overlapped window takes a caption
    // with it, so the frame is that of both.
    RECT rectangle{0, 0, Layout::WindowSize, Layout::WindowSize};
    if (!AdjustWindowRectEx(&rectangle, WS_CAPTION | WS_SYSMENU, FALSE, 0)) {
        return {};
    }
    return {-rectangle.left, rectangle.right - Layout::WindowSize, -rectangle.top,
            rectangle.bottom - Layout::WindowSize};
}

std::optional<DesktopFit::Extents> WindowFrame::of(sf::WindowHandle window,
                                                   [[maybe_unused]] const char* displayName) {
    RECT outer{};
    RECT client{};
    POINT corner{0, 0};
    if (!GetWindowRect(window, &outer) || !GetClientRect(window, &client) ||
        !ClientToScreen(window, &corner)) {
        return std::nullopt;
    }
    const int left = corner.x - outer.left;
    const int top = corner.y - outer.top;
    return DesktopFit::Extents{left, outer.right - outer.left - left - client.right, top,
                               outer.bottom - outer.top - top - client.bottom};
}

#else

namespace {

using Clock = std::chrono::steady_clock;
// A manager answers within a few milliseconds; the wait looks that often.
constexpr int PollMilliseconds = 5;
// More than any manager lists of what it supports.
constexpr long MostAtoms = 4096;
// Left, right, top and bottom.
constexpr std::size_t SideCount = 4;

int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The display, opened with Xlib's fatal error handler out of the way, for as long as it lives.
class Connection {
public:
    explicit Connection(const char* displayName)
        : display(XOpenDisplay(displayName)), previous(XSetErrorHandler(ignoreError)) {}
    ~Connection() {
        if (display != nullptr) {
            XSync(display, False);
            XCloseDisplay(display);
        }
        XSetErrorHandler(previous);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display;
    XErrorHandler previous;
};

Atom atom(Display* display, const char* name) {
    return XInternAtom(display, name, False);
}

// Whether the window manager says it does what the atom names.
bool supported(Display* display, const char* name) {
    const std::vector<long> atoms = WindowProperty::read(
        display, DefaultRootWindow(display), atom(display, "_NET_SUPPORTED"), XA_ATOM, MostAtoms);
    return std::find(atoms.begin(), atoms.end(), static_cast<long>(atom(display, name))) !=
           atoms.end();
}

std::optional<DesktopFit::Extents> extentsOf(Display* display, Window window) {
    const std::vector<long> sides = WindowProperty::read(
        display, window, atom(display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, SideCount);
    if (sides.size() != SideCount) {
        return std::nullopt;
    }
    return DesktopFit::Extents{static_cast<int>(sides[0]), static_cast<int>(sides[1]),
                               static_cast<int>(sides[2]), static_cast<int>(sides[3])};
}

// The window's extents, read again and again until the manager has set them or the time is up.
std::optional<DesktopFit::Extents> awaitExtents(Display* display, Window window) {
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(WindowFrame::AnswerMilliseconds);
    while (true) {
        if (const auto found = extentsOf(display, window)) {
            return found;
        }
        if (Clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMilliseconds));
    }
}

// The hints that SFML gives a window of the Close style, which decide the frame: a fixed size,
// and in Motif's hints the close function alone with no decorations named.
void giveGameHints(Display* display, Window window) {
    XSizeHints* size = XAllocSizeHints();
    if (size != nullptr) {
        size->flags = PMinSize | PMaxSize;
        size->min_width = size->max_width = Layout::WindowSize;
        size->min_height = size->max_height = Layout::WindowSize;
        XSetWMNormalHints(display, window, size);
        XFree(size);
    }
    constexpr unsigned long FunctionsAndDecorations = (1 << 0) | (1 << 1);
    constexpr unsigned long CloseFunction = 1 << 5;
    const unsigned long motif[5] = {FunctionsAndDecorations, CloseFunction, 0, 0, 0};
    const Atom motifHints = atom(display, "_MOTIF_WM_HINTS");
    XChangeProperty(display, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
}

} // namespace

DesktopFit::Extents WindowFrame::expected(const char* displayName) {
    const Connection connection(displayName);
    Display* display = connection.display;
    if (display == nullptr || !supported(display, "_NET_REQUEST_FRAME_EXTENTS")) {
        return {};
    }
    const Window root = DefaultRootWindow(display);
    const Window probe =
        XCreateSimpleWindow(display, root, 0, 0, Layout::WindowSize, Layout::WindowSize, 0, 0, 0);
    giveGameHints(display, probe);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = atom(display, "_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
    const std::optional<DesktopFit::Extents> found = awaitExtents(display, probe);
    XDestroyWindow(display, probe);
    return found.value_or(DesktopFit::Extents{});
}

std::optional<DesktopFit::Extents> WindowFrame::of(sf::WindowHandle window,
                                                   const char* displayName) {
    const Connection connection(displayName);
    Display* display = connection.display;
    if (display == nullptr || !supported(display, "_NET_FRAME_EXTENTS")) {
        return std::nullopt;
    }
    return awaitExtents(display, static_cast<Window>(window));
}

#endif
