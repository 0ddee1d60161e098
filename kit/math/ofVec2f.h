/*
 * A two-float vector with componentwise sums and differences, scaling by a scalar, exact equality
 * and Euclidean length; each operator returns a new value except +=, which updates in place.
 */
#pragma once
#include <cmath>

class ofVec2f {
public:
    float x, y;

    ofVec2f() : x(0), y(0) {}
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}

    ofVec2f operator+(const ofVec2f& v) const { return ofVec2f(x + v.x, y + v.y); }
    ofVec2f operator-(const ofVec2f& v) const { return ofVec2f(x - v.x, y - v.y); }
    ofVec2f operator*(float f) const { return ofVec2f(x * f, y * f); }
    ofVec2f operator/(float f) const { return ofVec2f(x / f, y / f); }
    ofVec2f& operator+=(const ofVec2f& v) { x += v.x; y += v.y; return *this; }
    bool operator==(const ofVec2f& v) const { return x == v.x && y == v.y; }
    float length() const { return std::sqrt(x * x + y * y); }
};
