// Sanitizer settings built into every program of the sanitizer build, so that ctest, the
// end-to-end scripts, the fuzzers and a developer's own runs all check the same way without an
// environment to remember. Anything given in ASAN_OPTIONS, LSAN_OPTIONS or UBSAN_OPTIONS still
// overrides these.

#define FISHING_DEFAULTS_EXPORT extern "C" __attribute__((visibility("default"), used))

FISHING_DEFAULTS_EXPORT const char* __asan_default_options() {
    // Static resources are built before main in several files: one reaching into another that
    // is not built yet is a fault even where the link order happens to hide it.
    return "detect_leaks=1:check_initialization_order=1:detect_stack_use_after_return=1:"
           "strict_string_checks=1";
}

// Only the graphics and sound libraries' own leaks are suppressed; the list says which.
FISHING_DEFAULTS_EXPORT const char* __lsan_default_options() {
    return "suppressions=" FISHING_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

FISHING_DEFAULTS_EXPORT const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// Libraries stay loaded to the end. Mesa unloads its driver when the display closes at exit; the
// leak check that runs after that can then neither name the driver in a report (so no
// suppression can match it) nor see what the driver's own globals still hold, and so blames
// the driver's live allocations on an unknown module. A library that is never unloaded keeps
// both. Only the sanitizer build has this.
FISHING_DEFAULTS_EXPORT int dlclose(void*) { return 0; }
