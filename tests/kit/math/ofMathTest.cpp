#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ofMath.h"

namespace {

struct Range {
    float min, max;
};

TEST(ofMathTest, RandomStaysInsideTheHalfOpenRange) {
    const Range ranges[] = {
        {-720, 720}, {0, 360}, {0, 1}, {-1, 0}, {-5, -4},
        {1e7f, 1e7f + 2},                      // three floats: rounding up would hit the top
        {1, std::nextafter(1.0f, 2.0f)},       // two floats: only the lower one is allowed
        {100, 100.0001f},
    };
    ofSeedRandom(1234);
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << "[" << r.min << ", " << r.max << ")");
        float lowest = r.max, highest = r.min;
        for (int i = 0; i < 20000; ++i) {
            float v = ofRandom(r.min, r.max);
            ASSERT_GE(v, r.min);
            ASSERT_LT(v, r.max);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // The draws must also cover the range, not sit on one value. A range of a few floats
        // must reach the last float below the top.
        float width = r.max - r.min;
        float topUlp = r.max - std::nextafter(r.max, r.min);
        if (width <= 4 * topUlp) {
            EXPECT_EQ(lowest, r.min);
            EXPECT_EQ(highest, std::nextafter(r.max, r.min));
        } else if (width > 1e-3f) {
            EXPECT_LT(lowest - r.min, width * 0.01f);
            EXPECT_LT(r.max - highest, width * 0.01f);
        }
    }
}

TEST(ofMathTest, RandomWithOneBoundStartsAtZero) {
    ofSeedRandom(7);
    for (int i = 0; i < 10000; ++i) {
        float v = ofRandom(360);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 360);
    }
}

TEST(ofMathTest, RandomEdgeBounds) {
    ofSeedRandom(3);
    EXPECT_EQ(ofRandom(5, 5), 5);
    EXPECT_EQ(ofRandom(0), 0);
    for (int i = 0; i < 1000; ++i) {
        float swapped = ofRandom(10, -10);   // bounds in either order mean the same range
        ASSERT_GE(swapped, -10);
        ASSERT_LT(swapped, 10);
    }
    EXPECT_EQ(ofRandom(-INFINITY, 3), -INFINITY);
    EXPECT_TRUE(std::isnan(ofRandom(std::nanf(""), 1)));
    float huge = ofRandom(-3.0e38f, 3.0e38f);
    EXPECT_TRUE(std::isfinite(huge));
}

TEST(ofMathTest, RandomIsUniform) {
    ofSeedRandom(99);
    const int bins = 10, draws = 100000;
    int counts[bins] = {};
    for (int i = 0; i < draws; ++i) counts[int(ofRandom(0, 1) * bins)]++;
    for (int c : counts) EXPECT_NEAR(c, draws / bins, draws / bins / 10);
}

TEST(ofMathTest, SeedMakesTheSequenceReproducible) {
    auto draw = [](uint32_t seed) {
        ofSeedRandom(seed);
        std::vector<float> v;
        for (int i = 0; i < 16; ++i) v.push_back(ofRandom(-720, 720));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST(ofMathTest, NoiseStaysInUnitRangeAndUsesIt) {
    float lowest = 1, highest = 0;
    for (float x = -500; x < 500; x += 0.013f) {
        float n = ofNoise(x);
        ASSERT_GE(n, 0) << x;
        ASSERT_LE(n, 1) << x;
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);
    const float odd[] = {std::nanf(""), INFINITY, -INFINITY, 3e9f, -3e38f};
    for (float x : odd) EXPECT_EQ(ofNoise(x), 0.5f) << x;
}

TEST(ofMathTest, NoiseIsContinuousAndDeterministic) {
    // Gradients are bounded by 1 and the fade's slope by 15/8, so the noise can never change
    // faster than 1 + 15/8 per unit of x.
    const float step = 1e-3f;
    for (float x = -50; x < 50; x += 0.0371f) {
        float a = ofNoise(x);
        ASSERT_LE(std::fabs(ofNoise(x + step) - a), 2.875f * step + 1e-6f) << x;
        ASSERT_EQ(ofNoise(x), a);
    }
    // Across lattice points, too (values just below and just above each whole number).
    for (int i = -20; i < 20; ++i) {
        float below = ofNoise(std::nextafter(float(i), -1e9f));
        float above = ofNoise(std::nextafter(float(i), 1e9f));
        EXPECT_NEAR(below, above, 1e-4f) << i;
        EXPECT_EQ(ofNoise(float(i)), 0.5f);
    }
    EXPECT_NE(ofNoise(0.5f), ofNoise(1.5f));
}

TEST(ofMathTest, ClampLimitsToTheBounds) {
    const struct {
        float value, min, max, expected;
    } cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10}};
    for (const auto& c : cases) EXPECT_EQ(ofClamp(c.value, c.min, c.max), c.expected);
}

}  // namespace
