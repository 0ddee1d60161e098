/* Preloaded into the real game by tools/bench.sh: notes the wall-clock time of the first buffer
 * swap, which ends the first frame, and counts the swaps. It writes "first <ns since the epoch>"
 * at the first swap and "frames <count>" at exit into the file named by FISHING_PROBE_FILE.
 * The game itself is not changed or rebuilt for the measurement. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*SwapFunction)(void* display, unsigned long drawable);

static unsigned long swaps = 0;

static void writeLine(const char* mode, const char* key, long long value) {
    const char* path = getenv("FISHING_PROBE_FILE");
    if (path == NULL) return;
    FILE* out = fopen(path, mode);
    if (out == NULL) return;
    fprintf(out, "%s %lld\n", key, value);
    fclose(out);
}

void glXSwapBuffers(void* display, unsigned long drawable) {
    static SwapFunction real = NULL;
    if (real == NULL) real = (SwapFunction)dlsym(RTLD_NEXT, "glXSwapBuffers");
    real(display, drawable);
    if (swaps++ == 0) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        writeLine("w", "first", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    }
}

__attribute__((destructor)) static void noteFrames(void) { writeLine("a", "frames", (long long)swaps); }
