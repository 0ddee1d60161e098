/*
 * Declares the application object that the runner drives. The runner calls setup, update and draw.
 * The input dispatch calls the key, mouse and resize handlers before it raises the matching core
 * event.
 */
#pragma once
#include <string>

struct ofDragInfo {};
struct ofMessage { std::string message; };

// The application object the runner drives. Every operation does nothing by default.
class ofBaseApp {
public:
    virtual ~ofBaseApp() {}
    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}
    virtual void windowResized(int w, int h) {}
    virtual void keyPressed(int key) {}
    virtual void keyReleased(int key) {}
    virtual void mouseMoved(int x, int y) {}
    virtual void mouseDragged(int x, int y, int button) {}
    virtual void mousePressed(int x, int y, int button) {}
    virtual void mouseReleased(int x, int y, int button) {}
    // Called on every mouse release, right after the three-argument overload.
    virtual void mouseReleased() {}
    virtual void windowEntry(int state) {}
    virtual void dragEvent(ofDragInfo dragInfo) {}
    virtual void gotMessage(ofMessage msg) {}
    virtual void audioIn(float* input, int bufferSize, int nChannels) {}
    virtual void audioOut(float* output, int bufferSize, int nChannels) {}

    // The input dispatch sets these on every mouse event, before the app's handler runs.
    int mouseX = 0;
    int mouseY = 0;
};
