// Preloaded with LD_PRELOAD into a program under test. On the first buffer swap it waits until
// the X server has the frame, then writes the monotonic clock and the processor time that the
// process has used so far, both in nanoseconds, to the file named by QUORVANE_FIRST_FRAME_FILE.
// Then it asks for the atom QUORVANE_FIRST_FRAME, which no one creates: a request that marks
// the first frame in a trace of the X protocol (xtrace), so that what came before can be
// counted. Nothing in the programs themselves changes.
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>

namespace {
using SwapBuffers = void (*)(Display*, GLXDrawable);

long long nanoseconds(const timespec& time) {
    return static_cast<long long>(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

void noteFirstFrame() {
    const char* path = std::getenv("QUORVANE_FIRST_FRAME_FILE");
    if (path == nullptr) {
        return;
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // On a loaded machine the processor time varies far less than the time on the clock.
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    if (std::FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%lld %lld\n", nanoseconds(now), nanoseconds(used));
        std::fclose(file);
    }
}
} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static const auto realSwap = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static bool shown = false;
    if (realSwap == nullptr) {
        std::fputs("first-frame probe: no glXSwapBuffers behind it\n", stderr);
        return;
    }
    realSwap(display, drawable);
    if (!shown) {
        shown = true;
        XSync(display, False);
        noteFirstFrame();
        static_cast<void>(XInternAtom(display, "QUORVANE_FIRST_FRAME", True));
    }
}
