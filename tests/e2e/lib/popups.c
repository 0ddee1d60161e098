/* Small override-redirect windows mapped and destroyed under the pointer, as tooltips and
 * popups of another program come and go: each lives a millisecond or so, so a client that walks
 * down the windows under the pointer often finds the one it was just told of gone at its next
 * request. Each popup holds a stack of nested children, as a toolkit's popup does, which makes
 * the walk through it long enough to be caught in the middle.
 * Usage: popups SECONDS. Prints how many it showed. */
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    double seconds = argc > 1 ? atof(argv[1]) : 10.0;
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "popups: cannot open the display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(display, DefaultScreen(display));
    long shown = 0;
    for (double end = now() + seconds; now() < end; ++shown) {
        Window r, child;
        int x = 0, y = 0, wx, wy;
        unsigned int mask;
        XQueryPointer(display, root, &r, &child, &x, &y, &wx, &wy, &mask);
        Window popup = XCreateWindow(display, root, x - 30, y - 30, 60, 60, 0, CopyFromParent,
                                     InputOutput, CopyFromParent,
                                     CWOverrideRedirect | CWBackPixel, &attributes);
        /* Mapped as they are made: they show with the popup. */
        Window inner = popup;
        for (int depth = 0; depth < 10; ++depth) {
            inner = XCreateSimpleWindow(display, inner, 0, 0, 60, 60, 0, 0,
                                        attributes.background_pixel);
            XMapWindow(display, inner);
        }
        XMapRaised(display, popup);
        XSync(display, False);
        usleep(1000);
        XDestroyWindow(display, popup);
        XSync(display, False);
        usleep(4000);
    }
    printf("%ld\n", shown);
    XCloseDisplay(display);
    return 0;
}
