// Linked into the sanitized game and test binaries only: their default sanitizer settings, so a
// plain run of either binary already fails on the first report.

// The options strings must outlive the program, so they are string literals. Xlib's resource
// manager looks a name up among those it has seen with memcmp over the new name's length, which
// an older, shorter name ends within (at its NUL, where the two first differ): memcmp is held
// only to the bytes up to the first difference, which alone decide its answer.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=1:check_initialization_order=1:strict_init_order=1:"
           "detect_stack_use_after_return=1:strict_memcmp=0";
}

extern "C" const char* __lsan_default_options() {
    return "suppressions=" QUORVANE_LSAN_SUPPRESSIONS;
}

extern "C" const char* __ubsan_default_options() {
    return "halt_on_error=1:print_stacktrace=1:abort_on_error=1";
}

// Mesa unloads its driver when the last display connection closes. Its data, which still points
// at blocks it allocated, then vanishes, and the leak check at exit reports those blocks from an
// "unknown module" that no suppression can name. Keeping every library loaded keeps them
// reachable and their stacks readable.
extern "C" int dlclose(void*) {
    return 0;
}
