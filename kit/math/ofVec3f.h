/*
 * A three-float vector for positions and directions. Arithmetic operators build new values, while
 * compound operators change this one and return it. normalize() and cross() store what
 * getNormalized() and getCrossed() return.
 */
#pragma once
#include <cmath>

// A 3-D vector of floats. All arithmetic is single precision, as the game's physics relies on it.
class ofVec3f {
public:
    float x, y, z;

    ofVec3f() : x(0), y(0), z(0) {}
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    void set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
    float* getPtr() { return &x; }
    const float* getPtr() const { return &x; }
    // Index 0, 1 or 2 reaches x, y or z through the address of x, since the three floats lie next
    // to each other; the index is not range-checked.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    ofVec3f operator+(const ofVec3f& v) const { return ofVec3f(x + v.x, y + v.y, z + v.z); }
    ofVec3f operator-(const ofVec3f& v) const { return ofVec3f(x - v.x, y - v.y, z - v.z); }
    // This is a componentwise product, not a dot or cross product: (1, 2, 3) * (4, 5, 6) gives (4,
    // 10, 18).
    ofVec3f operator*(const ofVec3f& v) const { return ofVec3f(x * v.x, y * v.y, z * v.z); }
    ofVec3f operator*(float f) const { return ofVec3f(x * f, y * f, z * f); }
    ofVec3f operator/(float f) const { return ofVec3f(x / f, y / f, z / f); }
    ofVec3f operator-() const { return ofVec3f(-x, -y, -z); }
    ofVec3f& operator+=(const ofVec3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    ofVec3f& operator-=(const ofVec3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    ofVec3f& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    ofVec3f& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }
    // The comparison is exact, so two values that differ only by rounding are unequal.
    bool operator==(const ofVec3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const ofVec3f& v) const { return !(*this == v); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    float lengthSquared() const { return x * x + y * y + z * z; }
    float distance(const ofVec3f& v) const { return (v - *this).length(); }
    float dot(const ofVec3f& v) const { return x * v.x + y * v.y + z * v.z; }
    ofVec3f getCrossed(const ofVec3f& v) const {
        // Right-handed: the x axis (1, 0, 0) crossed with the y axis (0, 1, 0) gives (0, 0, 1).
        return ofVec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
    }
    ofVec3f& cross(const ofVec3f& v) { *this = getCrossed(v); return *this; }
    // A vector whose length is not above zero becomes the zero vector rather than NaN.
    ofVec3f getNormalized() const {
        float l = length();
        return l > 0 ? ofVec3f(x / l, y / l, z / l) : ofVec3f();
    }
    ofVec3f& normalize() { *this = getNormalized(); return *this; }
};

// Lets the scalar stand on the left, so 2 * v gives the same result as v * 2.
inline ofVec3f operator*(float f, const ofVec3f& v) { return v * f; }
