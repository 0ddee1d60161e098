#include <gtest/gtest.h>

#include <chrono>

#include "ofClock.h"

namespace {

class ManualClock : public ::testing::Test {
protected:
    void SetUp() override {
        ofClock::setManual(true);
        ofClock::setManualMicros(5000000000);
        ofResetElapsedTimeCounter();
    }
    void TearDown() override { ofClock::setManual(false); }
};

TEST_F(ManualClock, ElapsedTimeCountsFromTheResetAndOnlyWhenAdvanced) {
    EXPECT_EQ(ofGetElapsedTimef(), 0.0f);
    ofClock::advance(1.25);
    EXPECT_EQ(ofClock::nowMicros(), 5001250000);
    EXPECT_FLOAT_EQ(ofGetElapsedTimef(), 1.25f);
    EXPECT_EQ(ofGetElapsedTimeMillis(), 1250u);
    ofResetElapsedTimeCounter();
    EXPECT_EQ(ofGetElapsedTimef(), 0.0f);
}

TEST_F(ManualClock, FrameTimeAndFrameNumberAreWhatTheRunnerSets) {
    EXPECT_EQ(ofGetLastFrameTime(), 0.0);
    EXPECT_EQ(ofGetFrameNum(), 0u);
    // Double precision all the way: a frame time of 1/60 s must come back unrounded.
    ofSetLastFrameTime(1.0 / 60.0);
    ofIncrementFrameNum();
    ofIncrementFrameNum();
    EXPECT_EQ(ofGetLastFrameTime(), 1.0 / 60.0);
    EXPECT_EQ(ofGetFrameNum(), 2u);
    ofResetElapsedTimeCounter();
    EXPECT_EQ(ofGetLastFrameTime(), 0.0);
    EXPECT_EQ(ofGetFrameNum(), 0u);
}

int64_t steadyMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

TEST(ofClock, LeavingManualModeGoesBackToTheMonotonicClock) {
    ofClock::setManual(true);
    ofClock::setManualMicros(42);
    EXPECT_EQ(ofClock::nowMicros(), 42);
    ofClock::setManual(false);
    EXPECT_FALSE(ofClock::isManual());
    // The real clock is the monotonic one, read between two readings of it; a wall-clock time
    // (microseconds since 1970) would be decades past the second.
    const int64_t before = steadyMicros();
    const int64_t now = ofClock::nowMicros();
    const int64_t after = steadyMicros();
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

}  // namespace
