#pragma once
#include <cmath>

#include "constraints/Constraint.h"
#include "ofVec3f.h"

// Drives two points towards a rest length; b takes the share `ratio` of each correction and
// a the rest. The points live elsewhere and must not move in memory.
class DistanceConstraint final : public Constraint {
public:
    DistanceConstraint(ofVec3f& a, ofVec3f& b, float restLength, float ratio);
    // Inline so the rod's relaxation loop, which knows the concrete type, runs it without a call.
    void satisfy() override {
        ofVec3f d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (len == restLength) {
            return;
        }
        // Coincident points give no direction to push along: the correction stays zero.
        ofVec3f c = d * (len - restLength);
        if (len != 0) {
            c = c / len;
        }
        a = a + c * (1 - ratio);
        b = b - c * ratio;
    }

    ofVec3f& a;
    ofVec3f& b;
    float restLength;   // world units; the rod changes it while paying out and reeling
    float ratio;        // 0 .. 1
};
