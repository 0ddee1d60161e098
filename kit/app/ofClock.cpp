#include "ofClock.h"

#include <chrono>

namespace {
bool manualMode = false;
int64_t manualMicros = 0;

int64_t startMicros = 0;
double lastFrameTime = 0.0;
uint64_t frameNum = 0;

// Monotonic, never the wall clock: a clock set back or stepped forward (by hand, or by NTP after
// a resume) must neither stall the pacing nor hand a frame the size of the step.
int64_t monotonicMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}
}

int64_t ofClock::nowMicros() {
    if (manualMode) return manualMicros;
    return monotonicMicros();
}

void ofClock::setManual(bool manual) {
    if (manual && !manualMode) {
        // Start the manual clock where the real clock stands, so nothing sees time jump backwards.
        manualMicros = monotonicMicros();
    }
    manualMode = manual;
}

bool ofClock::isManual() { return manualMode; }

void ofClock::advance(double seconds) {
    manualMicros += static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
}

void ofClock::setManualMicros(int64_t micros) { manualMicros = micros; }

double ofGetLastFrameTime() { return lastFrameTime; }

float ofGetElapsedTimef() {
    return static_cast<float>(static_cast<double>(ofClock::nowMicros() - startMicros) / 1e6);
}

uint64_t ofGetElapsedTimeMillis() {
    int64_t micros = ofClock::nowMicros() - startMicros;
    return micros > 0 ? static_cast<uint64_t>(micros / 1000) : 0;
}

void ofResetElapsedTimeCounter() {
    startMicros = ofClock::nowMicros();
    lastFrameTime = 0.0;
    frameNum = 0;
}

uint64_t ofGetFrameNum() { return frameNum; }

void ofSetLastFrameTime(double seconds) { lastFrameTime = seconds; }

void ofIncrementFrameNum() { frameNum++; }
