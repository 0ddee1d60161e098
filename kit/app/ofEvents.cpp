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
};

InputState input = {};

// Every mouse event, of any kind, first moves the current position to the previous one, so a
// drag handler measures the motion since the last mouse event of whatever kind.
void movePointer(int x, int y) {
    input.previousMouseX = input.mouseX;
    input.previousMouseY = input.mouseY;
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
    if (key >= 0 && key < kKeyCount) input.keys[key] = true;
    if (ofBaseApp* app = ofGetAppPtr()) app->keyPressed(key);
    notifyKey(ofEvents().keyPressed, key);
    if (key == OF_KEY_ESC) ofExit(0);
}

void ofNotifyKeyReleased(int key) {
    if (key >= 0 && key < kKeyCount) input.keys[key] = false;
    if (ofBaseApp* app = ofGetAppPtr()) app->keyReleased(key);
    notifyKey(ofEvents().keyReleased, key);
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
    if (ofBaseApp* app = ofGetAppPtr()) app->windowResized(width, height);
    ofResizeEventArgs args;
    args.width = width;
    args.height = height;
    ofNotifyEvent(ofEvents().windowResized, args);
}

void ofResetInputState() { input = InputState(); }
