#pragma once
#include "ofCamera.h"
#include "ofRectangle.h"
#include "ofVec3f.h"

// The fishing level's camera: orthographic, at a fixed oblique angle, only ever moved.
class Isometric : public ofCamera {
public:
    Isometric();
    ~Isometric() override;

    // Moves the camera, keeping its orientation, so that target is shown at the centre of the
    // current viewport at the camera's own depth. up has no effect.
    void lookAt(const ofVec3f& target, const ofVec3f& up = ofVec3f(0, 0, 1));
    // The same with an explicit viewport (no GL context needed).
    void lookAt(const ofVec3f& target, const ofVec3f& up, const ofRectangle& viewport);
};
