#pragma once
#include <cstdint>

// The kit's one random source. ofRunApp seeds it; tests seed it with a fixed value.
void ofSeedRandom();                       // from the wall clock
void ofSeedRandom(uint32_t seed);
float ofRandom(float max);                 // uniform in [0, max)
float ofRandom(float min, float max);      // uniform in [min, max)

// Smooth one-dimensional noise in [0, 1], the same value for the same x on every run.
float ofNoise(float x);

float ofClamp(float value, float min, float max);
