#include "ofMath.h"

#include <cmath>
#include <random>

#include "ofClock.h"

namespace {
// One engine for the whole kit so a single ofSeedRandom makes every draw reproducible.
std::mt19937& engine() {
    static std::mt19937 e;
    return e;
}

// Gradient at lattice point i in [-1, 1]: an integer hash, so the noise needs no table and
// reads the same on every run and every machine.
float gradientAt(int64_t i) {
    uint32_t h = uint32_t(i) * 0x9E3779B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    return float(h >> 8) / 16777215.0f * 2.0f - 1.0f;
}

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
}  // namespace

void ofSeedRandom() { ofSeedRandom(uint32_t(ofClock::nowMicros())); }

void ofSeedRandom(uint32_t seed) { engine().seed(seed); }

float ofRandom(float max) { return ofRandom(0.0f, max); }

float ofRandom(float min, float max) {
    float low = min < max ? min : max;
    float high = min < max ? max : min;
    // Without finite bounds there is no range to draw from; hand the lower bound back.
    if (!std::isfinite(low) || !std::isfinite(high)) return min;
    if (low == high) return low;
    double u = double(engine()()) / 4294967296.0;   // [0, 1)
    float r = float(double(low) + u * (double(high) - double(low)));
    // Rounding to float can land on the upper bound; the range is half-open, so step back.
    if (r >= high) r = std::nextafter(high, low);
    if (r < low) r = low;
    return r;
}

float ofNoise(float x) {
    if (!std::isfinite(x)) return 0.5f;
    // Beyond 2^24 every float is a whole number, where gradient noise is zero.
    if (std::fabs(x) >= 16777216.0f) return 0.5f;
    float cell = std::floor(x);
    int64_t i = int64_t(cell);
    float t = x - cell;
    float a = gradientAt(i) * t;
    float b = gradientAt(i + 1) * (t - 1.0f);
    float n = a + (b - a) * fade(t);
    // With gradients in [-1, 1], |n| peaks at exactly 1/2 halfway between two lattice points,
    // so the shift alone fills [0, 1]; the clamp only guards against rounding.
    float out = 0.5f + n;
    return out < 0 ? 0 : (out > 1 ? 1 : out);
}

float ofClamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
