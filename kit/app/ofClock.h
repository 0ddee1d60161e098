#pragma once
#include <cstdint>

// The kit's one clock. Frame time, elapsed time and the tweener all read it, so a test that takes
// the clock over can play frames at any chosen frame time.
namespace ofClock {
// Microseconds on a monotonic clock (from an arbitrary start), or the manual time while a test
// drives it.
int64_t nowMicros();
// Tests: freeze the clock and move it only by advance().
void setManual(bool manual);
bool isManual();
void advance(double seconds);
void setManualMicros(int64_t micros);
}

// Seconds between the last two frames, as the runner measured them (0 before the first frame).
double ofGetLastFrameTime();
// Seconds since the runner reset the clock.
float ofGetElapsedTimef();
uint64_t ofGetElapsedTimeMillis();
void ofResetElapsedTimeCounter();
uint64_t ofGetFrameNum();

// The runner's and the tests' way to set the frame time seen by the next update.
void ofSetLastFrameTime(double seconds);
void ofIncrementFrameNum();
