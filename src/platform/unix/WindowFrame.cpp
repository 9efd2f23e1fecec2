#include "WindowFrame.h"

#include "WindowProperty.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>

bool WindowFrame::supported(const std::vector<long>& supportedAtoms, Atom atom) {
    return atom != None && std::find(supportedAtoms.begin(), supportedAtoms.end(),
                                     static_cast<long>(atom)) != supportedAtoms.end();
}

std::optional<FrameExtents> WindowFrame::extentsOf(Display* display, Window window,
                                                   const Atoms::Table& atoms) {
    constexpr long Sides = 4;
    const std::vector<long> sides =
        WindowProperty::read(display, window, atoms[Atoms::NetFrameExtents], XA_CARDINAL, Sides);
    if (sides.size() != static_cast<std::size_t>(Sides)) {
        return std::nullopt;
    }
    return FrameExtents{WindowProperty::value(sides[0]), WindowProperty::value(sides[1]),
                        WindowProperty::value(sides[2]), WindowProperty::value(sides[3])};
}

void WindowFrame::request(Display* display, Window root, Window window, const Atoms::Table& atoms) {
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = window;
    request.xclient.message_type = atoms[Atoms::NetRequestFrameExtents];
    request.xclient.format = 32;
    XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(display);
}

namespace {
bool announcesExtents(const XEvent& event, Window window, const Atoms::Table& atoms) {
    return event.type == PropertyNotify && event.xproperty.window == window &&
           event.xproperty.atom == atoms[Atoms::NetFrameExtents] &&
           event.xproperty.state == PropertyNewValue;
}
} // namespace

std::optional<FrameExtents> WindowFrame::await(Display* display, Window window,
                                               const Atoms::Table& atoms,
                                               Clock::time_point deadline) {
    if (const auto found = extentsOf(display, window, atoms)) {
        return found;
    }
    while (true) {
        // XPending sends what is queued and takes in what has arrived.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (announcesExtents(event, window, atoms)) {
                return extentsOf(display, window, atoms);
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return std::nullopt;
        }
        pollfd socket{ConnectionNumber(display), POLLIN, 0};
        if (poll(&socket, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) {
            return std::nullopt;
        }
    }
}
