#include "ofEvents.h"

#include "ofAppRunner.h"
#include "ofBaseApp.h"

namespace {
// Key codes run from the character codes up past the special keys at 256 and above; anything
// outside this range is dispatched but not remembered as held.
const int kKeyCount = 1024;
const int kButtonCount = 16;

struct InputState {
    bool keys[kKeyCount];
    bool buttons[kButtonCount];
    int mouseX, mouseY;
    int previousMouseX, previousMouseY;
    // The window moved or changed size since the last mouse event: the position held is in the
    // old window's coordinates.
    bool windowChanged;
};

InputState input = {};

// Every mouse event, of any kind, first moves the current position to the previous one, so a
// drag handler measures the motion since the last mouse event of whatever kind. After a change
// of the window the two positions are measured from different corners, and the difference is
// the window's change, not the hand's: that event starts afresh from its own position.
void movePointer(int x, int y) {
    input.previousMouseX = input.windowChanged ? x : input.mouseX;
    input.previousMouseY = input.windowChanged ? y : input.mouseY;
    input.windowChanged = false;
    input.mouseX = x;
    input.mouseY = y;
    if (ofBaseApp* app = ofGetAppPtr()) {
        app->mouseX = x;
        app->mouseY = y;
    }
}

void setButton(int button, bool down) {
    if (button >= 0 && button < kButtonCount) input.buttons[button] = down;
}

void notifyMouse(ofEvent<ofMouseEventArgs>& event, int x, int y, int button) {
    ofMouseEventArgs args;
    args.x = x;
    args.y = y;
    args.button = button;
    ofNotifyEvent(event, args);
}

// The window system names a letter by what it typed, so one key comes as 'w', as 'W' (shift,
// caps lock) or as 23 (control) as the modifiers of the moment have it. Backspace, tab and return
// type the control codes of h, i and m, so those three stay keys of their own.
int letterOf(int key) {
    if (key >= 'a' && key <= 'z') return key;
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    if (key >= 1 && key <= 26 && key != 8 && key != 9 && key != 13) return key - 1 + 'a';
    return 0;
}

// The code under which the key that types this code is held, or -1 when it is not held.
int heldAs(int key) {
    if (key < 0 || key >= kKeyCount) return -1;
    if (input.keys[key]) return key;
    const int letter = letterOf(key);
    if (letter == 0) return -1;
    const int forms[3] = {letter, letter - 'a' + 'A', letter - 'a' + 1};
    for (int form : forms) {
        if (input.keys[form]) return form;
    }
    return -1;
}

void notifyKey(ofEvent<ofKeyEventArgs>& event, int key) {
    ofKeyEventArgs args;
    args.key = key;
    ofNotifyEvent(event, args);
}
}

ofCoreEvents& ofEvents() {
    // Never destroyed: a static object of the game may still remove a listener from its
    // destructor at exit, after every function-local static is gone.
    static ofCoreEvents* events = new ofCoreEvents;
    return *events;
}

bool ofGetKeyPressed(int key) {
    if (key == -1) {
        for (bool held : input.keys) {
            if (held) return true;
        }
        return false;
    }
    return key >= 0 && key < kKeyCount && input.keys[key];
}

int ofGetKeyHeldAs(int key) { return heldAs(key); }

int ofGetMouseX() { return input.mouseX; }
int ofGetMouseY() { return input.mouseY; }
int ofGetPreviousMouseX() { return input.previousMouseX; }
int ofGetPreviousMouseY() { return input.previousMouseY; }

bool ofGetMousePressed(int button) {
    if (button == -1) {
        for (bool held : input.buttons) {
            if (held) return true;
        }
        return false;
    }
    return button >= 0 && button < kButtonCount && input.buttons[button];
}

void ofNotifyKeyPressed(int key) {
    // A key already down is not pressed again: the X server repeats a held key, and shift
    // pressed under a held letter makes it type another code.
    if (heldAs(key) != -1) return;
    if (key >= 0 && key < kKeyCount) input.keys[key] = true;
    if (ofBaseApp* app = ofGetAppPtr()) app->keyPressed(key);
    notifyKey(ofEvents().keyPressed, key);
    if (key == OF_KEY_ESC) ofExit(0);
}

// A release ends the hold of its key whatever code the press carried, and is told under that
// code, so that every listener sees the press and its release alike.
void ofNotifyKeyReleased(int key) {
    const int held = heldAs(key);
    if (held != -1) {
        input.keys[held] = false;
        key = held;
    }
    if (ofBaseApp* app = ofGetAppPtr()) app->keyReleased(key);
    notifyKey(ofEvents().keyReleased, key);
}

void ofNotifyKeyboardLost() {
    for (int key = 0; key < kKeyCount; ++key) {
        if (input.keys[key]) ofNotifyKeyReleased(key);
    }
}

void ofNotifyMousePressed(int x, int y, int button) {
    movePointer(x, y);
    setButton(button, true);
    if (ofBaseApp* app = ofGetAppPtr()) app->mousePressed(x, y, button);
    notifyMouse(ofEvents().mousePressed, x, y, button);
}

void ofNotifyMouseReleased(int x, int y, int button) {
    movePointer(x, y);
    setButton(button, false);
    if (ofBaseApp* app = ofGetAppPtr()) {
        app->mouseReleased(x, y, button);
        app->mouseReleased();
    }
    notifyMouse(ofEvents().mouseReleased, x, y, button);
}

void ofNotifyMouseDragged(int x, int y, int button) {
    movePointer(x, y);
    if (ofBaseApp* app = ofGetAppPtr()) app->mouseDragged(x, y, button);
    notifyMouse(ofEvents().mouseDragged, x, y, button);
}

void ofNotifyMouseMoved(int x, int y) {
    movePointer(x, y);
    if (ofBaseApp* app = ofGetAppPtr()) app->mouseMoved(x, y);
    notifyMouse(ofEvents().mouseMoved, x, y, 0);
}

void ofNotifyWindowResized(int width, int height) {
    input.windowChanged = true;
    if (ofBaseApp* app = ofGetAppPtr()) app->windowResized(width, height);
    ofResizeEventArgs args;
    args.width = width;
    args.height = height;
    ofNotifyEvent(ofEvents().windowResized, args);
}

void ofNotifyWindowMoved() { input.windowChanged = true; }

void ofResetInputState() { input = InputState(); }
