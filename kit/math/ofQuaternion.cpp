#include "ofQuaternion.h"

#include <algorithm>
#include <cmath>

namespace {
const float kDegToRad = 3.14159265358979323846f / 180.0f;
const float kRadToDeg = 180.0f / 3.14159265358979323846f;
}

ofQuaternion::ofQuaternion() : v(0, 0, 0, 1) {}

ofQuaternion::ofQuaternion(float x, float y, float z, float w) : v(x, y, z, w) {}

ofQuaternion::ofQuaternion(float angleDegrees, const ofVec3f& axis) : v(0, 0, 0, 1) {
    makeRotate(angleDegrees, axis);
}

void ofQuaternion::makeRotate(float angleDegrees, const ofVec3f& axis) {
    makeRotate(angleDegrees, axis.x, axis.y, axis.z);
}

void ofQuaternion::makeRotate(float angleDegrees, float x, float y, float z) {
    float length = std::sqrt(x * x + y * y + z * z);
    // No axis means no turn; dividing by the length would fill the rotation with NaN.
    if (!(length > 1e-7f) || !std::isfinite(length) || !std::isfinite(angleDegrees)) {
        v = ofVec4f(0, 0, 0, 1);
        return;
    }
    float half = 0.5f * angleDegrees * kDegToRad;
    float s = std::sin(half) / length;
    v = ofVec4f(x * s, y * s, z * s, std::cos(half));
}

ofVec3f ofQuaternion::operator*(const ofVec3f& p) const {
    // p + 2w (q x p) + 2 q x (q x p): the sandwich q p q* without building the conjugate.
    ofVec3f q(v.x, v.y, v.z);
    ofVec3f uv = q.getCrossed(p);
    ofVec3f uuv = q.getCrossed(uv);
    return p + uv * (2.0f * v.w) + uuv * 2.0f;
}

ofQuaternion ofQuaternion::operator*(const ofQuaternion& q) const {
    // "this first, then q" is the Hamilton product q (x) this.
    const ofVec4f& a = q.v;
    const ofVec4f& b = v;
    return ofQuaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                        a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                        a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                        a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

ofQuaternion& ofQuaternion::operator*=(const ofQuaternion& q) {
    *this = *this * q;
    return *this;
}

ofQuaternion ofQuaternion::inverse() const {
    float n = v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w;
    if (!(n > 0) || !std::isfinite(n)) return ofQuaternion();
    return ofQuaternion(-v.x / n, -v.y / n, -v.z / n, v.w / n);
}

void ofQuaternion::getRotate(float& angleDegrees, ofVec3f& axis) const {
    float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    float s = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(n > 0) || !(s > 0) || !std::isfinite(n)) {
        // The identity turns about any axis; report z so callers get a usable unit vector.
        angleDegrees = 0;
        axis = ofVec3f(0, 0, 1);
        return;
    }
    float w = std::clamp(v.w / n, -1.0f, 1.0f);
    angleDegrees = 2.0f * std::acos(w) * kRadToDeg;
    axis = ofVec3f(v.x / s, v.y / s, v.z / s);
}
