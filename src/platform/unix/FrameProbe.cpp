#include "FrameProbe.h"

#include "layout/Layout.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

Window FrameProbe::create(Display* display, Window root, const Atoms::Table& atoms, int size) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const auto side = static_cast<unsigned int>(size);
    const Window probe = XCreateWindow(display, root, 0, 0, side, side, 0, CopyFromParent,
                                       InputOutput, CopyFromParent, CWEventMask, &attributes);
    // A fixed size, at a place of the game's choosing.
    XSizeHints* sizeHints = XAllocSizeHints();
    if (sizeHints != nullptr) {
        sizeHints->flags = PMinSize | PMaxSize | USPosition;
        sizeHints->min_width = sizeHints->max_width = size;
        sizeHints->min_height = sizeHints->max_height = size;
        XSetWMNormalHints(display, probe, sizeHints);
        XFree(sizeHints);
    }
    // The class's instance is the program's name, as SFML gives it, and its class the title, as
    // the desktop entry's StartupWMClass expects: a manager may frame by class.
    char instance[] = "quorvane";
    char windowClass[] = "Quorvane";
    XClassHint classHint{instance, windowClass};
    XSetClassHint(display, probe, &classHint);
    const Atom normal = atoms[Atoms::NetWmWindowTypeNormal];
    XChangeProperty(display, probe, atoms[Atoms::NetWmWindowType], XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&normal), 1);
    const unsigned long motif[5] = {MotifFlags, MotifFunctions, MotifDecorations, 0, 0};
    XChangeProperty(display, probe, atoms[Atoms::MotifWmHints], atoms[Atoms::MotifWmHints], 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
    return probe;
}
