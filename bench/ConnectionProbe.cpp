// Preloaded with LD_PRELOAD into a program under test. Every XOpenDisplay call appends one line
// to the file named by QUORVANE_X_CONNECTIONS_FILE: "own" where the call came from the program's
// own executable, else the path of the library that made it (SFML's, for one). Nothing in the
// programs themselves changes.
#include <X11/Xlib.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

namespace {
using OpenDisplay = Display* (*)(const char*);

bool sameFile(const char* first, const char* second) {
    char firstPath[PATH_MAX];
    char secondPath[PATH_MAX];
    return realpath(first, firstPath) != nullptr && realpath(second, secondPath) != nullptr &&
           std::strcmp(firstPath, secondPath) == 0;
}

void noteCaller(const void* caller) {
    const char* path = std::getenv("QUORVANE_X_CONNECTIONS_FILE");
    if (path == nullptr) {
        return;
    }
    Dl_info info{};
    const char* object =
        dladdr(caller, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "unknown";
    // The main program's own name is whatever it was started as; its file settles it.
    const bool own = sameFile(object, "/proc/self/exe");
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\n", own ? "own" : object);
        std::fclose(file);
    }
}
} // namespace

extern "C" Display* XOpenDisplay(const char* name) {
    static const auto realOpen = reinterpret_cast<OpenDisplay>(dlsym(RTLD_NEXT, "XOpenDisplay"));
    if (realOpen == nullptr) {
        std::fputs("connection probe: no XOpenDisplay behind it\n", stderr);
        return nullptr;
    }
    noteCaller(__builtin_return_address(0));
    return realOpen(name);
}
