#include "ofAppGlutWindow.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <unistd.h>

#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofKeyboardWatch.h"
#include "ofLog.h"

namespace {
ofAppGlutWindow* current = nullptr;
// GLUT's motion callback does not say which button is held; the last one pressed is the one
// a drag reports.
int buttonInUse = 0;
bool windowManaged = false;

std::string programName() {
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0) return "fishing-game";
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// freeglut ends the process on its own terms when there is no display; find out first, so the
// player gets a message that says what is wrong. The probe stays connected until freeglut has
// its own connection: an X server may refuse a connection made right after one was closed.
Display* requireDisplay() {
    const char* name = std::getenv("DISPLAY");
    const std::string program = programName();
    if (name == nullptr || name[0] == '\0') {
        std::fprintf(stderr, "%s: cannot open a window: no display (DISPLAY is not set)\n",
                     program.c_str());
        std::exit(EXIT_FAILURE);
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open a window: cannot connect to the display \"%s\"\n",
                     program.c_str(), name);
        std::exit(EXIT_FAILURE);
    }
    return display;
}

bool hasGlxExtension(Display* display, const char* extension) {
    const char* list = glXQueryExtensionsString(display, DefaultScreen(display));
    if (list == nullptr) return false;
    const size_t length = std::strlen(extension);
    for (const char* p = std::strstr(list, extension); p != nullptr;
         p = std::strstr(p + length, extension)) {
        const bool startsWord = p == list || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord) return true;
    }
    return false;
}

// Full screen is the window manager's to grant. With none running (a bare X server), freeglut's
// fallback shifts the window by what it takes for decorations and leaves it off the screen's
// corner, so the switch then covers the screen by placing and sizing the window itself.
bool windowManagerRunning(Display* display) {
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool running = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                               AnyPropertyType, &type, &format, &count, &after,
                               &data) == Success) {
            running = type != None && count > 0;
        }
        if (data != nullptr) XFree(data);
    }
    return running;
}

// freeglut selects XInput 2 pointer events on its windows for its multi-pointer callbacks. It
// claims the data of every such event but frees it only for a window it knows, and after a drag
// released outside, the server reports the pointer entering the root window to the client that
// held the grab: each such drag leaked. The game uses none of those callbacks; without the
// selection the same presses, motions and crossings come as core events, which freeglut handles
// through the same callbacks.
void dropExtendedPointerEvents(Display* display, Window window) {
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error)) return;
    XIEventMask none = {XIAllMasterDevices, 0, nullptr};
    XISelectEvents(display, window, &none, 1);
    XFlush(display);
}

// The X server repeats a held key as a release and a press, again and again. Told to, it sends
// the presses alone, which the input dispatch takes as the key still held; every release then
// is the player's. Without that, freeglut's own guess at repeats is the fallback: it reads the
// keyboard at each release, and drops a real release and press that come close together.
void keepRepeatsFromReleasing(Display* display) {
    Bool detectable = False;
    if (!XkbSetDetectableAutoRepeat(display, True, &detectable) || !detectable) {
        glutIgnoreKeyRepeat(1);
    }
}

void onDisplayBeforeLoop() {
    // Before the loop runs (tests stepping the runner by hand) an expose draws nothing; the
    // frames come from the runner alone.
}

void onIdle() {
    ofKeyboardWatchUpdate();
    ofAppIdle();
}

// freeglut closes its windows as the process ends, and that reports a close as the player's
// would. The exit it leads to must keep the status the process is already ending with (a test
// program's failure, say), not end it with 0 instead.
bool processEnding = false;
int endingStatus = 0;

void noteProcessEnding(int status, void*) {
    processEnding = true;
    endingStatus = status;
}

void onClose() { ofExit(processEnding ? endingStatus : 0); }

void onKeyboard(unsigned char key, int, int) { ofNotifyKeyPressed(key); }
void onKeyboardUp(unsigned char key, int, int) { ofKeyboardWatchReleased(key); }
void onSpecial(int key, int, int) { ofNotifyKeyPressed(key + OF_KEY_MODIFIER); }
void onSpecialUp(int key, int, int) { ofKeyboardWatchReleased(key + OF_KEY_MODIFIER); }

// freeglut reports each notch of the wheel as a press and a release of buttons 3 and 4 (5 and 6
// sideways); the game has no use for the wheel, and a notch is not a click.
bool isWheel(int button) { return button >= 3 && button <= 6; }

void onMouse(int button, int state, int x, int y) {
    if (isWheel(button)) return;
    if (state == GLUT_DOWN) {
        buttonInUse = button;
        ofNotifyMousePressed(x, y, button);
    } else {
        ofNotifyMouseReleased(x, y, button);
    }
}

void onMotion(int x, int y) { ofNotifyMouseDragged(x, y, buttonInUse); }
void onPassiveMotion(int x, int y) { ofNotifyMouseMoved(x, y); }
void onPosition(int, int) { ofNotifyWindowMoved(); }
void onEntry(int) { ofKeyboardWatchPointerCrossed(); }
}

ofAppGlutWindow::ofAppGlutWindow()
    : windowId(0), width(0), height(0), requestedW(0), requestedH(0), sizeRequested(false),
      windowedX(0), windowedY(0), windowedW(0), windowedH(0), fullscreen(false),
      fullscreenPending(false) {}

void ofAppGlutWindow::onReshape(int w, int h) {
    if (current != nullptr) current->reshape(w, h);
    ofNotifyWindowResized(w, h);
}

// freeglut sends what was asked of the window in the round of events that leads to this redraw.
void ofAppGlutWindow::onDisplay() {
    if (current != nullptr) current->takeRequestedSize();
    ofAppRedraw();
}

void ofAppGlutWindow::reshape(int w, int h) {
    width = w;
    height = h;
}

void ofAppGlutWindow::takeRequestedSize() {
    if (!sizeRequested) return;
    sizeRequested = false;
    width = requestedW;
    height = requestedH;
}

void ofAppGlutWindow::requestSize(int w, int h) {
    glutReshapeWindow(w, h);
    requestedW = w;
    requestedH = h;
    sizeRequested = true;
}

void ofAppGlutWindow::setupOpenGL(int w, int h, ofWindowMode mode) {
    Display* probe = requireDisplay();

    // freeglut allows one initialisation per process; a test process may have made it already.
    if (!glutGet(GLUT_INIT_STATE)) {
        int argc = 1;
        char name[] = "fishing-game";
        char* argv[] = {name, nullptr};
        glutInit(&argc, argv);
    }
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(w, h);
    windowId = glutCreateWindow("");
    // Registered after freeglut's own clean-up, so it runs before that.
    static bool endingNoted = false;
    if (!endingNoted) {
        on_exit(noteProcessEnding, nullptr);
        endingNoted = true;
    }
    windowManaged = windowManagerRunning(probe);
    // freeglut's own connection and window, as its new context has them current.
    Display* display = glXGetCurrentDisplay();
    const Window window = glXGetCurrentDrawable();
    keepRepeatsFromReleasing(display);
    dropExtendedPointerEvents(display, window);
    // The probe stays open as the keyboard's watcher (one window a process; a second set-up in
    // a test closes the first watcher).
    ofKeyboardWatchStart(probe, window);
    // Closing the window comes back to us, so the exit path runs as it does for escape.
    glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_GLUTMAINLOOP_RETURNS);

    width = w;
    height = h;
    sizeRequested = false;
    windowedW = w;
    windowedH = h;
    windowedX = glutGet(GLUT_WINDOW_X);
    windowedY = glutGet(GLUT_WINDOW_Y);
    fullscreen = false;
    fullscreenPending = mode == OF_FULLSCREEN;
    current = this;

    glutDisplayFunc(onDisplayBeforeLoop);
    glutReshapeFunc(onReshape);
    glutKeyboardFunc(onKeyboard);
    glutKeyboardUpFunc(onKeyboardUp);
    glutSpecialFunc(onSpecial);
    glutSpecialUpFunc(onSpecialUp);
    glutMouseFunc(onMouse);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onPassiveMotion);
    glutPositionFunc(onPosition);
    glutEntryFunc(onEntry);
    glutCloseFunc(onClose);

    glewExperimental = GL_TRUE;
    GLenum status = glewInit();
    if (status != GLEW_OK) {
        ofLogError("ofAppGlutWindow", std::string("cannot load the GL entry points: ") +
                                          reinterpret_cast<const char*>(glewGetErrorString(status)));
    }
    // GLEW can leave an error behind while it probes; nobody should find it later.
    while (glGetError() != GL_NO_ERROR) {
    }
    ofGraphicsInit(w, h);
}

void ofAppGlutWindow::runMainLoop() {
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
    glutMainLoop();
}

void ofAppGlutWindow::processEvents() {
    glutMainLoopEvent();
    takeRequestedSize();
    ofKeyboardWatchUpdate();
}

void ofAppGlutWindow::swapBuffers() { glutSwapBuffers(); }

void ofAppGlutWindow::postRedisplay() { glutPostRedisplay(); }

void ofAppGlutWindow::setVerticalSync(bool sync) {
    Display* display = glXGetCurrentDisplay();
    GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) return;
    const int interval = sync ? 1 : 0;
    // The first of these the driver offers sets the swap interval; with none, swaps stay as the
    // driver has them.
    if (hasGlxExtension(display, "GLX_EXT_swap_control")) {
        typedef void (*SwapIntervalEXT)(Display*, GLXDrawable, int);
        auto fn = reinterpret_cast<SwapIntervalEXT>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        if (fn != nullptr) {
            fn(display, drawable, interval);
            return;
        }
    }
    if (hasGlxExtension(display, "GLX_MESA_swap_control")) {
        typedef int (*SwapIntervalMESA)(unsigned int);
        auto fn = reinterpret_cast<SwapIntervalMESA>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        if (fn != nullptr) fn(static_cast<unsigned int>(interval));
    }
}

void ofAppGlutWindow::toggleFullscreen() { fullscreenPending = !fullscreenPending; }

void ofAppGlutWindow::applyPendingFullscreen() {
    if (!fullscreenPending || windowId == 0) return;
    fullscreenPending = false;
    if (!fullscreen) {
        // While the last return's request is on its way, the window is not yet where it asks;
        // the place to come back to is the one that request holds.
        if (!sizeRequested) {
            windowedX = glutGet(GLUT_WINDOW_X);
            windowedY = glutGet(GLUT_WINDOW_Y);
            windowedW = width;
            windowedH = height;
        }
        if (windowManaged) {
            glutFullScreen();
        } else {
            glutPositionWindow(0, 0);
            requestSize(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
        }
        fullscreen = true;
    } else {
        glutLeaveFullScreen();
        // A window manager puts the window back as it had it, frame and all; asking on top
        // would only fight it. (Under decorations glutGet reads the place of the window inside
        // its frame, while glutPositionWindow places the frame.)
        if (!windowManaged) {
            requestSize(windowedW, windowedH);
            glutPositionWindow(windowedX, windowedY);
        }
        fullscreen = false;
    }
}

int ofAppGlutWindow::getX() const { return windowId == 0 ? 0 : glutGet(GLUT_WINDOW_X); }

int ofAppGlutWindow::getY() const { return windowId == 0 ? 0 : glutGet(GLUT_WINDOW_Y); }

int ofAppGlutWindow::getWidth() const { return windowId == 0 ? 0 : width; }

int ofAppGlutWindow::getHeight() const { return windowId == 0 ? 0 : height; }

bool ofAppGlutWindow::isFullscreen() const { return fullscreen; }

ofAppGlutWindow* ofAppGlutWindow::getCurrent() { return current; }
