#pragma once
#include "ofAppGlutWindow.h"
#include "ofBaseApp.h"

void ofSetupOpenGL(ofAppGlutWindow* window, int w, int h, ofWindowMode mode);
// Takes the app over (and deletes it at exit), seeds the random source, resets the clock, calls
// setup() and one update(), then runs the window system's loop. Never returns.
void ofRunApp(ofBaseApp* app);

// The same loop one step at a time, for tests. Stepping and redrawing need a window set up;
// starting alone does not, unless the app's setup() draws (so input tests run without one).
void ofAppStart(ofBaseApp* app);             // takes over, seeds, resets clock, setup(), update()
void ofAppStep(double frameTime);            // one idle step with this frame time, then a redraw
void ofAppRedraw();                          // fullscreen switch, window 2-D frame, draw(), swap
void ofAppShutdown();                        // the exit path (app exit(), exit event, sound off,
                                             // app deleted), without ending the process
void ofAppRelease();                         // tests: delete the app without the exit path (the
                                             // sound engine stays up for later tests)
void ofAppProcessEvents();                   // tests: handle the window system's pending events
ofBaseApp* ofGetAppPtr();

// The loop's idle step (the window calls it): sleep as the frame rate asks, measure the frame
// time, update(), ask for a redraw.
void ofAppIdle();

void ofSetFrameRate(int fps);                // idle steps start at least 1000/fps ms apart
float ofGetTargetFrameRate();
void ofSetVerticalSync(bool sync);
void ofToggleFullscreen();
int ofGetWidth();
int ofGetHeight();
void ofExit(int status = 0);                 // the exit path, then the process ends
