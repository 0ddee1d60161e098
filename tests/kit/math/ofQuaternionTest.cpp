/*
 * Checks that ofQuaternion turns vectors the way its angle-in-degrees and axis say: it is built by
 * makeRotate or the constructor, applied to an ofVec3f with operator*, composed with * and *=,
 * inverted, and read back with getRotate. Each test builds its own quaternions, and every
 * comparison goes through expectVecNear with the shared tolerance kEps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ofQuaternion.h"

namespace {

const float kEps = 1e-5f;

// Compares each component on its own, so eps bounds every coordinate, not the distance between the
// vectors.
void expectVecNear(const ofVec3f& actual, const ofVec3f& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct TurnCase {
    float degrees;
    ofVec3f axis;
    ofVec3f input;
    ofVec3f expected;
};

TEST(ofQuaternionTest, TurnsVectorsByTheRightHandRuleWithTheAxisNormalised) {
    // sqrt(0.5) is both the cosine and the sine of 45 degrees, so turning (0, 2, 0) by 45 degrees
    // about z gives (-2h, 2h, 0).
    const float h = std::sqrt(0.5f);
    const TurnCase cases[] = {
        {90, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {-90, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}},
        {90, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {90, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
        {180, {0, 1, 0}, {1, 0, 0}, {-1, 0, 0}},
        {45, {0, 0, 7}, {0, 2, 0}, {-2 * h, 2 * h, 0}},       // long axis: same as unit
        {120, {1, 1, 1}, {1, 0, 0}, {0, 1, 0}},               // the diagonal cycles the axes
        {360, {3, -2, 5}, {1, 2, 3}, {1, 2, 3}},
        {0, {1, 0, 0}, {4, 5, 6}, {4, 5, 6}},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " about (" << c.axis.x << ", " << c.axis.y
                                        << ", " << c.axis.z << ")");
        ofQuaternion q;
        q.makeRotate(c.degrees, c.axis);
        expectVecNear(q * c.input, c.expected);
        ofQuaternion sameByComponents;
        // The component overload must give the same turn, normalised axis included.
        sameByComponents.makeRotate(c.degrees, c.axis.x, c.axis.y, c.axis.z);
        expectVecNear(sameByComponents * c.input, c.expected);
    }
}

TEST(ofQuaternionTest, ADegenerateAxisGivesTheIdentity) {
    const float nan = std::nanf("");
    // A zero, a vanishingly short, a NaN and an infinite axis must each fall back to the identity,
    // not to NaN components.
    const ofVec3f axes[] = {{0, 0, 0}, {1e-9f, 0, 0}, {nan, 0, 1}, {INFINITY, 0, 0}};
    for (const ofVec3f& axis : axes) {
        ofQuaternion q(30, axis);
        EXPECT_EQ(q.asVec4(), ofVec4f(0, 0, 0, 1));
        expectVecNear(q * ofVec3f(1, 2, 3), ofVec3f(1, 2, 3));
    }
}

TEST(ofQuaternionTest, ProductAppliesTheLeftRotationFirst) {
    ofQuaternion aboutX(90, ofVec3f(1, 0, 0));
    ofQuaternion aboutZ(90, ofVec3f(0, 0, 1));
    ofVec3f v(0, 1, 0);
    // x first lifts +y onto +z, which the turn about z leaves alone; z first swings it onto -x.
    expectVecNear((aboutX * aboutZ) * v, ofVec3f(0, 0, 1));
    expectVecNear((aboutZ * aboutX) * v, ofVec3f(-1, 0, 0));
    ofQuaternion accumulated = aboutX;
    accumulated *= aboutZ;
    // *= must agree with the product: aboutX is applied first, then aboutZ.
    expectVecNear(accumulated * v, aboutZ * (aboutX * v));
}

TEST(ofQuaternionTest, InverseUndoesTheTurn) {
    ofQuaternion q(37, ofVec3f(1, -2, 0.5f));
    ofVec3f v(3, -1, 2);
    expectVecNear(q.inverse() * (q * v), v);
    expectVecNear((q * q.inverse()) * v, v);
    // The zero quaternion has no inverse, so inverse() is expected to return the identity.
    EXPECT_EQ(ofQuaternion(0, 0, 0, 0).inverse().asVec4(), ofVec4f(0, 0, 0, 1));
}

TEST(ofQuaternionTest, GetRotateReadsBackAngleAndUnitAxis) {
    // The axis (0, 3, 4) has length 5, so the unit axis read back is (0, 0.6, 0.8).
    ofQuaternion q(70, ofVec3f(0, 3, 4));
    float angle = 0;
    ofVec3f axis;
    q.getRotate(angle, axis);
    EXPECT_NEAR(angle, 70, 1e-3f);
    expectVecNear(axis, ofVec3f(0, 0.6f, 0.8f));

    // The identity has no axis of its own, so only a zero angle and a unit-length axis are
    // required.
    ofQuaternion().getRotate(angle, axis);
    EXPECT_EQ(angle, 0);
    EXPECT_NEAR(axis.length(), 1, kEps);
}

}  // namespace
