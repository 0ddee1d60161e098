#pragma once
#include <list>

#include "ofMain.h"
#include "scenes/Scene.h"

// The application object: owns the loop over the scenes and composes every frame.
class testApp : public ofBaseApp {
public:
    ~testApp() override;

    void setup() override;
    void update() override;
    void draw() override;
    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    // The one listener of Event::onSceneFinished: ends the current scene and begins the next,
    // wrapping after the last. Runs inside the call that raised the event.
    void onSceneFinished(ofEventArgs& args);

    // From setup on, always one of the entries of scenes.
    std::list<Scene*>::iterator currentScene;
    // In play order. The scenes are never deleted: they live until the process ends.
    std::list<Scene*> scenes;
};
