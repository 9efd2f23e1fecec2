/*
 * Finds out whether the X display named by DISPLAY can show the game and, if not, which message
 * explains why. canShowGame hands the variable to problem, which questions the server and passes
 * the bare answers to line; line turns them into one message and needs no server itself. An empty
 * string means that nothing stands in the way, and on Windows problem gives no other answer.
 */
#include "main/DisplayCheck.h"

#include "layout/Messages.h"

#include <cstdlib>
#include <iostream>

#if !defined(_WIN32)
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

// The first failing test wins, so the order matters: a display that didn't open comes with depth 0
// and both flags false, and must be reported as unreachable, not as short of colours.
std::string DisplayCheck::line(const char* displayName, bool opened, int depth, bool hasGlx,
                               bool hasVisual) {
    if (displayName == nullptr || *displayName == '\0') {
        return Messages::NoDisplay;
    }
    if (!opened) {
        return Messages::DisplayUnreachable.about(displayName);
    }
    // An 8-bit X server often offers no GLX at all; its depth is then what to change.
    if (depth < FewestBitsPerPixel) {
        return Messages::DisplayTooFewColours.about(displayName);
    }
    if (!hasGlx) {
        return Messages::DisplayWithoutGlx.about(displayName);
    }
    if (!hasVisual) {
        return Messages::DisplayWithoutVisual.about(displayName);
    }
    return "";
}

bool DisplayCheck::canShowGame() {
    const std::string found = problem(std::getenv("DISPLAY"));
    if (!found.empty()) {
        std::cerr << found << std::endl;
    }
    return found.empty();
}

#if defined(_WIN32)

std::string DisplayCheck::problem([[maybe_unused]] const char* displayName) {
    return "";
}

#else

std::string DisplayCheck::problem(const char* displayName) {
    if (displayName == nullptr || *displayName == '\0') {
        return line(displayName, false, 0, false, false);
    }
    Display* display = XOpenDisplay(displayName);
    if (display == nullptr) {
        return line(displayName, false, 0, false, false);
    }
    const int depth = DefaultDepth(display, DefaultScreen(display));
    int errorBase = 0;
    int eventBase = 0;
    const bool hasGlx = glXQueryExtension(display, &errorBase, &eventBase) == True;
    bool hasVisual = false;
    if (hasGlx) {
        // SFML draws into any visual that GLX offers in RGBA; an 8-bit screen may offer none.
        int attributes[] = {GLX_RGBA, None};
        XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes);
        hasVisual = visual != nullptr;
        if (visual != nullptr) {
            // Only the visual's existence counts; the structure belongs to the caller and is freed
            // at once.
            XFree(visual);
        }
    }
    XCloseDisplay(display);
    return line(displayName, true, depth, hasGlx, hasVisual);
}

#endif
