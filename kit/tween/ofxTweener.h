#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Eases float variables towards targets over real time (the kit clock: monotonic, unless a test
// drives it) with the exponential ease-out curve.
class ofxTweener {
public:
    ofxTweener();
    // Starts easing *value from its current value to target over seconds; a tween still running
    // on the same variable is replaced (the new one starts from wherever the old one had got to).
    // Nothing is written until the next update(). A duration of 0 or less ends at that update.
    void addTween(float& value, float target, float seconds);
    // Writes every eased value; a tween whose time is up gets its exact target and is dropped.
    // Until then the value stays strictly short of the target (one float step short where the
    // curve would round onto it), so "value == target" means the time is up. A tween from a
    // value already equal to its target can only write that target.
    void update();
    void removeTween(float& value);
    void removeAllTweens();
    size_t getTweenCount() const;

private:
    struct Tween {
        float* value;
        float from;
        float target;
        int64_t startMicros;
        int64_t durationMicros;
    };
    std::vector<Tween> tweens;
};

extern ofxTweener Tweener;
