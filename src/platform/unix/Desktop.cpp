#include "platform/Desktop.h"

#include "layout/Messages.h"
#include "platform/DesktopFit.h"

#include <cstdlib>
#include <iostream>

// Xlib last: its macros (None, Status, Bool) would break the headers above.
#include "Atoms.h"
#include "DisplayCheck.h"
#include "ErrorTrap.h"
#include "FrameProbe.h"
#include "PrimaryMonitor.h"
#include "ScaleSettings.h"
#include "WindowFrame.h"
#include "WindowProperty.h"
#include "WorkAreas.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>

struct Desktop::Connection {
    Display* display = nullptr;
    int screen = 0;
    Window root = None;
    Atoms::Table atoms{};
    // What the window manager says it supports; empty without one.
    std::vector<long> supported;

    [[nodiscard]] bool managerSupports(Atoms::Name name) const {
        return WindowFrame::supported(supported, atoms[name]);
    }
};

namespace {
// The root window's size, which the server keeps as the screen changes; the setup's size is the
// one the server had when the connection was made, or even earlier. Nothing where it fails.
ScreenRect rootGeometry(Display* display, Window root) {
    Window rootOfRoot = None;
    int left = 0;
    int top = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    if (XGetGeometry(display, root, &rootOfRoot, &left, &top, &width, &height, &border, &depth) ==
        0) {
        return {};
    }
    // The protocol gives a window's sides in 16 bits, so they fit.
    return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}
} // namespace

Desktop::Desktop(const char* displayName, bool firstScreenOnly) {
    const char* name = displayName != nullptr ? displayName : std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        problem = DisplayCheck::line(name, false, 0, false, false);
        return;
    }
    Display* display = XOpenDisplay(name);
    if (display == nullptr) {
        problem = DisplayCheck::line(name, false, 0, false, false);
        return;
    }
    problem = DisplayCheck::problemOf(display, name, firstScreenOnly);
    if (!problem.empty()) {
        XCloseDisplay(display);
        return;
    }
    connection = new Connection();
    connection->display = display;
    connection->screen = DefaultScreen(display);
    connection->root = RootWindow(display, connection->screen);
}

Desktop::~Desktop() {
    if (connection != nullptr) {
        XCloseDisplay(connection->display);
        delete connection;
    }
}

WindowPlan Desktop::plan(int wanted) {
    facts = {};
    if (connection == nullptr) {
        return DesktopFit::plan(facts, wanted);
    }
    Connection& x = *connection;
    const ErrorTrap trap(x.display);
    x.atoms = Atoms::intern(x.display, x.screen);
    x.supported = WindowProperty::read(x.display, x.root, x.atoms[Atoms::NetSupported], XA_ATOM);
    facts.screen = DesktopFit::largerScreen(
        rootGeometry(x.display, x.root),
        {0, 0, DisplayWidth(x.display, x.screen), DisplayHeight(x.display, x.screen)});
    if (const auto monitors = PrimaryMonitor::find(x.display, x.root)) {
        facts.monitor = monitors->primary;
        facts.monitors = monitors->monitors;
    } else {
        facts.monitor = facts.screen;
    }
    const ScaleSettings scale = ScaleSettings::read(x.display, x.atoms);
    if (scale.gameScaleIgnored()) {
        std::cerr << Messages::GameScaleIgnored << std::endl;
    }
    facts.scale = scale.scale();
    const WorkAreas published = WorkAreas::read(x.display, x.root, x.atoms);
    facts.workAreas = published.screenWide;
    facts.monitorWorkAreas = published.perMonitor;
    if (x.managerSupports(Atoms::NetRequestFrameExtents)) {
        const Window probe = FrameProbe::create(x.display, x.root, x.atoms, wanted);
        WindowFrame::request(x.display, x.root, probe, x.atoms);
        facts.frame = WindowFrame::await(x.display, probe, x.atoms,
                                         WindowFrame::Clock::now() + WindowFrame::AnswerTime)
                          .value_or(FrameExtents{});
        XDestroyWindow(x.display, probe);
    }
    WindowPlan planned = DesktopFit::plan(facts, wanted);
    planned.bitsPerPixel =
        DesktopFit::windowDepth(static_cast<unsigned int>(DefaultDepth(x.display, x.screen)));
    planned.screen = facts.screen;
    return planned;
}

WindowPlan Desktop::shown(const WindowPlan& planned, sf::WindowHandle window, int wanted) {
    if (connection == nullptr || !connection->managerSupports(Atoms::NetFrameExtents)) {
        return planned;
    }
    Connection& x = *connection;
    const ErrorTrap trap(x.display);
    const auto handle = static_cast<Window>(window);
    // Only this connection's own interest in the window: SFML's stays as it is.
    XSelectInput(x.display, handle, PropertyChangeMask);
    const auto frame = WindowFrame::await(x.display, handle, x.atoms,
                                          WindowFrame::Clock::now() + WindowFrame::AnswerTime);
    XSelectInput(x.display, handle, NoEventMask);
    if (!frame || *frame == planned.frame) {
        return planned;
    }
    return DesktopFit::replan(planned, *frame, wanted);
}
