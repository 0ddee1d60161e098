#pragma once
#include <X11/Xlib.h>

// A connection of the kit's own to the window's server, beside freeglut's, that follows the
// physical keyboard while keys are held. freeglut says nothing when the window loses the
// keyboard, a key let go during another program's grab sends the window no release, and a key
// let go under AltGr types another character or none, so its release names no held key.
//
// Each hold belongs to the physical key (X key code) its press came from. The watch hears the
// window's key events itself and translates them as freeglut does; a release that does not type
// what its press typed ends the press's hold under the press's code. When the keyboard comes
// back to the window (a focus change of any mode, the end of a grab included) or a release names
// no held key, it reads the keyboard's state from the server and ends the hold of every key that
// is no longer down. Holds with no physical key known to it (dispatched by hand, as tests do)
// end as the input dispatch has them. A frame with no key held asks the server nothing.
//
// An X error on this connection never ends the process: a window of another program named a
// moment ago may be gone by the next request. Errors of every other connection go on to the
// handler that was installed before.

// Takes over display (closing the one watched before) and watches window on it.
void ofKeyboardWatchStart(Display* display, Window window);
// Between frames: reads what the server has sent, and looks where the keyboard is when a key is
// held and something changed.
void ofKeyboardWatchUpdate();
// The pointer crossed the window's edge: where the keyboard goes may have changed with it.
void ofKeyboardWatchPointerCrossed();
// freeglut's release of a key (the code it dispatches), told through the watch so that one
// physical release is told once, under the code of its press.
void ofKeyboardWatchReleased(int key);
