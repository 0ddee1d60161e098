/*
 * Counts the non-black pixels of the back buffer and tracks the box around them, so draw tests can
 * check size and placement without exact images.
 */
#pragma once
#include <vector>

#include "support/GlContext.h"

// The lit pixels of the window's back buffer: how many, and the box around them.
struct LitArea {
    int count = 0;
    // The min fields start huge and the max fields at -1, so the first lit pixel sets all four.
    int minX = 1 << 30;
    int maxX = -1;
    int minY = 1 << 30;
    int maxY = -1;
    // An area with nothing lit reports a width and height of 0 instead of a negative span.
    int width() const { return count ? maxX - minX + 1 : 0; }
    int height() const { return count ? maxY - minY + 1 : 0; }
};

// Reads the whole window once, row by row. Any pixel with a non-zero channel counts as lit.
inline LitArea litArea() {
    const int w = GlContext::kWidth;
    const int h = GlContext::kHeight;
    const std::vector<ofColor> pixels = GlContext::readPixels(0, 0, w, h);
    LitArea area;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const ofColor& c = pixels[static_cast<size_t>(y) * w + x];
            if (c.r + c.g + c.b > 0) {
                ++area.count;
                area.minX = x < area.minX ? x : area.minX;
                area.maxX = x > area.maxX ? x : area.maxX;
                area.minY = y < area.minY ? y : area.minY;
                area.maxY = y > area.maxY ? y : area.maxY;
            }
        }
    }
    return area;
}
