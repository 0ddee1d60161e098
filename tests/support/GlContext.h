#pragma once
#include <vector>

#include "ofColor.h"

class ofTexture;

// One GL context for the whole test process: a 450 x 550 freeglut window, double-buffered RGBA
// with alpha and depth, GLEW loaded and the kit's graphics state initialised. Tests that draw
// call GlContext::ensure() first (it fails with a message when there is no display) and
// GlContext::reset() to start from the state the game's frame starts from.
namespace GlContext {

constexpr int kWidth = 450;
constexpr int kHeight = 550;

bool ensure();
// Window bound, no program, the window's 2-D frame at its current size, colour opaque white, blending off, the
// style and view stacks empty, and the window cleared to transparent black.
void reset();

// From the framebuffer bound for reading (the window's back buffer, or a bound frame buffer's
// active colour buffer), GL coordinates: x right, y up from the bottom row.
ofColor readPixel(int x, int y);
std::vector<ofColor> readPixels(int x, int y, int w, int h);
// From the window's back buffer whatever is bound, y counted down from the top row, as the
// player sees it.
ofColor readWindowPixel(int x, int yFromTop);
// A texture's texel (row y counted from its first row), after any pending resolve.
ofColor readTexel(const ofTexture& texture, int x, int y);

}  // namespace GlContext
