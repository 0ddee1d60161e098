#include "FBO.h"

#include <GL/gl.h>

#include "Shader.h"
#include "ofGraphics.h"

// After the font (1002), before the sounds (1004): see Shader.cpp.
ofFbo FBO::blur __attribute__((init_priority(1003)));
ofFbo FBO::scene __attribute__((init_priority(1003)));

// The glow keeps its own colour buffer (2) beside the two work buffers of the blur passes.
static const int glowBuffer = 2;

void FBO::setup() {
    // A quarter of the scene buffer each way, rounded down: the blur runs on a sixteenth of the
    // pixels and the final stretched draw's linear filtering brings it back to full size.
    ofFbo::Settings blurSettings;
    blurSettings.width = 112;
    blurSettings.height = 137;
    blurSettings.numColorbuffers = 3;
    blur.allocate(blurSettings);

    // The glow starts transparent black and is never cleared again.
    blur.begin();
    blur.setDefaultTextureIndex(glowBuffer);
    blur.setActiveDrawBuffer(glowBuffer);
    ofClear(0, 0, 0, 0);
    blur.end();

    ofFbo::Settings sceneSettings;
    sceneSettings.width = 450;
    sceneSettings.height = 550;
    sceneSettings.minFilter = GL_LINEAR;
    sceneSettings.maxFilter = GL_LINEAR;
    sceneSettings.numSamples = 4;
    scene.allocate(sceneSettings);
}

// Runs the blur passes along one axis, ping-ponging between work buffers 0 and 1. Each copy
// overwrites the whole target, since blending is off.
static int runBlurPasses(ofShader& shader, int passes, int src) {
    shader.begin();
    for (int i = 0; i < passes; i++) {
        FBO::blur.setActiveDrawBuffer(1 - src);
        FBO::blur.getTextureReference(src).draw(0, 0);
        src = 1 - src;
    }
    shader.end();
    return src;
}

void FBO::generateBlur(int passes) {
    blur.begin();
    blur.setActiveDrawBuffer(0);
    ofClear(0, 0, 0, 0);

    // Downsample with no program in use: one linearly filtered sample of the scene per pixel.
    scene.draw(0, 0, blur.getWidth(), blur.getHeight());

    // As many vertical passes as horizontal ones, so the newest blur always ends in buffer 0.
    int src = runBlurPasses(Shader::blurHorizontal, passes, 0);
    src = runBlurPasses(Shader::blurVertical, passes, src);

    // Fade the glow: black at alpha 128 keeps 127/255 of what was there, so a glow that gets
    // nothing new is gone (below 1/255) after eight frames.
    blur.setActiveDrawBuffer(blur.getDefaultTextureIndex());
    ofEnableAlphaBlending();
    ofPushStyle();
    ofSetColor(0, 0, 0, 128);
    ofFill();
    ofRect(0, 0, blur.getWidth(), blur.getHeight());
    ofPopStyle();
    ofDisableAlphaBlending();

    // The newest blur enters the glow at full strength.
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    blur.getTextureReference(src).draw(0, 0);
    ofDisableBlendMode();

    blur.end();
}
