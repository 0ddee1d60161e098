/*
 * A four-float vector, zero by default, that can extend an ofVec3f with w; index 0 to 3 reaches x,
 * y, z, w, unchecked.
 */
#pragma once
#include "ofVec3f.h"

class ofVec4f {
public:
    float x, y, z, w;

    ofVec4f() : x(0), y(0), z(0), w(0) {}
    ofVec4f(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    ofVec4f(const ofVec3f& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    bool operator==(const ofVec4f& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
};
