#pragma once
#include "ofEvent.h"
#include "ofEventArgs.h"

// The toolkit's core events.
class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofResizeEventArgs> windowResized;
};

ofCoreEvents& ofEvents();

// Key codes: a typed character arrives as its character code; special keys as the window
// system's code plus 256 (arrows: left 356, up 357, right 358, down 359).
enum {
    OF_KEY_ESC = 27,
    OF_KEY_MODIFIER = 0x0100,
    OF_KEY_LEFT = 100 + OF_KEY_MODIFIER,
    OF_KEY_UP = 101 + OF_KEY_MODIFIER,
    OF_KEY_RIGHT = 102 + OF_KEY_MODIFIER,
    OF_KEY_DOWN = 103 + OF_KEY_MODIFIER,
};

// Held-key and pointer state, kept by the input dispatch below.
bool ofGetKeyPressed(int key = -1);   // -1: any key
// The code under which the key that types this code is held (a letter in any of its forms, as
// below), or -1 when it is not held.
int ofGetKeyHeldAs(int key);
int ofGetMouseX();
int ofGetMouseY();
int ofGetPreviousMouseX();
int ofGetPreviousMouseY();
bool ofGetMousePressed(int button = -1);

// Input dispatch: the window's callbacks, and the tests, send input through these. Each one
// updates the held state (every mouse event first moves the current position to the previous
// one, and the app's mouseX/mouseY follow), calls the application object's own method (the
// runner's, ofGetAppPtr(); none set: only the event), then notifies the matching core event.
// The escape key, after both, ends the process through the runner's ofExit(0).
// Key codes outside 0..1023 and buttons outside 0..15 are dispatched but never held.
// Keys: a press of a key already held is not dispatched (one press until the release). A
// letter is one key in all its codes (w, W and control-w's 23): its release ends the hold of
// whichever was pressed and is dispatched under the code of the press.
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
// The window lost the keyboard: every held key is released, each with its release dispatched.
void ofNotifyKeyboardLost();
void ofNotifyMousePressed(int x, int y, int button);
void ofNotifyMouseReleased(int x, int y, int button);
void ofNotifyMouseDragged(int x, int y, int button);
void ofNotifyMouseMoved(int x, int y);
// A change of the window's size or place: the next mouse event's position is where the pointer
// is, not a motion (its previous position is set to its own).
void ofNotifyWindowResized(int width, int height);
void ofNotifyWindowMoved();
// Tests: forget every held key and button and the pointer positions.
void ofResetInputState();
