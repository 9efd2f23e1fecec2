#include "ErrorTrap.h"

namespace {
// Xlib calls its handler with no context of the caller's, so the first error is kept here; only
// one trap stands at a time, on the one thread.
int firstErrorCode = 0;

int keepFirst(Display*, XErrorEvent* error) {
    if (firstErrorCode == 0) {
        firstErrorCode = error->error_code;
    }
    return 0;
}
} // namespace

ErrorTrap::ErrorTrap(Display* display) : display(display) {
    firstErrorCode = 0;
    previous = XSetErrorHandler(keepFirst);
}

ErrorTrap::~ErrorTrap() {
    XSync(display, False);
    XSetErrorHandler(previous);
}

int ErrorTrap::firstError() {
    XSync(display, False);
    return firstErrorCode;
}
