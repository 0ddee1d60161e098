#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

#include "GlContext.h"
#include "ofColor.h"

inline void PrintTo(const ofColor& c, std::ostream* os) {
    *os << "(" << (int)c.r << ", " << (int)c.g << ", " << (int)c.b << ", " << (int)c.a << ")";
}

// Every channel within `tolerance` of the expected colour (8-bit rounding of blends and filters).
inline ::testing::AssertionResult ColorNear(const ofColor& actual, const ofColor& expected,
                                            int tolerance = 1) {
    const int d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b,
                      actual.a - expected.a};
    for (int v : d) {
        if (std::abs(v) > tolerance) {
            ::testing::AssertionResult r = ::testing::AssertionFailure();
            r << "got " << ::testing::PrintToString(actual) << ", expected "
              << ::testing::PrintToString(expected) << " within " << tolerance;
            return r;
        }
    }
    return ::testing::AssertionSuccess();
}

// A test that draws: the process's GL context made current and the kit's drawing state back to
// the start of a frame.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GlContext::ensure()) << "GL tests need a display (xvfb-run)";
        GlContext::reset();
    }
};
