/*
 * Tests DistanceConstraint::satisfy. It moves two referenced points along the line through them to
 * the rest length in one step and splits the correction by ratio: ratio 1 moves only b, ratio 0
 * only a. Further tests check that points at rest are left untouched bit for bit and that
 * coincident points stay put with no NaN. They also check that the constraint refers to the
 * caller's points and picks up a later change to restLength.
 */
#include "constraints/DistanceConstraint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct DistanceCase {
    const char* name;
    ofVec3f a;
    ofVec3f b;
    float restLength;
    float ratio;
    ofVec3f expectedA;
    ofVec3f expectedB;
};

void PrintTo(const DistanceCase& c, std::ostream* os) { *os << c.name; }

class DistanceCases : public ::testing::TestWithParam<DistanceCase> {};

TEST_P(DistanceCases, OneCorrection) {
    const DistanceCase& c = GetParam();
    ofVec3f a = c.a;
    ofVec3f b = c.b;
    // a and b are locals because the constraint refers to them; satisfy moves these copies, not
    // the table's values.
    DistanceConstraint constraint(a, b, c.restLength, c.ratio);
    constraint.satisfy();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(a[i], c.expectedA[i]) << "a[" << i << "]";
        EXPECT_FLOAT_EQ(b[i], c.expectedB[i]) << "b[" << i << "]";
    }
}

// In AlongTheLineThroughBoth the points are 5 apart and the rest length is 10. The 5-unit
// correction is split evenly, so each point moves 2.5 along (0, 0.6, 0.8): a to (1, -0.5, -1) and
// b to (1, 5.5, 7).
INSTANTIATE_TEST_SUITE_P(
    DistanceConstraint, DistanceCases,
    ::testing::Values(
        DistanceCase{"CoincidentPointsStay", {1, 2, 3}, {1, 2, 3}, 5, 0.5f, {1, 2, 3}, {1, 2, 3}},
        DistanceCase{"CoincidentAtZeroRest", {1, 2, 3}, {1, 2, 3}, 0, 0.5f, {1, 2, 3}, {1, 2, 3}},
        DistanceCase{"AtRestStays", {0, 0, 0}, {3, 4, 0}, 5, 0.5f, {0, 0, 0}, {3, 4, 0}},
        DistanceCase{"RatioOneMovesOnlyB", {0, 0, 0}, {10, 0, 0}, 4, 1.0f, {0, 0, 0}, {4, 0, 0}},
        DistanceCase{"RatioZeroMovesOnlyA", {0, 0, 0}, {10, 0, 0}, 4, 0.0f, {6, 0, 0}, {10, 0, 0}},
        DistanceCase{"HalfRatioSplitsEvenly", {0, 0, 0}, {10, 0, 0}, 4, 0.5f, {3, 0, 0}, {7, 0, 0}},
        DistanceCase{"CompressedPushesApart", {0, 0, 0}, {2, 0, 0}, 4, 0.5f, {-1, 0, 0}, {3, 0, 0}},
        DistanceCase{"AlongTheLineThroughBoth", {1, 1, 1}, {1, 4, 5}, 10, 0.5f, {1, -0.5f, -1}, {1, 5.5f, 7}},
        DistanceCase{"ZeroRestJoins", {0, 0, 0}, {0, 0, -8}, 0, 0.5f, {0, 0, -4}, {0, 0, -4}}),
    [](const ::testing::TestParamInfo<DistanceCase>& testInfo) { return std::string(testInfo.param.name); });

// At rest nothing is written at all: adding a zero correction would turn -0 into +0.
TEST(DistanceConstraint, AtRestWritesNothing) {
    ofVec3f a(-0.0f, 0, 0);
    ofVec3f b(3, 4, -0.0f);
    DistanceConstraint constraint(a, b, 5, 0.5f);
    constraint.satisfy();
    EXPECT_TRUE(std::signbit(a.x));
    EXPECT_TRUE(std::signbit(b.z));
}

TEST(DistanceConstraint, CoincidentPointsGiveNoNaN) {
    ofVec3f a(0, 0, 0);
    ofVec3f b(0, 0, 0);
    DistanceConstraint constraint(a, b, 5, 0.5f);
    // Repeated calls, so a NaN produced by any one of them would carry into the checked values.
    for (int i = 0; i < 16; ++i) {
        constraint.satisfy();
    }
    EXPECT_EQ(a, ofVec3f(0, 0, 0));
    EXPECT_EQ(b, ofVec3f(0, 0, 0));
}

TEST(DistanceConstraint, RefersToThePointsAndFollowsRestLengthChanges) {
    ofVec3f a(0, 0, 0);
    ofVec3f b(0, 10, 0);
    DistanceConstraint constraint(a, b, 0, 1.0f);
    EXPECT_EQ(&constraint.a, &a);
    EXPECT_EQ(&constraint.b, &b);
    // Ratio 1 moves only b, so b.y goes from 10 to the new rest length 6 while a stays fixed.
    constraint.restLength = 6;
    constraint.satisfy();
    EXPECT_FLOAT_EQ(b.y, 6);
    EXPECT_FLOAT_EQ(constraint.a.distance(constraint.b), 6);
}

}  // namespace
