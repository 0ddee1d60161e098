/*
 * Checks the conventions of ofMatrix4x4: a row vector is multiplied on the left, translation sits
 * in row three (stored elements 12 to 14), and in a product the left factor acts first. Rotations
 * are compared against quaternions and against an independent double-precision rotation. Inverses,
 * singular inverses, ortho and look-at layouts, and the divide by w are also tested. The helpers
 * compare vectors and all 16 stored floats within an absolute tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ofMatrix4x4.h"

namespace {

void expectVecNear(const ofVec3f& actual, const ofVec3f& expected, float eps = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

void expectMatrixNear(const ofMatrix4x4& actual, const ofMatrix4x4& expected, float eps = 1e-5f) {
    // Goes through getPtr() in storage order and streams the index of any element that fails.
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.getPtr()[i], expected.getPtr()[i], eps) << i;
}

// Used where a result only has to be finite, not equal to given values.
bool allFinite(const ofMatrix4x4& m) {
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.getPtr()[i])) return false;
    return true;
}

// Rodrigues' formula in double, independent of the quaternion code.
ofVec3f turned(const ofVec3f& v, double degrees, ofVec3f axis) {
    // The axis is normalised here, so non-unit axes such as (1, 2, 3) or (1, 1, 0) can be passed.
    double l = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
    double kx = axis.x / l, ky = axis.y / l, kz = axis.z / l;
    // v cos a + (k x v) sin a + k (k . v)(1 - cos a), with k the unit axis.
    double a = degrees * M_PI / 180.0, c = std::cos(a), s = std::sin(a);
    double dot = kx * v.x + ky * v.y + kz * v.z;
    double cx = ky * v.z - kz * v.y, cy = kz * v.x - kx * v.z, cz = kx * v.y - ky * v.x;
    return ofVec3f(float(v.x * c + cx * s + kx * dot * (1 - c)),
                   float(v.y * c + cy * s + ky * dot * (1 - c)),
                   float(v.z * c + cz * s + kz * dot * (1 - c)));
}

TEST(ofMatrix4x4Test, TranslationSitsInRowThreeWhereGlReadsIt) {
    ofMatrix4x4 t = ofMatrix4x4::newTranslationMatrix(ofVec3f(5, 6, 7));
    EXPECT_EQ(t(3, 0), 5);
    EXPECT_EQ(t(3, 1), 6);
    EXPECT_EQ(t(3, 2), 7);
    // GL's column-major layout keeps the translation in elements 12 to 14.
    EXPECT_EQ(t.getPtr()[12], 5);
    EXPECT_EQ(t.getPtr()[13], 6);
    EXPECT_EQ(t.getPtr()[14], 7);
    // As a row vector, (1, 2, 3) plus the translation (5, 6, 7) gives (6, 8, 10).
    expectVecNear(ofVec3f(1, 2, 3) * t, ofVec3f(6, 8, 10));
    EXPECT_EQ(t.getTranslation(), ofVec3f(5, 6, 7));
}

TEST(ofMatrix4x4Test, ProductAppliesTheLeftMatrixFirst) {
    ofMatrix4x4 scale = ofMatrix4x4::newScaleMatrix(ofVec3f(2, 2, 2));
    ofMatrix4x4 shift = ofMatrix4x4::newTranslationMatrix(ofVec3f(1, 0, 0));
    // Scale first: 1 * 2 + 1 = 3. Shift first: (1 + 1) * 2 = 4.
    expectVecNear(ofVec3f(1, 0, 0) * (scale * shift), ofVec3f(3, 0, 0));
    expectVecNear(ofVec3f(1, 0, 0) * (shift * scale), ofVec3f(4, 0, 0));
}

TEST(ofMatrix4x4Test, RotationMatrixAgreesWithTheQuaternion) {
    const struct {
        float degrees;
        ofVec3f axis;
    } turns[] = {{90, {0, 0, 1}}, {-60, {1, 0, 0}}, {33, {1, 2, 3}}, {179, {-1, 0.5f, 0}}, {0, {0, 1, 0}}};
    const ofVec3f points[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {3, -4, 12}};
    for (const auto& a : turns) {
        ofQuaternion qa(a.degrees, a.axis);
        ofMatrix4x4 ma;
        ma.makeRotationMatrix(qa);
        ofMatrix4x4 byAngle;
        byAngle.makeRotationMatrix(a.degrees, a.axis);
        // The angle-and-axis overload must build the same matrix as the quaternion overload.
        expectMatrixNear(byAngle, ma);
        for (const ofVec3f& p : points) {
            expectVecNear(p * ma, qa * p, 1e-4f);
            expectVecNear(p * ma, turned(p, a.degrees, a.axis), 1e-4f);
        }
        for (const auto& b : turns) {
            ofQuaternion qb(b.degrees, b.axis);
            // The matrix of qa * qb must equal ma times the matrix of qb, in that order.
            expectMatrixNear(ofMatrix4x4::newRotationMatrix(qa * qb),
                             ma * ofMatrix4x4::newRotationMatrix(qb));
        }
        // Reading the rotation back, also through a scale, gives the same turn.
        ofMatrix4x4 scaled = ofMatrix4x4::newScaleMatrix(ofVec3f(2, 0.5f, 3)) * ma;
        // The scale (2, 0.5, 3) is on the left and differs per axis, so getRotate must separate it
        // from the rotation.
        ofQuaternion back = scaled.getRotate();
        for (const ofVec3f& p : points) expectVecNear(back * p, qa * p, 1e-4f);
        expectVecNear(scaled.getScale(), ofVec3f(2, 0.5f, 3));
    }
}

// The rod aiming turns the rod blank as a row vector times the rotation matrix of each drag axis.
TEST(ofMatrix4x4Test, RodDragTurnsTheBlankAboutTheDiagonals) {
    const struct {
        float angleX, angleY;
    } drags[] = {{4, 0}, {0, 4}, {4, 4}, {-12, 2.8f}, {0, 0}};
    const ofVec3f blank(0, 40, 0);
    for (const auto& d : drags) {
        SCOPED_TRACE(testing::Message() << d.angleX << ", " << d.angleY);
        ofQuaternion q1, q2;
        // The axes are not unit length. turned() gets (1, 1, 0), the same direction, so the match
        // requires makeRotate to depend only on the axis direction.
        q1.makeRotate(d.angleX, ofVec3f(0.5f, 0.5f, 0));
        q2.makeRotate(d.angleY, ofVec3f(-0.5f, 0.5f, 0));
        ofMatrix4x4 m1, m2;
        m1.makeRotationMatrix(q1);
        m2.makeRotationMatrix(q2);
        ofVec3f v = blank * m1;
        v = v * m2;
        ofVec3f expected = turned(turned(blank, d.angleX, {1, 1, 0}), d.angleY, {-1, 1, 0});
        expectVecNear(v, expected, 1e-4f);
        EXPECT_NEAR(v.length(), 40, 1e-4f);
    }
    // A horizontal drag of 10 pixels (4 degrees) lifts the tip and swings it towards +x.
    ofVec3f v = blank * ofMatrix4x4::newRotationMatrix(ofQuaternion(4, ofVec3f(0.5f, 0.5f, 0)));
    double c = std::cos(4 * M_PI / 180), s = std::sin(4 * M_PI / 180);
    // With k = (1, 1, 0)/sqrt 2 and v = (0, 40, 0): k . v = 40/sqrt 2 and k x v = (0, 0, 40/sqrt
    // 2), giving (20(1 - c), 40c + 20(1 - c), 20 sqrt 2 s). At 4 degrees that is about (0.049,
    // 39.95, 1.973).
    expectVecNear(v, ofVec3f(float(20 * (1 - c)), float(20 * (1 + c)), float(20 * std::sqrt(2.0) * s)), 1e-4f);
}

TEST(ofMatrix4x4Test, InverseUndoesScaleRotationAndTranslation) {
    // By the left-first rule, a point is scaled, then turned twice, then moved.
    ofMatrix4x4 m = ofMatrix4x4::newScaleMatrix(ofVec3f(2, 3, 0.5f)) *
                    ofMatrix4x4::newRotationMatrix(ofQuaternion(-60, ofVec3f(1, 0, 0))) *
                    ofMatrix4x4::newRotationMatrix(ofQuaternion(-45, ofVec3f(0, 0, 1))) *
                    ofMatrix4x4::newTranslationMatrix(ofVec3f(300, -200, 12));
    ofMatrix4x4 inv;
    // Both orders of the product must give the identity.
    EXPECT_TRUE(inv.makeInvertOf(m));
    // Float products with a translation in the hundreds carry errors near 1e-5.
    expectMatrixNear(m * inv, ofMatrix4x4(), 1e-4f);
    expectMatrixNear(inv * m, ofMatrix4x4(), 1e-4f);
    expectMatrixNear(m.getInverse(), inv);
    const ofVec3f p(7, -8, 9);
    expectVecNear((p * m) * inv, p, 1e-4f);

    // The 60-degree perspective with aspect 450/550 is undone through its depth terms. Hence the
    // looser 1e-3.
    ofMatrix4x4 persp = ofMatrix4x4::newPerspectiveMatrix(60, 450.0 / 550.0, 10, 1000);
    expectVecNear((p * persp) * persp.getInverse(), p, 1e-3f);
}

TEST(ofMatrix4x4Test, InverseOfASingularMatrixIsTheIdentity) {
    float zeros[16] = {};
    float nans[16];
    for (float& f : nans) f = std::nanf("");
    // Two equal rows: no zero on the diagonal, but still of rank three.
    float twinRows[16] = {1, 2, 3, 0, 1, 2, 3, 0, 0, 0, 1, 0, 4, 5, 6, 1};
    const ofMatrix4x4 singular[] = {
        ofMatrix4x4::newScaleMatrix(ofVec3f(0, 1, 1)),
        ofMatrix4x4(zeros),
        ofMatrix4x4(nans),
        ofMatrix4x4(twinRows),
    };
    for (const ofMatrix4x4& m : singular) {
        // inv starts as a translation, so a failed inversion must overwrite it with the identity
        // rather than leave it as it was.
        ofMatrix4x4 inv = ofMatrix4x4::newTranslationMatrix(ofVec3f(1, 2, 3));
        EXPECT_FALSE(inv.makeInvertOf(m));
        EXPECT_TRUE(allFinite(inv));
        expectMatrixNear(inv, ofMatrix4x4());
        expectMatrixNear(m.getInverse(), ofMatrix4x4());
    }
}

TEST(ofMatrix4x4Test, OrthoMatchesGlOrthoLayout) {
    const double l = 0, r = 450, b = 0, t = 550, n = -1000, f = 1000;
    ofMatrix4x4 m = ofMatrix4x4::newOrthoMatrix(l, r, b, t, n, f);
    // Stored column by column: diagonal 2/450, 2/550 and -2/2000 = -0.001, with the offsets -1, -1
    // and 0 in elements 12 to 14.
    const float expected[16] = {float(2 / (r - l)), 0, 0, 0, 0, float(2 / (t - b)), 0, 0,
                                0, 0, float(-2 / (f - n)), 0,
                                float(-(r + l) / (r - l)), float(-(t + b) / (t - b)),
                                float(-(f + n) / (f - n)), 1};
    expectMatrixNear(m, ofMatrix4x4(expected), 1e-7f);
    // Corners of the box land on the corners of the unit cube; GL's eye looks down -z.
    expectVecNear(ofVec3f(0, 0, 0) * m, ofVec3f(-1, -1, 0));
    expectVecNear(ofVec3f(450, 550, -1000) * m, ofVec3f(1, 1, 1));
    expectVecNear(ofVec3f(225, 0, 1000) * m, ofVec3f(0, -1, -1));

    // Every extent is zero, which would divide by zero; only finiteness is required.
    ofMatrix4x4 empty = ofMatrix4x4::newOrthoMatrix(0, 0, 0, 0, 5, 5);
    EXPECT_TRUE(allFinite(empty));
}

TEST(ofMatrix4x4Test, PreMultDividesByTheHomogeneousW) {
    // Element 15 is 2, so w becomes 2 and (2, 4, 6) comes back halved.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2};
    expectVecNear(ofVec3f(2, 4, 6) * ofMatrix4x4(m), ofVec3f(1, 2, 3));
    ofVec4f four = ofVec4f(2, 4, 6, 1) * ofMatrix4x4(m);
    // The four-component product is not divided by w.
    EXPECT_EQ(four, ofVec4f(2, 4, 6, 2));
    // w is 0 here, and the point comes back unchanged rather than divided by zero.
    float flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    expectVecNear(ofVec3f(2, 4, 6) * ofMatrix4x4(flat), ofVec3f(2, 4, 6));
}

TEST(ofMatrix4x4Test, LookAtViewPutsTheEyeAtTheOriginLookingDownMinusZ) {
    ofMatrix4x4 view = ofMatrix4x4::newLookAtMatrix(ofVec3f(0, 0, 10), ofVec3f(0, 0, 0), ofVec3f(0, 1, 0));
    // The eye is at (0, 0, 10) facing the origin: the origin lies 10 ahead at z = -10, and a point
    // level with the eye has z = 0.
    expectVecNear(ofVec3f(0, 0, 0) * view, ofVec3f(0, 0, -10));
    expectVecNear(ofVec3f(1, 2, 10) * view, ofVec3f(1, 2, 0));
    // The eye is at (5, 0, 0) facing -x with up +z. Right is forward x up = (0, 1, 0), so world y
    // maps to view x, and the origin-plane point lies 5 ahead.
    ofMatrix4x4 side = ofMatrix4x4::newLookAtMatrix(ofVec3f(5, 0, 0), ofVec3f(0, 0, 0), ofVec3f(0, 0, 1));
    expectVecNear(ofVec3f(0, 1, 0) * side, ofVec3f(1, 0, -5));
}

}  // namespace
