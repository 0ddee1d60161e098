/*
 * Tests ofxTweener against an ofClock that only the test moves. Each test adds tweens on plain
 * float variables, sets or advances the clock, calls update, and checks the written values against
 * an exponential ease-out, the exact target and the running tween count. SetUp pins the clock
 * before the fixture's tweener is used, and TearDown returns it to real time.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "support/AllocationCounter.h"
#include "ofClock.h"
#include "ofxTweener.h"

namespace {

class TweenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ofClock::setManual(true);
        // Every test measures elapsed time from this fixed start, so a tween added in a test body
        // starts here.
        ofClock::setManualMicros(1000000000);
    }
    void TearDown() override { ofClock::setManual(false); }
    ofxTweener tweener;
};

// Worked number: t = 1, d = 2 gives 1 - 2^-5 = 0.96875, the value expected halfway through.
double easeOutExpo(double t, double d) { return 1.0 - std::pow(2.0, -10.0 * t / d); }

TEST_F(TweenerTest, EasesOutAndStaysShortOfTheTargetUntilTheTimeIsUp) {
    float fade = 0;
    tweener.addTween(fade, 1, 2);
    float last = -1;
    for (double t : {0.0, 0.1, 0.5, 1.0, 1.5, 1.9, 1.999, 1.999999}) {
        // Rounding rather than truncating keeps, for example, 0.1 s at exactly 100000 micros even
        // when the product lands just below it.
        ofClock::setManualMicros(1000000000 + static_cast<int64_t>(std::llround(t * 1e6)));
        tweener.update();
        EXPECT_NEAR(fade, easeOutExpo(t, 2), 1e-6) << "t = " << t;
        EXPECT_LT(fade, 1.0f) << "t = " << t;
        EXPECT_GE(fade, last) << "t = " << t;
        last = fade;
    }
    EXPECT_EQ(tweener.getTweenCount(), 1u);
    // At exactly the duration, the target is written and the tween is dropped in the same update.
    ofClock::setManualMicros(1000000000 + 2000000);
    tweener.update();
    EXPECT_EQ(fade, 1.0f);
    EXPECT_EQ(tweener.getTweenCount(), 0u);
    // Dropped: nothing writes the variable any more.
    fade = 0.25f;
    // A later update must leave the variable alone once its tween has ended.
    ofClock::advance(1);
    tweener.update();
    EXPECT_EQ(fade, 0.25f);
}

TEST_F(TweenerTest, AnUpdateWellAfterTheEndWritesTheExactTarget) {
    float fade = 1;
    tweener.addTween(fade, 0, 2);
    ofClock::advance(0.5);
    tweener.update();
    EXPECT_GT(fade, 0.0f);
    ofClock::advance(10);
    tweener.update();
    EXPECT_EQ(fade, 0.0f);
    EXPECT_EQ(tweener.getTweenCount(), 0u);
}

// Where the whole distance is a float step or two, plain rounding would land on the target
// halfway through; the value must still say "not yet".
struct NearCase {
    float from;
    float target;
};

// Each case is one or a few float steps apart, for example 1e8 to 1e8 + 8, so any early rounding
// would show as the target.
class TweenerRounding : public TweenerTest, public ::testing::WithParamInterface<NearCase> {};

TEST_P(TweenerRounding, NeverReachesTheTargetEarly) {
    float value = GetParam().from;
    tweener.addTween(value, GetParam().target, 2);
    // These updates run from 0 to 1950 ms, all before the 2 s duration; the update after the loop
    // runs at exactly 2 s.
    for (int ms = 0; ms < 2000; ms += 50) {
        tweener.update();
        EXPECT_NE(value, GetParam().target) << ms << " ms";
        ofClock::advance(0.05);
    }
    tweener.update();
    EXPECT_EQ(value, GetParam().target);
}

INSTANTIATE_TEST_SUITE_P(ofxTweener, TweenerRounding,
                         ::testing::Values(NearCase{std::nextafter(1.0f, 0.0f), 1.0f},
                                           NearCase{FLT_TRUE_MIN, 0.0f},
                                           NearCase{1e8f, 1e8f + 8.0f},
                                           NearCase{0.0f, 1.0f}, NearCase{1.0f, 0.0f}));

TEST_F(TweenerTest, ANewTweenReplacesTheRunningOneFromTheCurrentValue) {
    float fade = 0;
    tweener.addTween(fade, 1, 2);
    ofClock::advance(1);
    tweener.update();
    const float halfway = fade;
    ASSERT_NEAR(halfway, easeOutExpo(1, 2), 1e-6);

    // The replacement starts from the current value at the current time; it does not start from
    // the old tween's origin.
    tweener.addTween(fade, 0, 1);
    EXPECT_EQ(tweener.getTweenCount(), 1u);
    tweener.update();
    EXPECT_EQ(fade, halfway);
    ofClock::advance(0.5);
    tweener.update();
    // easeOutExpo(0.5, 1) is 1 - 2^-5, so the value is halfway * 0.03125, about 0.0303.
    EXPECT_NEAR(fade, halfway * (1 - easeOutExpo(0.5, 1)), 1e-6);
    // The old tween would have ended here with 1; only the new one's target is ever written.
    ofClock::advance(0.5);
    tweener.update();
    EXPECT_EQ(fade, 0.0f);
    ofClock::advance(2);
    tweener.update();
    EXPECT_EQ(fade, 0.0f);
}

TEST_F(TweenerTest, AZeroOrNegativeDurationEndsAtTheNextUpdate) {
    float a = 5, b = 5;
    tweener.addTween(a, 3, 0);
    tweener.addTween(b, -3, -1);
    EXPECT_EQ(a, 5.0f) << "nothing is written before update";
    tweener.update();
    EXPECT_EQ(a, 3.0f);
    EXPECT_EQ(b, -3.0f);
    EXPECT_EQ(tweener.getTweenCount(), 0u);
}

TEST_F(TweenerTest, TweensOnDifferentVariablesRunSideBySide) {
    float a = 0, b = 10;
    tweener.addTween(a, 1, 1);
    tweener.addTween(b, 0, 3);
    ofClock::advance(1);
    tweener.update();
    EXPECT_EQ(a, 1.0f);
    EXPECT_GT(b, 0.0f);
    EXPECT_EQ(tweener.getTweenCount(), 1u);
    // Removing the tween stops b wherever the last update left it.
    tweener.removeTween(b);
    const float stopped = b;
    ofClock::advance(5);
    tweener.update();
    EXPECT_EQ(b, stopped);
}

TEST_F(TweenerTest, SteadyPlayDoesNotAllocate) {
    float values[16] = {};
    // This first add and remove takes any one-time allocation before the count is read.
    tweener.addTween(values[0], 1, 1);  // any first-use allocation of the test itself
    tweener.removeAllTweens();
    const long before = AllocationCounter::count();
    for (int round = 0; round < 3; round++) {
        // Each round of 40 frames at 1/60 s spans about 0.67 s, so all 0.5 s tweens end before
        // they are added again.
        for (float& v : values) tweener.addTween(v, 1, 0.5f);
        for (int frame = 0; frame < 40; frame++) {
            ofClock::advance(1.0 / 60.0);
            tweener.update();
        }
    }
    EXPECT_EQ(AllocationCounter::count(), before);
    EXPECT_EQ(values[15], 1.0f);
}

}  // namespace
