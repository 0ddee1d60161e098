#include "utils/getAngleBetween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

struct AngleCase {
    const char* name;
    ofVec3f a;
    ofVec3f b;
    ofVec3f n;
    float degrees;
};

void PrintTo(const AngleCase& c, std::ostream* os) { *os << c.name; }

class AngleCases : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AngleCases, SignedDegrees) {
    const AngleCase& c = GetParam();
    EXPECT_FLOAT_EQ(getAngleBetween(c.a, c.b, c.n), c.degrees);
}

const ofVec3f up(0, 0, 1);

INSTANTIATE_TEST_SUITE_P(
    getAngleBetween, AngleCases,
    ::testing::Values(
        AngleCase{"QuarterTurnLeft", {1, 0, 0}, {0, 1, 0}, up, 90},
        AngleCase{"QuarterTurnRight", {1, 0, 0}, {0, -1, 0}, up, -90},
        AngleCase{"SameDirectionOtherLength", {1, 0, 0}, {2, 0, 0}, up, 0},
        AngleCase{"OppositeIsPositive", {1, 0, 0}, {-1, 0, 0}, up, 180},
        AngleCase{"ZeroTarget", {1, 0, 0}, {0, 0, 0}, up, 90},
        AngleCase{"ZeroSource", {0, 0, 0}, {1, 0, 0}, up, 90},
        AngleCase{"AlongTheNormal", {1, 0, 0}, {0, 0, 1}, up, 90},
        AngleCase{"FlippedNormal", {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -90},
        AngleCase{"HalfQuarterLeft", {0, 1, 0}, {-1, 1, 0}, up, 45},
        AngleCase{"HalfQuarterRight", {0, 1, 0}, {1, 1, 0}, up, -45},
        AngleCase{"LengthsDoNotMatter", {0, 5, 0}, {-0.001f, 0.001f, 0}, up, 45},
        // The size is the full 3-D angle; the normal gives only the sign.
        AngleCase{"OutOfPlaneKeepsFullSize", {1, 0, 0}, {0, 1, 1}, up, 90},
        AngleCase{"OutOfPlaneBelowKeepsFullSize", {1, 0, 0}, {0, -1, 1}, up, -90},
        AngleCase{"TiltedNormalOnlySigns", {1, 0, 0}, {1, 1, 0}, {0, 1, 1}, 45},
        // The sign comes from the vectors as passed: their cross product underflows to 0 here.
        AngleCase{"TinyVectorsStayPositive", {1e-30f, 0, 0}, {0, -1e-30f, 0}, up, 90},
        // Here only the length of a underflows: a counts as zero for the size, yet a x b still
        // points down and gives the sign.
        AngleCase{"SignFromTheVectorsAsPassed", {1e-23f, 0, 0}, {0, -1, 0}, up, -90}),
    [](const ::testing::TestParamInfo<AngleCase>& testInfo) { return std::string(testInfo.param.name); });

// The radians become degrees in double precision and are rounded to float once: a float product
// would land a step off these whole angles (60.000004, 120.00001).
TEST(getAngleBetween, WholeDegreesAreRoundedOnce) {
    const float root3 = 1.7320508f;   // (1, root3) has a length of exactly 2 in float
    struct Case {
        ofVec3f b;
        float degrees;
    };
    const Case cases[] = {
        {{1, root3, 0}, 60}, {{-1, root3, 0}, 120}, {{1, -root3, 0}, -60}, {{-1, -root3, 0}, -120}};
    for (const Case& c : cases) {
        EXPECT_EQ(getAngleBetween(ofVec3f(1, 0, 0), c.b, up), c.degrees) << c.b.x << " " << c.b.y;
    }
}

// Normalising rounds, so a direction and a longer copy of it can give a dot product just above 1;
// without the clamp the arc cosine would be NaN.
TEST(getAngleBetween, ParallelDirectionsNeverGiveNaN) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-100, 100);
    int aboveOne = 0;
    for (int i = 0; i < 20000; ++i) {
        ofVec3f a(coordinate(random), coordinate(random), coordinate(random));
        ofVec3f b = a * 3.0f;
        if (a.getNormalized().dot(b.getNormalized()) > 1.0f) {
            ++aboveOne;
        }
        float angle = getAngleBetween(a, b, up);
        ASSERT_FALSE(std::isnan(angle)) << a.x << " " << a.y << " " << a.z;
        ASSERT_LT(std::fabs(angle), 0.05f);
    }
    EXPECT_GT(aboveOne, 0);   // the sample does reach the case the clamp is for

    int belowMinusOne = 0;
    for (int i = 0; i < 20000; ++i) {
        ofVec3f a(coordinate(random), coordinate(random), coordinate(random));
        ofVec3f b = a * -3.0f;
        if (a.getNormalized().dot(b.getNormalized()) < -1.0f) {
            ++belowMinusOne;
        }
        float angle = getAngleBetween(a, b, up);
        ASSERT_FALSE(std::isnan(angle));
        ASSERT_GT(std::fabs(angle), 179.95f);
    }
    EXPECT_GT(belowMinusOne, 0);
}

}  // namespace
