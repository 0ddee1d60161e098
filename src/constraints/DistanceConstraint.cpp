#include "constraints/DistanceConstraint.h"

#include <cmath>

DistanceConstraint::DistanceConstraint(ofVec3f& a_, ofVec3f& b_, float restLength_, float ratio_)
    : a(a_), b(b_), restLength(restLength_), ratio(ratio_) {}

void DistanceConstraint::satisfy() {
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
