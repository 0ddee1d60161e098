#include "ofAppRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "ofClock.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofMath.h"
#include "ofSoundPlayer.h"

namespace {
ofAppGlutWindow* window = nullptr;
ofBaseApp* app = nullptr;
int targetFrameRate = 60;
bool verticalSync = true;
bool exitPathDone = false;
int64_t lastIdleStartMicros = 0;

// Owns the app for the rest of the process. It is a function-local static made when the runner
// first takes an app over, which is after every static object of the game has been built, so at
// exit it goes first: the app is deleted while the game's static resources still exist.
struct AppHolder {
    ~AppHolder() {
        delete app;
        app = nullptr;
    }
};

void takeOver(ofBaseApp* newApp) {
    static AppHolder holder;
    (void)holder;
    if (app != nullptr && app != newApp) delete app;
    app = newApp;
}

// The app's exit(), the exit event and the sound engine's shut-down, once, whoever asks first.
void runExitPath() {
    if (exitPathDone) return;
    exitPathDone = true;
    if (app != nullptr) app->exit();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().exit, args);
    ofSoundShutdown();
}

void runUpdate() {
    if (app != nullptr) app->update();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().update, args);
}

void requireWindow(const char* caller) {
    if (window != nullptr) return;
    std::fprintf(stderr, "%s: no window: call ofSetupOpenGL first\n", caller);
    std::exit(EXIT_FAILURE);
}
}

void ofSetupOpenGL(ofAppGlutWindow* newWindow, int w, int h, ofWindowMode mode) {
    window = newWindow;
    window->setupOpenGL(w, h, mode);
    window->setVerticalSync(verticalSync);
}

void ofAppStart(ofBaseApp* newApp) {
    takeOver(newApp);
    exitPathDone = false;
    ofSeedRandom();
    ofResetElapsedTimeCounter();
    if (app != nullptr) app->setup();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().setup, args);
    // The first frame is timed from the end of set-up: loading is not time the game played.
    lastIdleStartMicros = ofClock::nowMicros();
    runUpdate();
}

void ofRunApp(ofBaseApp* newApp) {
    requireWindow("ofRunApp");
    ofAppStart(newApp);
    window->runMainLoop();
    // Only a closed window gets here; the loop does not return otherwise.
    ofExit(0);
}

void ofAppIdle() {
    const int64_t now = ofClock::nowMicros();
    if (targetFrameRate > 0) {
        // Whole milliseconds, as the frame rate asks: 16 ms at 60.
        const int64_t periodMicros = static_cast<int64_t>(1000 / targetFrameRate) * 1000;
        const int64_t waited = now - lastIdleStartMicros;
        if (waited < periodMicros) {
            std::this_thread::sleep_for(std::chrono::microseconds(periodMicros - waited));
        }
    }
    const int64_t start = ofClock::nowMicros();
    ofSetLastFrameTime(static_cast<double>(start - lastIdleStartMicros) / 1e6);
    lastIdleStartMicros = start;
    runUpdate();
    window->postRedisplay();
}

void ofAppStep(double frameTime) {
    requireWindow("ofAppStep");
    ofSetLastFrameTime(frameTime);
    lastIdleStartMicros = ofClock::nowMicros();
    runUpdate();
    ofAppRedraw();
}

void ofAppRedraw() {
    requireWindow("ofAppRedraw");
    window->applyPendingFullscreen();
    // The window's own 2-D frame, fresh each redraw: whatever the last frame left behind (a
    // buffer's view, a blend mode, a tint) must not leak into the next one.
    ofViewport(ofRectangle(0, 0, static_cast<float>(window->getWidth()),
                           static_cast<float>(window->getHeight())));
    ofSetupScreen();
    ofSetColor(255, 255, 255, 255);
    ofDisableBlendMode();
    if (app != nullptr) app->draw();
    ofEventArgs args;
    ofNotifyEvent(ofEvents().draw, args);
    window->swapBuffers();
    ofIncrementFrameNum();
}

void ofAppShutdown() {
    runExitPath();
    delete app;
    app = nullptr;
}

void ofAppRelease() {
    delete app;
    app = nullptr;
}

void ofAppProcessEvents() {
    if (window != nullptr) window->processEvents();
}

ofBaseApp* ofGetAppPtr() { return app; }

void ofSetFrameRate(int fps) { targetFrameRate = fps > 0 ? fps : 0; }

float ofGetTargetFrameRate() { return static_cast<float>(targetFrameRate); }

void ofSetVerticalSync(bool sync) {
    verticalSync = sync;
    if (window != nullptr) window->setVerticalSync(sync);
}

void ofToggleFullscreen() {
    if (window != nullptr) window->toggleFullscreen();
}

int ofGetWidth() { return window != nullptr ? window->getWidth() : 0; }

int ofGetHeight() { return window != nullptr ? window->getHeight() : 0; }

void ofExit(int status) {
    // While the process ends, the window system may report its window closing (freeglut tidies
    // up its windows at exit); that must not start a second ending with another status.
    static bool ending = false;
    if (ending) return;
    ending = true;
    runExitPath();
    // std::exit destroys the static objects in reverse order of construction: the app holder
    // first, then the game's own resources.
    std::exit(status);
}
