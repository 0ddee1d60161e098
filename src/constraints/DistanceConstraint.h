#pragma once
#include "constraints/Constraint.h"
#include "ofVec3f.h"

// Drives two points towards a rest length; b takes the share `ratio` of each correction and
// a the rest. The points live elsewhere and must not move in memory.
class DistanceConstraint : public Constraint {
public:
    DistanceConstraint(ofVec3f& a, ofVec3f& b, float restLength, float ratio);
    void satisfy() override;

    ofVec3f& a;
    ofVec3f& b;
    float restLength;   // world units; the rod changes it while paying out and reeling
    float ratio;        // 0 .. 1
};
