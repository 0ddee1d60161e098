#include "ofKeyboardWatch.h"

#include <GL/freeglut.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include "ofEvents.h"

namespace {
Display* watcher = nullptr;
Window gameWindow = 0;
// A focus change or a crossing of the pointer has come since the last look; and whether the
// keyboard was elsewhere at that look (a key pressed just before the loss may come in after it).
bool lookAgain = false;
bool keyboardAway = false;
// The keyboard came back to the window since the last look: keys may have been let go while
// it was away or grabbed, unheard.
bool readKeymap = false;

// X key codes run from 8 to 255. For each, the code its press dispatched, while the watch
// counts it down; -1 when up, or when its press dispatched nothing.
const int kKeyCodes = 256;
int pressedAs[kKeyCodes];

// freeglut's codes: characters below 256, special keys from 256 up to a little past 0x177.
const int kGlutCodes = 512;
// Releases freeglut has still to tell, of physical releases the watch has told already under
// the press's code.
bool toldAhead[kGlutCodes];

XErrorHandler previousErrorHandler = nullptr;

// Xlib's handler is one for the whole process, and by default it ends it.
int onXError(Display* display, XErrorEvent* error) {
    if (display == watcher) return 0;
    return previousErrorHandler(display, error);
}

// Once a process: a second set-up must not take the watch's own handler as the one before it.
void installErrorHandler() {
    static bool installed = false;
    if (installed) return;
    previousErrorHandler = XSetErrorHandler(onXError);
    installed = true;
}

// freeglut's special key for a keysym that types no character, or -1.
int specialKeyOf(KeySym sym) {
    if (sym >= XK_F1 && sym <= XK_F12) return GLUT_KEY_F1 + static_cast<int>(sym - XK_F1);
    switch (sym) {
    case XK_Left: case XK_KP_Left: return GLUT_KEY_LEFT;
    case XK_Up: case XK_KP_Up: return GLUT_KEY_UP;
    case XK_Right: case XK_KP_Right: return GLUT_KEY_RIGHT;
    case XK_Down: case XK_KP_Down: return GLUT_KEY_DOWN;
    case XK_Prior: case XK_KP_Prior: return GLUT_KEY_PAGE_UP;
    case XK_Next: case XK_KP_Next: return GLUT_KEY_PAGE_DOWN;
    case XK_Home: case XK_KP_Home: return GLUT_KEY_HOME;
    case XK_End: case XK_KP_End: return GLUT_KEY_END;
    case XK_Insert: case XK_KP_Insert: return GLUT_KEY_INSERT;
    case XK_Num_Lock: return GLUT_KEY_NUM_LOCK;
    case XK_KP_Begin: return GLUT_KEY_BEGIN;
    case XK_KP_Delete: return GLUT_KEY_DELETE;
    case XK_Shift_L: return GLUT_KEY_SHIFT_L;
    case XK_Shift_R: return GLUT_KEY_SHIFT_R;
    case XK_Control_L: return GLUT_KEY_CTRL_L;
    case XK_Control_R: return GLUT_KEY_CTRL_R;
    case XK_Alt_L: return GLUT_KEY_ALT_L;
    case XK_Alt_R: return GLUT_KEY_ALT_R;
    case XK_Super_L: return GLUT_KEY_SUPER_L;
    case XK_Super_R: return GLUT_KEY_SUPER_R;
    default: return -1;
    }
}

// The code freeglut dispatches for this key event: the character it types, else its special
// key; -1 when freeglut tells nothing.
int dispatchedCode(XKeyEvent* event) {
    char text[8];
    KeySym sym = NoSymbol;
    if (XLookupString(event, text, sizeof(text), &sym, nullptr) > 0) {
        return static_cast<unsigned char>(text[0]);
    }
    const int special = specialKeyOf(sym);
    return special < 0 ? -1 : special + OF_KEY_MODIFIER;
}

bool validKeyCode(unsigned int code) { return code < static_cast<unsigned int>(kKeyCodes); }

// The first press of a key names its hold; the server's repeats, typing what the modifiers of
// the moment make of it, do not (the input dispatch takes them as the key still held). A record
// whose hold has ended without a release heard (the keyboard was lost) is a fresh press's.
void notePress(XKeyEvent* event) {
    if (!validKeyCode(event->keycode)) return;
    int& record = pressedAs[event->keycode];
    if (record >= 0 && ofGetKeyHeldAs(record) != -1) return;
    record = dispatchedCode(event);
}

// A release that freeglut tells as the same key ends the hold itself; one that types another
// character, or none, would leave the press's hold on, so the watch ends it.
void hearRelease(XKeyEvent* event) {
    if (!validKeyCode(event->keycode)) return;
    const int pressed = pressedAs[event->keycode];
    pressedAs[event->keycode] = -1;
    const int held = pressed < 0 ? -1 : ofGetKeyHeldAs(pressed);
    if (held == -1) return;
    const int released = dispatchedCode(event);
    const bool toldByFreeglut = released >= 0 && ofGetKeyHeldAs(released) == held;
    if (toldByFreeglut) return;
    if (released >= 0 && released < kGlutCodes && ofGetKeyHeldAs(released) == -1) {
        toldAhead[released] = true;
    }
    ofNotifyKeyReleased(held);
}

void readEvents() {
    while (XPending(watcher) > 0) {
        XEvent event;
        XNextEvent(watcher, &event);
        switch (event.type) {
        case FocusIn:
            readKeymap = true;
            lookAgain = true;
            break;
        case FocusOut: lookAgain = true; break;
        case KeyPress: notePress(&event.xkey); break;
        case KeyRelease: hearRelease(&event.xkey); break;
        case MappingNotify: XRefreshKeyboardMapping(&event.xmapping); break;
        default: break;
        }
    }
}

bool keyDown(const char keymap[32], int code) { return (keymap[code / 8] >> (code % 8)) & 1; }

// Ends the hold of every key the watch counts down that the server has up. Returns whether
// there was one.
bool releaseKeysUp() {
    char keymap[32];
    XQueryKeymap(watcher, keymap);
    bool released = false;
    for (int code = 0; code < kKeyCodes; ++code) {
        if (pressedAs[code] < 0 || keyDown(keymap, code)) continue;
        const int held = ofGetKeyHeldAs(pressedAs[code]);
        pressedAs[code] = -1;
        if (held == -1) continue;
        ofNotifyKeyReleased(held);
        released = true;
    }
    return released;
}

// Whether window lies on the way from the root down to the pointer, through the windows that
// contain it. A window that is gone by the time it is asked about is not on the way.
bool pointerWithin(Window window) {
    Window at = DefaultRootWindow(watcher);
    for (int depth = 0; at != None && depth < 16; ++depth) {
        if (at == window) return true;
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned int mask = 0;
        if (!XQueryPointer(watcher, at, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
            return false;
        }
        at = child;
    }
    return false;
}

// Keys reach the window when it has the focus, or when the focus follows the pointer (no window
// manager has set one) or lies on an ancestor, and the pointer is inside it.
bool windowHasKeyboard() {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(watcher, &focus, &revert);
    if (focus == gameWindow) return true;
    if (focus == None) return false;
    return (focus == PointerRoot || pointerWithin(focus)) && pointerWithin(gameWindow);
}
}

void ofKeyboardWatchStart(Display* display, Window window) {
    installErrorHandler();
    if (watcher != nullptr && watcher != display) XCloseDisplay(watcher);
    watcher = display;
    gameWindow = window;
    // The watch's own stream must carry the physical keys: press and release, once each.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(watcher, True, &detectable);
    XSelectInput(watcher, gameWindow, FocusChangeMask | KeyPressMask | KeyReleaseMask);
    XFlush(watcher);
    for (int& record : pressedAs) record = -1;
    for (bool& owed : toldAhead) owed = false;
    lookAgain = true;
    keyboardAway = false;
    readKeymap = false;
}

// Looks only while a key is held, and then only after a change: the frame asks the server
// nothing otherwise.
void ofKeyboardWatchUpdate() {
    if (watcher == nullptr) return;
    readEvents();
    if (!ofGetKeyPressed()) {
        readKeymap = false;
        return;
    }
    if (lookAgain || keyboardAway) {
        lookAgain = false;
        keyboardAway = !windowHasKeyboard();
        if (keyboardAway) ofNotifyKeyboardLost();
    }
    if (readKeymap && ofGetKeyPressed()) releaseKeysUp();
    readKeymap = false;
}

void ofKeyboardWatchPointerCrossed() { lookAgain = true; }

// The watch may have heard this release already, ahead of freeglut, and told it; or it comes
// for a key whose hold the watch cannot pair with it, which only the server's state settles.
void ofKeyboardWatchReleased(int key) {
    if (watcher != nullptr) {
        readEvents();
        if (ofGetKeyHeldAs(key) == -1) {
            if (key >= 0 && key < kGlutCodes && toldAhead[key]) {
                toldAhead[key] = false;
                return;
            }
            if (ofGetKeyPressed() && releaseKeysUp()) return;
        }
    }
    ofNotifyKeyReleased(key);
}
