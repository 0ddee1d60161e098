/*
 * An RGBA colour whose components are clamped into 0..255 when it is constructed.
 */
#pragma once

// An 8-bit RGBA colour.
class ofColor {
public:
    unsigned char r, g, b, a;

    // The default colour is opaque white.
    ofColor() : r(255), g(255), b(255), a(255) {}
    ofColor(int gray, int alpha = 255) : ofColor(gray, gray, gray, alpha) {}
    ofColor(int r_, int g_, int b_, int a_ = 255)
        : r(clamp(r_)), g(clamp(g_)), b(clamp(b_)), a(clamp(a_)) {}
    bool operator==(const ofColor& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
    bool operator!=(const ofColor& c) const { return !(*this == c); }

private:
    // Clamping means 300 is stored as 255 and -5 as 0, where a bare cast would wrap them.
    static unsigned char clamp(int v) { return (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v); }
};
