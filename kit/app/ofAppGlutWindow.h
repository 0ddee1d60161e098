#pragma once

enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1 };

// The window on freeglut. Lives for the whole process.
class ofAppGlutWindow {
public:
    ofAppGlutWindow();
    // Opens a double-buffered RGBA window with alpha and depth and an empty title, makes its GL
    // context current and loads the GL entry points (GLEW). Without a display it prints a clear
    // message on stderr and ends the process with a non-zero status.
    void setupOpenGL(int w, int h, ofWindowMode mode);
    void toggleFullscreen();          // takes effect at the start of the next redraw
    void applyPendingFullscreen();    // the redraw's first step
    int getWidth() const;
    int getHeight() const;
    bool isFullscreen() const;

private:
    int windowId;
    int windowedX, windowedY, windowedW, windowedH;
    bool fullscreen;
    bool fullscreenPending;
};
