#pragma once

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1 };

// The window on freeglut. Lives for the whole process.
class ofAppGlutWindow {
public:
    ofAppGlutWindow();
    // Opens a double-buffered RGBA window with alpha and depth and an empty title, makes its GL
    // context current and loads the GL entry points (GLEW). Without a display it prints a clear
    // message on stderr and ends the process with a non-zero status.
    // Input callbacks go through the ofNotify* dispatch from here on; until runMainLoop() the
    // window draws nothing by itself (a test steps the runner and draws when it chooses).
    // The wheel's notches reach no mouse event. A held key repeats as presses alone. A hold
    // follows the physical key its press came from (ofKeyboardWatch.h): it ends when that key
    // is let go, whatever its release types and whoever had the keyboard grabbed then, and
    // when the window loses the keyboard (the focus moves away, or the pointer leaves while the
    // focus follows it); looked at between frames and in processEvents().
    void setupOpenGL(int w, int h, ofWindowMode mode);
    void toggleFullscreen();          // takes effect at the start of the next redraw
    void applyPendingFullscreen();    // the redraw's first step
    int getX() const;
    int getY() const;
    int getWidth() const;
    int getHeight() const;
    bool isFullscreen() const;

    // The runner's side: the frame loop (returns when the window is closed), one round of the
    // window system's pending events (tests), the buffer swap and the swap interval.
    void runMainLoop();
    void processEvents();
    void swapBuffers();
    void postRedisplay();
    void setVerticalSync(bool sync);

    static ofAppGlutWindow* getCurrent();

private:
    static void onReshape(int w, int h);
    static void onDisplay();
    void reshape(int w, int h);
    void takeRequestedSize();
    void requestSize(int w, int h);

    int windowId;
    // The size as the window system last reported it, so that a frame asks no round trip. A size
    // the kit asks for itself counts from the round of events that sends it (without a window
    // manager the server grants it there; the report comes a round or two later).
    int width, height;
    int requestedW, requestedH;
    bool sizeRequested;
    int windowedX, windowedY, windowedW, windowedH;
    bool fullscreen;
    bool fullscreenPending;
};
