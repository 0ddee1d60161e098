#include "Font.h"

// After the shaders (1001), before the frame buffers (1003): see Shader.cpp.
ofTrueTypeFont Font::hyperspace __attribute__((init_priority(1002)));

// 36 points at the default 96 dpi, every one of the 256 codes, and the outlines kept as shapes
// (simplified by 0.3 px): the interludes draw only those shapes, never the glyph images.
void Font::setup() {
    hyperspace.loadFont("hyperspace.ttf", 36, true, true, true, 0.3f, 0);
}
