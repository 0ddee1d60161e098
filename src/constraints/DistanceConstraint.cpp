/*
 * Holds references to both points, so they must outlive the constraint.
 */
#include "constraints/DistanceConstraint.h"

DistanceConstraint::DistanceConstraint(ofVec3f& a_, ofVec3f& b_, float restLength_, float ratio_)
    : a(a_), b(b_), restLength(restLength_), ratio(ratio_) {}
