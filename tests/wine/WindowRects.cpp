// Prints where Windows has a top-level window of the given title, in device pixels: its whole
// rectangle, frame included, and its client area's place and size, as
// "window LEFT TOP RIGHT BOTTOM client LEFT TOP WIDTH HEIGHT". The Wine tests compare the game's
// place with the frame that Windows reports, which a window manager on the X side need not draw.
// Exits with 1 where no such window shows.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s TITLE\n", argv[0]);
        return 2;
    }
    // Aware of each monitor's DPI, so that nothing it reads is scaled for it.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    const HWND window = FindWindowA(nullptr, argv[1]);
    RECT outer{};
    RECT client{};
    POINT corner{0, 0};
    if (window == nullptr || !IsWindowVisible(window) || !GetWindowRect(window, &outer) ||
        !GetClientRect(window, &client) || !ClientToScreen(window, &corner)) {
        std::fprintf(stderr, "no window '%s' shows\n", argv[1]);
        return 1;
    }
    std::printf("window %ld %ld %ld %ld client %ld %ld %ld %ld\n", outer.left, outer.top,
                outer.right, outer.bottom, corner.x, corner.y, client.right, client.bottom);
    return 0;
}
