#include "ofxTweener.h"

#include <cmath>

#include "ofClock.h"

// Constructed before, and destroyed after, every ordinary static object of the game, so a
// static object may add or drop tweens in its constructor or destructor.
ofxTweener Tweener __attribute__((init_priority(1000)));

namespace {
// Enough for every variable the game eases at once, with room to spare; beyond it the list grows.
const size_t kReservedTweens = 64;

// The exponential ease-out: it reaches 1 only at t == d, never before.
double easeOutExpo(double t, double d) {
    if (t >= d) return 1.0;
    return 1.0 - std::pow(2.0, -10.0 * t / d);
}
}

ofxTweener::ofxTweener() { tweens.reserve(kReservedTweens); }

void ofxTweener::addTween(float& value, float target, float seconds) {
    removeTween(value);
    Tween tween;
    tween.value = &value;
    tween.from = value;
    tween.target = target;
    tween.startMicros = ofClock::nowMicros();
    double micros = static_cast<double>(seconds) * 1e6;
    tween.durationMicros = micros > 0 ? static_cast<int64_t>(std::llround(micros)) : 0;
    tweens.push_back(tween);
}

void ofxTweener::update() {
    const int64_t now = ofClock::nowMicros();
    size_t kept = 0;
    for (size_t i = 0; i < tweens.size(); i++) {
        Tween& tween = tweens[i];
        const int64_t elapsed = now - tween.startMicros;
        if (elapsed >= tween.durationMicros) {
            *tween.value = tween.target;
            continue;
        }
        double e = easeOutExpo(static_cast<double>(elapsed < 0 ? 0 : elapsed),
                               static_cast<double>(tween.durationMicros));
        float eased = static_cast<float>(tween.from + (tween.target - tween.from) * e);
        // Near the end the exact curve lies closer to the target than one float step, and
        // rounding would land on the target early. Callers wait for the exact target to know
        // the time is up, so stay one step short of it until then.
        if (eased == tween.target) eased = std::nextafter(tween.target, tween.from);
        *tween.value = eased;
        tweens[kept++] = tween;
    }
    tweens.resize(kept);
}

void ofxTweener::removeTween(float& value) {
    for (size_t i = 0; i < tweens.size(); i++) {
        if (tweens[i].value == &value) {
            tweens.erase(tweens.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void ofxTweener::removeAllTweens() { tweens.clear(); }

size_t ofxTweener::getTweenCount() const { return tweens.size(); }
