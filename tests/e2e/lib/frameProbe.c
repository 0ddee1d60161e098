/* Preloaded into the real game by the clock test: at every buffer swap it writes one line,
 *   <monotonic ns> <wall-clock ns> <the game's frame time in s>
 * to the file named by FISHING_FRAME_PROBE. The monotonic time comes straight from the kernel, so
 * a faked wall clock cannot touch it; the wall-clock time goes through the C library, so it shows
 * what the game's process sees. The frame time is the game's own ofGetLastFrameTime(), found at
 * the offset FISHING_FRAME_TIME_OFFSET (hexadecimal, from the executable's symbol table) past
 * the executable's load address: the game is not changed or rebuilt for the measurement. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <link.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

typedef void (*SwapFunction)(void* display, unsigned long drawable);
typedef double (*FrameTimeFunction)(void);

static FILE* out = NULL;
static FrameTimeFunction frameTime = NULL;

static int firstObject(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    *(ElfW(Addr)*)data = info->dlpi_addr;
    return 1; /* the executable comes first */
}

static void open_probe(void) {
    const char* path = getenv("FISHING_FRAME_PROBE");
    const char* offset = getenv("FISHING_FRAME_TIME_OFFSET");
    if (path == NULL || offset == NULL) return;
    ElfW(Addr) base = 0;
    dl_iterate_phdr(firstObject, &base);
    frameTime = (FrameTimeFunction)(base + strtoull(offset, NULL, 16));
    out = fopen(path, "w");
}

static long long nanos(struct timespec t) { return (long long)t.tv_sec * 1000000000LL + t.tv_nsec; }

void glXSwapBuffers(void* display, unsigned long drawable) {
    static SwapFunction real = NULL;
    static int opened = 0;
    if (real == NULL) real = (SwapFunction)dlsym(RTLD_NEXT, "glXSwapBuffers");
    if (!opened) {
        opened = 1;
        open_probe();
    }
    real(display, drawable);
    if (out == NULL) return;
    struct timespec mono, wall;
    syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &mono);
    clock_gettime(CLOCK_REALTIME, &wall);
    fprintf(out, "%lld %lld %.9f\n", nanos(mono), nanos(wall), frameTime());
    fflush(out);
}
