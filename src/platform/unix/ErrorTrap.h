#pragma once

#include <X11/Xlib.h>

// Keeps Xlib's default error handler, which ends the program, away from the requests that may
// fail, such as reading a property of a window that went away or a RandR CRTC that vanished
// between two questions. It stands only for as long as the trap lives, and keeps the first error
// that arrives meanwhile; a failed answer is then simply missing.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    // Waits for the server to have answered every request sent under the trap.
    ~ErrorTrap();
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // The error code of the first request that failed so far, 0 for none; asks the server to
    // answer everything sent before.
    [[nodiscard]] int firstError();

    Display* display;
    XErrorHandler previous;
};
