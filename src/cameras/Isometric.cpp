#include "cameras/Isometric.h"

#include "ofGraphics.h"

Isometric::Isometric() {
    enableOrtho();
    // The level is drawn from 1000 units in front of the camera's depth to 1000 behind it.
    setNearClip(-1000);
    setFarClip(1000);
    rotate(-60, 1, 0, 0);
    rotate(-45, 0, 0, 1);
}

Isometric::~Isometric() {}

void Isometric::lookAt(const ofVec3f& target, const ofVec3f& up) {
    lookAt(target, up, ofGetCurrentViewport());
}

void Isometric::lookAt(const ofVec3f& target, const ofVec3f& /*up*/, const ofRectangle& viewport) {
    // Only moved, never turned: shift by the gap between the target and the world point now
    // shown at the centre at the camera's own depth.
    int width = static_cast<int>(viewport.width);
    int height = static_cast<int>(viewport.height);
    ofVec3f centre(static_cast<float>(width * 0.5), static_cast<float>(height * 0.5), 0);
    ofVec3f shown = screenToWorld(centre, viewport);
    setPosition((getPosition() + target) - shown);
}
