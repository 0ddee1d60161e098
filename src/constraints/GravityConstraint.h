#pragma once
#include "constraints/Constraint.h"
#include "ofVec3f.h"

// Moves one point by gravity x dt^2, a quarter of that at or below the water surface.
class GravityConstraint : public Constraint {
public:
    GravityConstraint(ofVec3f& point, ofVec3f gravity);
    void satisfy() override;

    ofVec3f gravity;    // world units per second squared
    ofVec3f& point;
};
