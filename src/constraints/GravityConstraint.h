#pragma once
#include "constraints/Constraint.h"
#include "ofClock.h"
#include "ofVec3f.h"

// Moves one point by gravity x dt^2, a quarter of that at or below the water surface.
class GravityConstraint final : public Constraint {
public:
    GravityConstraint(ofVec3f& point, ofVec3f gravity);
    // Reads the frame time at every call.
    void satisfy() override { pull(static_cast<float>(ofGetLastFrameTime())); }

    // The step itself, for a caller that has read the frame time once for many points. Inline
    // for the rod's relaxation loop.
    void pull(float dt) {
        // Water carries the line: at or below the surface only a quarter of the pull.
        float f = point.z > 0 ? 1.0f : 0.25f;
        point.x = gravity.x * dt * dt * f + point.x;
        point.y = gravity.y * dt * dt * f + point.y;
        point.z = gravity.z * dt * dt * f + point.z;
    }

    ofVec3f gravity;    // world units per second squared
    ofVec3f& point;
};
