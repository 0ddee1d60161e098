/*
 * Builds, combines, inverts and decomposes 4x4 transforms that are stored row by row for
 * row-vector use. Each new* factory default-constructs an identity and passes it to the matching
 * make* method. Every make* except the look-at starts from the identity and overwrites only the
 * entries it needs, so the rest stay identity. Degenerate input, such as a zero quaternion, an
 * empty extent or a singular matrix, leaves the identity instead of dividing by zero.
 * getTranslation, getScale and getRotate read the rows back, so they take apart a matrix built as
 * scale, then rotation, then translation.
 */
#include "ofMatrix4x4.h"

#include <cmath>
#include <cstring>

namespace {
const double kDegToRad = 3.14159265358979323846 / 180.0;

// Takes the row as a reference to a four-float array, so only a whole row of _mat can be passed.
void setRow(float (&row)[4], float a, float b, float c, float d) {
    row[0] = a;
    row[1] = b;
    row[2] = c;
    row[3] = d;
}
}  // namespace

ofMatrix4x4::ofMatrix4x4() { makeIdentityMatrix(); }

// Copies sixteen floats in stored row order; the caller must supply at least sixteen.
ofMatrix4x4::ofMatrix4x4(const float* sixteen) { std::memcpy(_mat, sixteen, sizeof(_mat)); }

ofMatrix4x4 ofMatrix4x4::newIdentityMatrix() { return ofMatrix4x4(); }

// The factories differ only in which make* they call on a fresh identity.
ofMatrix4x4 ofMatrix4x4::newTranslationMatrix(const ofVec3f& t) {
    ofMatrix4x4 m;
    m.makeTranslationMatrix(t);
    return m;
}

ofMatrix4x4 ofMatrix4x4::newScaleMatrix(const ofVec3f& s) {
    ofMatrix4x4 m;
    m.makeScaleMatrix(s);
    return m;
}

ofMatrix4x4 ofMatrix4x4::newRotationMatrix(const ofQuaternion& q) {
    ofMatrix4x4 m;
    m.makeRotationMatrix(q);
    return m;
}

ofMatrix4x4 ofMatrix4x4::newOrthoMatrix(double left, double right, double bottom, double top,
                                        double zNear, double zFar) {
    ofMatrix4x4 m;
    m.makeOrthoMatrix(left, right, bottom, top, zNear, zFar);
    return m;
}

ofMatrix4x4 ofMatrix4x4::newPerspectiveMatrix(double fovyDegrees, double aspect, double zNear,
                                              double zFar) {
    ofMatrix4x4 m;
    m.makePerspectiveMatrix(fovyDegrees, aspect, zNear, zFar);
    return m;
}

ofMatrix4x4 ofMatrix4x4::newLookAtMatrix(const ofVec3f& eye, const ofVec3f& center,
                                         const ofVec3f& up) {
    ofMatrix4x4 m;
    m.makeLookAtViewMatrix(eye, center, up);
    return m;
}

void ofMatrix4x4::makeIdentityMatrix() {
    setRow(_mat[0], 1, 0, 0, 0);
    setRow(_mat[1], 0, 1, 0, 0);
    setRow(_mat[2], 0, 0, 1, 0);
    setRow(_mat[3], 0, 0, 0, 1);
}

// Example, 90 degrees about z: x = y = 0, z = w = sqrt(1/2), n = 1, s = 2, zz = 1, wz = 1. Row 0
// becomes (0, 1, 0), so x maps to y. Row 1 becomes (-1, 0, 0), so y maps to -x. A quaternion
// (0,0,0,2) gives n = 4, s = 0.5 and every product 0, which is the identity again.
void ofMatrix4x4::makeRotationMatrix(const ofQuaternion& q) {
    makeIdentityMatrix();
    float x = q.x(), y = q.y(), z = q.z(), w = q.w();
    float n = x * x + y * y + z * z + w * w;
    // Dividing by the squared length makes the matrix a pure rotation even for a quaternion
    // that has drifted off unit length; a zero quaternion stays the identity.
    if (!(n > 0) || !std::isfinite(n)) return;
    float s = 2.0f / n;
    float xx = x * x * s, yy = y * y * s, zz = z * z * s;
    float xy = x * y * s, xz = x * z * s, yz = y * z * s;
    float wx = w * x * s, wy = w * y * s, wz = w * z * s;
    // Row i is the image of the i-th unit vector, since points multiply from the left.
    setRow(_mat[0], 1 - (yy + zz), xy + wz, xz - wy, 0);
    setRow(_mat[1], xy - wz, 1 - (xx + zz), yz + wx, 0);
    setRow(_mat[2], xz + wy, yz - wx, 1 - (xx + yy), 0);
}

// Goes through the quaternion path, so the zero-length and normalisation handling above also
// covers this form.
void ofMatrix4x4::makeRotationMatrix(float angleDegrees, const ofVec3f& axis) {
    makeRotationMatrix(ofQuaternion(angleDegrees, axis));
}

// Row 3 with w = 1 adds t to every point multiplied from the left. A direction with w = 0 is not
// moved.
void ofMatrix4x4::makeTranslationMatrix(const ofVec3f& t) {
    makeIdentityMatrix();
    setRow(_mat[3], t.x, t.y, t.z, 1);
}

// A zero component flattens that axis, which makes the matrix singular, so its inverse falls back
// to the identity.
void ofMatrix4x4::makeScaleMatrix(const ofVec3f& s) {
    makeIdentityMatrix();
    _mat[0][0] = s.x;
    _mat[1][1] = s.y;
    _mat[2][2] = s.z;
}

// Example, a y-down window of 800 by 600 (left 0, right 800, bottom 600, top 0): m00 = 2/800 and
// m30 = -1, so x 0 and 800 map to -1 and 1. h = -600 gives m11 = -1/300 and m31 = 1, so y 0 maps
// to 1 and y 600 maps to -1.
void ofMatrix4x4::makeOrthoMatrix(double left, double right, double bottom, double top,
                                  double zNear, double zFar) {
    makeIdentityMatrix();
    double w = right - left, h = top - bottom, d = zFar - zNear;
    // An empty extent (a viewport of no size, near equal to far) leaves that axis untouched
    // instead of dividing by zero.
    if (w != 0) {
        _mat[0][0] = float(2.0 / w);
        _mat[3][0] = float(-(right + left) / w);
    }
    if (h != 0) {
        _mat[1][1] = float(2.0 / h);
        _mat[3][1] = float(-(top + bottom) / h);
    }
    if (d != 0) {
        _mat[2][2] = float(-2.0 / d);
        _mat[3][2] = float(-(zFar + zNear) / d);
    }
}

void ofMatrix4x4::makePerspectiveMatrix(double fovyDegrees, double aspect, double zNear,
                                        double zFar) {
    makeIdentityMatrix();
    // t is the tangent of half the vertical field. For a fovy of 90, t = 1 and f = 1, and an
    // aspect of 2 makes m00 = 0.5.
    double t = std::tan(fovyDegrees * 0.5 * kDegToRad);
    double d = zFar - zNear;
    if (t == 0 || aspect == 0 || d == 0 || !std::isfinite(t)) return;
    double f = 1.0 / t;
    _mat[0][0] = float(f / aspect);
    _mat[1][1] = float(f);
    _mat[2][2] = float(-(zFar + zNear) / d);
    // With row vectors, w' = z * -1. The homogeneous divide in preMult then divides by the
    // distance in front of the camera, which looks down -z.
    _mat[2][3] = -1;
    _mat[3][2] = float(-2.0 * zFar * zNear / d);
    _mat[3][3] = 0;
}

void ofMatrix4x4::makeLookAtViewMatrix(const ofVec3f& eye, const ofVec3f& center,
                                       const ofVec3f& up) {
    // u is rebuilt from s and f, so the three axes are perpendicular even when up is not
    // perpendicular to the view direction.
    ofVec3f f = (center - eye).getNormalized();
    ofVec3f s = f.getCrossed(up).getNormalized();
    ofVec3f u = s.getCrossed(f).getNormalized();
    // The columns are the camera's axes, so a world point lands in camera coordinates.
    setRow(_mat[0], s.x, u.x, -f.x, 0);
    setRow(_mat[1], s.y, u.y, -f.y, 0);
    setRow(_mat[2], s.z, u.z, -f.z, 0);
    // The translation row sends eye to the origin: eye times the first three rows gives eye·s,
    // eye·u and -eye·f, which these entries cancel. The sign flips for f because column 2 holds
    // -f.
    setRow(_mat[3], -eye.dot(s), -eye.dot(u), eye.dot(f), 1);
}

// The bool from makeInvertOf is dropped, so a singular input shows up only as an identity result.
ofMatrix4x4 ofMatrix4x4::getInverse() const {
    ofMatrix4x4 m;
    m.makeInvertOf(*this);
    return m;
}

bool ofMatrix4x4::makeInvertOf(const ofMatrix4x4& src) {
    // Cofactor expansion in double: the camera inverts matrices with translations in the
    // hundreds, and float cofactors would cost visible pixels.
    double a[16];
    // All of src is read into a[] before _mat is written, so inverting a matrix in place with
    // makeInvertOf(*this) works.
    for (int i = 0; i < 16; ++i) a[i] = src.getPtr()[i];
    double inv[16];
    // inv holds the adjugate, the transposed cofactors. The determinant below expands along the
    // first row using the cofactors stored in inv[0], inv[4], inv[8] and inv[12].
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] +
             a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] +
             a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] -
              a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] +
              a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];

    double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // A singular matrix has no inverse; the identity keeps every later product finite.
    if (det == 0 || !std::isfinite(det)) {
        makeIdentityMatrix();
        return false;
    }
    // A tiny but non-zero det can push inv[i]/det past float range. The result is built in out and
    // copied only when all sixteen entries are finite.
    float out[16];
    for (int i = 0; i < 16; ++i) {
        out[i] = float(inv[i] / det);
        if (!std::isfinite(out[i])) {
            makeIdentityMatrix();
            return false;
        }
    }
    std::memcpy(_mat, out, sizeof(_mat));
    return true;
}

ofMatrix4x4 ofMatrix4x4::getTransposedOf() const {
    ofMatrix4x4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m._mat[r][c] = _mat[c][r];
    return m;
}

// Standard row-times-column product. With row vectors, p * (A * B) equals (p * A) * B, so A acts
// first.
ofMatrix4x4 ofMatrix4x4::operator*(const ofMatrix4x4& m) const {
    ofMatrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out._mat[r][c] = _mat[r][0] * m._mat[0][c] + _mat[r][1] * m._mat[1][c] +
                             _mat[r][2] * m._mat[2][c] + _mat[r][3] * m._mat[3][c];
    return out;
}

ofVec3f ofMatrix4x4::preMult(const ofVec3f& v) const {
    float x = v.x * _mat[0][0] + v.y * _mat[1][0] + v.z * _mat[2][0] + _mat[3][0];
    float y = v.x * _mat[0][1] + v.y * _mat[1][1] + v.z * _mat[2][1] + _mat[3][1];
    float z = v.x * _mat[0][2] + v.y * _mat[1][2] + v.z * _mat[2][2] + _mat[3][2];
    float w = v.x * _mat[0][3] + v.y * _mat[1][3] + v.z * _mat[2][3] + _mat[3][3];
    // Example: a point 2 units in front of a perspective camera gets w = 2, and x, y and z are
    // halved. A w of 0 returns x, y and z undivided.
    if (w == 0) return ofVec3f(x, y, z);
    return ofVec3f(x / w, y / w, z / w);
}

ofVec4f ofMatrix4x4::preMult(const ofVec4f& v) const {
    ofVec4f out;
    for (int c = 0; c < 4; ++c)
        out[c] = v.x * _mat[0][c] + v.y * _mat[1][c] + v.z * _mat[2][c] + v.w * _mat[3][c];
    return out;
}

ofVec3f ofMatrix4x4::getTranslation() const { return ofVec3f(_mat[3][0], _mat[3][1], _mat[3][2]); }

// row must be 0 to 3. Only the first three columns are read.
ofVec3f ofMatrix4x4::getRowAsVec3f(int row) const {
    return ofVec3f(_mat[row][0], _mat[row][1], _mat[row][2]);
}

// Row lengths equal the scale factors of a scale-then-rotate matrix. A mirrored axis still comes
// back positive.
ofVec3f ofMatrix4x4::getScale() const {
    return ofVec3f(getRowAsVec3f(0).length(), getRowAsVec3f(1).length(),
                   getRowAsVec3f(2).length());
}

ofQuaternion ofMatrix4x4::getRotate() const {
    // Strip the scale from the rows, then read the quaternion off the rotation part.
    ofVec3f r0 = getRowAsVec3f(0).getNormalized();
    ofVec3f r1 = getRowAsVec3f(1).getNormalized();
    ofVec3f r2 = getRowAsVec3f(2).getNormalized();
    // m[i][j] is row i, column j of the row-vector rotation (the transpose of the usual one).
    double m00 = r0.x, m01 = r0.y, m02 = r0.z;
    double m10 = r1.x, m11 = r1.y, m12 = r1.z;
    double m20 = r2.x, m21 = r2.y, m22 = r2.z;
    double trace = m00 + m11 + m22;
    double x, y, z, w;
    // Take the largest of the four candidates as the pivot so that no square root is of a
    // small difference.
    if (trace > 0) {
        // Example, the identity: trace 3, s = 0.5/2 = 0.25, w = 1 and x = y = z = 0.
        double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (m12 - m21) * s;
        y = (m20 - m02) * s;
        z = (m01 - m10) * s;
    } else if (m00 > m11 && m00 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        w = (m12 - m21) / s;
        x = 0.25 * s;
        y = (m10 + m01) / s;
        z = (m20 + m02) / s;
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        w = (m20 - m02) / s;
        x = (m10 + m01) / s;
        y = 0.25 * s;
        z = (m21 + m12) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        w = (m01 - m10) / s;
        x = (m20 + m02) / s;
        y = (m21 + m12) / s;
        z = 0.25 * s;
    }
    // Normalising removes rounding drift. Zero or non-finite components give a default-constructed
    // quaternion.
    double n = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(n > 0) || !std::isfinite(n)) return ofQuaternion();
    return ofQuaternion(float(x / n), float(y / n), float(z / n), float(w / n));
}
