#include "constraints/GravityConstraint.h"

#include "ofClock.h"

GravityConstraint::GravityConstraint(ofVec3f& point_, ofVec3f gravity_) : gravity(gravity_), point(point_) {}

void GravityConstraint::satisfy() {
    float dt = static_cast<float>(ofGetLastFrameTime());
    // Water carries the line: at or below the surface only a quarter of the pull.
    float f = point.z > 0 ? 1.0f : 0.25f;
    point.x = gravity.x * dt * dt * f + point.x;
    point.y = gravity.y * dt * dt * f + point.y;
    point.z = gravity.z * dt * dt * f + point.z;
}
