/*
 * Tests GravityConstraint::satisfy. It moves the referenced point by gravity times the square of
 * the last frame time, read from the clock at each call. The table expects the full step while z
 * is above zero and a quarter step at or below zero. The fixture resets the global frame time
 * after each test.
 */
#include "constraints/GravityConstraint.h"

#include <gtest/gtest.h>

#include "ofClock.h"

namespace {

class GravityConstraintTest : public ::testing::Test {
protected:
    // The frame time is global, so it is reset to keep later tests from inheritance of this test's
    // value.
    void TearDown() override { ofSetLastFrameTime(0); }
};

struct GravityCase {
    const char* name;
    ofVec3f point;
    ofVec3f gravity;
    double frameTime;
    ofVec3f expected;
};

void PrintTo(const GravityCase& c, std::ostream* os) { *os << c.name; }

class GravityCases : public GravityConstraintTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityCases, MovesByGravityTimesFrameTimeSquared) {
    const GravityCase& c = GetParam();
    ofSetLastFrameTime(c.frameTime);
    ofVec3f point = c.point;
    GravityConstraint constraint(point, c.gravity);
    constraint.satisfy();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(point[i], c.expected[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    GravityConstraint, GravityCases,
    ::testing::Values(
        GravityCase{"AboveTheSurfaceFull", {0, 0, 0.001f}, {0, 0, -10}, 0.1, {0, 0, 0.001f - 0.1f}},
        GravityCase{"AtTheSurfaceQuarter", {0, 0, 0}, {0, 0, -10}, 0.1, {0, 0, -0.025f}},
        GravityCase{"BelowTheSurfaceQuarter", {1, 2, -3}, {0, 0, -10}, 0.1, {1, 2, -3.025f}},
        GravityCase{"EveryComponent", {1, 2, 3}, {4, -8, -20}, 0.5, {2, 0, -2}},
        GravityCase{"ZeroFrameTimeStays", {1, 2, 3}, {0, 0, -10}, 0, {1, 2, 3}}),
    [](const ::testing::TestParamInfo<GravityCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(GravityConstraintTest, ReadsTheFrameTimeAtEveryCall) {
    ofVec3f point(0, 0, 10);
    GravityConstraint constraint(point, ofVec3f(0, 0, -10));
    EXPECT_EQ(&constraint.point, &point);
    ofSetLastFrameTime(0);
    constraint.satisfy();
    EXPECT_EQ(point.z, 10);
    ofSetLastFrameTime(1);
    constraint.satisfy();
    // From z = 10, above the surface, the full step -10 × 1² lands exactly on 0.
    EXPECT_FLOAT_EQ(point.z, 0);
    // Now at the surface: the next pull is a quarter.
    constraint.satisfy();
    EXPECT_FLOAT_EQ(point.z, -2.5f);
}

}  // namespace
