/*
 * Keeps its own copy of gravity and a reference to the point.
 */
#include "constraints/GravityConstraint.h"

GravityConstraint::GravityConstraint(ofVec3f& point_, ofVec3f gravity_) : gravity(gravity_), point(point_) {}
