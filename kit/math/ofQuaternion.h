#pragma once
#include "ofVec3f.h"
#include "ofVec4f.h"

// A rotation as a unit quaternion (x, y, z, w). Angles are in degrees.
class ofQuaternion {
public:
    ofQuaternion();                                   // the identity
    ofQuaternion(float x, float y, float z, float w);
    ofQuaternion(float angleDegrees, const ofVec3f& axis);

    // A rotation by angle degrees about axis; the axis is normalised here.
    // A zero-length axis gives the identity, never NaN.
    void makeRotate(float angleDegrees, const ofVec3f& axis);
    void makeRotate(float angleDegrees, float x, float y, float z);

    // Applies this rotation to a vector.
    ofVec3f operator*(const ofVec3f& v) const;
    // Composition in the row-vector convention: (a * b) applies a first, then b.
    ofQuaternion operator*(const ofQuaternion& q) const;
    ofQuaternion& operator*=(const ofQuaternion& q);
    ofQuaternion inverse() const;
    void getRotate(float& angleDegrees, ofVec3f& axis) const;

    float x() const { return v.x; }
    float y() const { return v.y; }
    float z() const { return v.z; }
    float w() const { return v.w; }
    ofVec4f asVec4() const { return v; }

    ofVec4f v;
};
