#include "DisplayCheck.h"

#include "layout/Messages.h"

std::string DisplayCheck::line(const char* displayName, bool opened, int depth, bool hasGlx,
                               bool hasVisual, int screen, bool firstScreenOnly) {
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
    // Such a library picks the best OpenGL format of all the server's screens, the first
    // screen's before the others, and X refuses a window on one screen in another's format.
    if (firstScreenOnly && screen != 0) {
        return Messages::DisplayNotFirstScreen.about(displayName);
    }
    return "";
}

bool DisplayCheck::hasWindowVisual(Display* display, int screen) {
    XVisualInfo wanted{};
    wanted.screen = screen;
    int count = 0;
    // The visuals came with the connection, so listing them asks the server nothing.
    XVisualInfo* visuals = XGetVisualInfo(display, VisualScreenMask, &wanted, &count);
    if (visuals == nullptr) {
        return false;
    }
    bool found = false;
    for (int index = 0; index < count && !found; ++index) {
        const XVisualInfo& visual = visuals[index];
        found = (visual.c_class == TrueColor || visual.c_class == DirectColor) &&
                visual.depth >= FewestBitsPerPixel;
    }
    XFree(visuals);
    return found;
}

std::string DisplayCheck::problemOf(Display* display, const char* displayName,
                                    bool firstScreenOnly) {
    const int screen = DefaultScreen(display);
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    const bool hasGlx = XQueryExtension(display, "GLX", &opcode, &eventBase, &errorBase) == True;
    return line(displayName, true, DefaultDepth(display, screen), hasGlx,
                hasWindowVisual(display, screen), screen, firstScreenOnly);
}
