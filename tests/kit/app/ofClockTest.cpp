#include <gtest/gtest.h>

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

TEST(ofClock, LeavingManualModeGoesBackToTheWallClock) {
    ofClock::setManual(true);
    ofClock::setManualMicros(42);
    EXPECT_EQ(ofClock::nowMicros(), 42);
    ofClock::setManual(false);
    EXPECT_FALSE(ofClock::isManual());
    // Any wall-clock time since 2001 is far past 42 microseconds after 1970.
    EXPECT_GT(ofClock::nowMicros(), 978307200000000LL);
}

}  // namespace
