#pragma once
#include <cstdint>

// The kit's one random source. ofRunApp seeds it; tests seed it with a fixed value.
void ofSeedRandom();                       // from the wall clock
void ofSeedRandom(uint32_t seed);
// Uniform in [min, max); never returns max, even where float rounding would land on it.
// Bounds in either order mean the same range; equal bounds give that value; a bound that is
// not finite gives min back.
float ofRandom(float max);                 // uniform in [0, max)
float ofRandom(float min, float max);      // uniform in [min, max)

// Smooth one-dimensional noise in [0, 1], the same value for the same x on every run.
// It is 0.5 at every whole x, and so for NaN, infinities and |x| >= 2^24 as well.
float ofNoise(float x);

float ofClamp(float value, float min, float max);
