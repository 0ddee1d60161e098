/*
 * Exercises ofFbo against the GL context that GlTest provides, in a 450x550 window (the viewport
 * every test expects outside a buffer). Each test allocates buffers, draws into them between begin
 * and end, then reads results back with GlContext::readTexel (inside a texture) or readWindowPixel
 * (on screen). Warnings are checked as a difference in ofGetLogCount taken around the call, so
 * anything logged earlier does not matter. Together the tests cover defaults and allocation,
 * orientation of the buffer's frame, nesting, draw-buffer selection, sample-count handling,
 * multisample resolve timing and a frame that must not allocate.
 */
#include <GL/glew.h>

#include "support/AllocationCounter.h"
#include "support/GlTest.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace {

class ofFboTest : public GlTest {};

const ofColor kWhite(255, 255, 255, 255);
const ofColor kClear(0, 0, 0, 0);

// Starts at -1 so that a failed query cannot pass for the window's framebuffer 0.
GLint drawFramebuffer() {
    GLint id = -1;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &id);
    return id;
}

}  // namespace

TEST_F(ofFboTest, DefaultSettingsAreRectangleRgbaLinearClampedWithoutDepth) {
    ofFbo::Settings s;
    EXPECT_EQ(s.numColorbuffers, 1);
    EXPECT_EQ(s.numSamples, 0);
    EXPECT_FALSE(s.useDepth);
    EXPECT_FALSE(s.useStencil);
    EXPECT_EQ(s.textureTarget, GL_TEXTURE_RECTANGLE);
    EXPECT_EQ(s.internalformat, GL_RGBA8);
    EXPECT_EQ(s.minFilter, GL_LINEAR);
    EXPECT_EQ(s.maxFilter, GL_LINEAR);
    EXPECT_EQ(s.wrapModeHorizontal, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(s.wrapModeVertical, GL_CLAMP_TO_EDGE);

    ofFbo fbo;
    EXPECT_FALSE(fbo.isAllocated());
    EXPECT_EQ(fbo.getDefaultTextureIndex(), 0);
    // 112x137 makes (111, 136), read below, the far corner of each colour buffer.
    s.width = 112;
    s.height = 137;
    s.numColorbuffers = 3;
    fbo.allocate(s);
    ASSERT_TRUE(fbo.isAllocated());
    EXPECT_EQ(fbo.getNumTextures(), 3);
    // A new buffer starts transparent black, never with what the driver left in its memory.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(i), 111, 136), kClear) << i;
    // Only the last of the three buffers is checked for size and sampling, so the settings are
    // shown to reach beyond buffer 0.
    ofTexture& t = fbo.getTextureReference(2);
    EXPECT_EQ(t.getWidth(), 112);
    EXPECT_EQ(t.getHeight(), 137);
    // GL is queried directly, not through ofTexture; unbinding afterwards leaves no rectangle
    // texture bound.
    glBindTexture(GL_TEXTURE_RECTANGLE, t.getTextureId());
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
}

// Inside a buffer the 2-D frame has its origin bottom-left, y up; drawn into the window at (0, 0)
// with its first row at the top, a mark at (10, 50) shows 10 from the left and 50 from the top.
TEST_F(ofFboTest, MarkInTheBufferShowsFromTheTopOfTheWindow) {
    ofFbo fbo;
    fbo.allocate(450, 550, GL_RGBA8, 0);
    fbo.begin();
    ofClear(0, 0, 0, 0);
    ofRect(10, 50, 1, 1);
    fbo.end();
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(), 10, 50), kWhite);
    // 549 - 50 = 499 is the mirrored row of a 550-high buffer; clear there shows the mark is
    // stored in the row it was drawn at, not flipped.
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(), 10, 549 - 50), kClear);

    fbo.draw(0, 0);
    EXPECT_EQ(GlContext::readWindowPixel(10, 50), kWhite);
    // The four neighbours and the mirrored row stay clear, so the 1x1 rect covers exactly one
    // pixel in the window too.
    for (auto [x, y] : {std::pair{9, 50}, {11, 50}, {10, 49}, {10, 51}, {10, 549 - 50}})
        EXPECT_EQ(GlContext::readWindowPixel(x, y), kClear) << x << "," << y;
}

// A copy into another buffer's 2-D frame keeps the picture's orientation.
TEST_F(ofFboTest, CopyIntoAnotherBufferKeepsOrientation) {
    ofFbo source, target;
    source.allocate(40, 30, GL_RGBA8, 0);
    target.allocate(40, 30, GL_RGBA8, 0);
    source.begin();
    ofClear(0, 0, 0, 0);
    ofRect(3, 20, 1, 1);
    source.end();
    target.begin();
    ofClear(0, 0, 0, 0);
    // Drawn while target is bound, so the copy lands in target's frame; in a 30-high buffer the
    // mirrored row of 20 is 29 - 20 = 9.
    source.draw(0, 0);
    target.end();
    EXPECT_EQ(GlContext::readTexel(target.getTextureReference(), 3, 20), kWhite);
    EXPECT_EQ(GlContext::readTexel(target.getTextureReference(), 3, 29 - 20), kClear);
}

TEST_F(ofFboTest, BeginAndEndNestAndRestoreViewportAndBinding) {
    ofFbo outer, inner;
    outer.allocate(50, 60, GL_RGBA8, 0);
    inner.allocate(20, 30, GL_RGBA8, 0);
    outer.begin();
    ofClear(0, 0, 0, 0);
    // On begin the viewport becomes the buffer's own size; on each end it returns to the enclosing
    // one.
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 50, 60));
    inner.begin();
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 20, 30));
    ofClear(255, 0, 0, 255);
    inner.end();
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 50, 60));
    EXPECT_EQ(drawFramebuffer(), (GLint)outer.getFbo());
    ofRect(49, 59, 1, 1);                    // the outer buffer's own frame is back
    outer.end();
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 450, 550));
    EXPECT_EQ(drawFramebuffer(), 0);
    EXPECT_EQ(GlContext::readTexel(outer.getTextureReference(), 49, 59), kWhite);
    EXPECT_EQ(GlContext::readTexel(outer.getTextureReference(), 0, 0), kClear);
    // Inner was cleared red in full, so its far corner (19, 29) is red while outer's (0, 0) stays
    // as outer cleared it.
    EXPECT_EQ(GlContext::readTexel(inner.getTextureReference(), 19, 29), ofColor(255, 0, 0, 255));
}

// Drawing and clearing go to the active buffer only; drawing the buffer shows the default one.
TEST_F(ofFboTest, ActiveDrawBufferAndDefaultTextureIndexSelectIndependently) {
    ofFbo fbo;
    ofFbo::Settings s;
    s.width = 8;
    s.height = 8;
    s.numColorbuffers = 3;
    fbo.allocate(s);
    fbo.begin();
    fbo.setActiveDrawBuffer(2);
    ofClear(255, 0, 0, 255);
    fbo.setActiveDrawBuffer(1);
    ofClear(0, 255, 0, 255);

    // Index 3 is one past three buffers and -1 is below zero; each warns once and leaves buffer 1
    // active.
    const int warnings = ofGetLogCount(OF_LOG_WARNING);
    fbo.setActiveDrawBuffer(3);
    fbo.setActiveDrawBuffer(-1);
    EXPECT_EQ(ofGetLogCount(OF_LOG_WARNING), warnings + 2);
    EXPECT_EQ(fbo.getActiveDrawBuffer(), 1);
    ofSetColor(0, 0, 255, 255);
    ofRect(0, 0, 4, 8);                      // still into buffer 1
    ofSetColor(255);
    fbo.end();

    // Buffer 0 was never touched after allocation; buffer 1 has blue over x < 4 and its green
    // clear at x = 6; buffer 2 keeps its red clear.
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(0), 1, 1), kClear);
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(1), 1, 1), ofColor(0, 0, 255, 255));
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(1), 6, 1), ofColor(0, 255, 0, 255));
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(2), 1, 1), ofColor(255, 0, 0, 255));

    EXPECT_EQ(fbo.getDefaultTextureIndex(), 0);
    fbo.draw(0, 0);
    // Drawing uses the default index 0, untouched, so the window stays clear; after choosing 2,
    // the index-less getTextureReference returns texture 2 and the red shows.
    EXPECT_EQ(GlContext::readWindowPixel(1, 1), kClear);
    fbo.setDefaultTextureIndex(2);
    EXPECT_EQ(fbo.getDefaultTextureIndex(), 2);
    EXPECT_EQ(fbo.getTextureReference().getTextureId(), fbo.getTextureReference(2).getTextureId());
    fbo.draw(0, 0);
    EXPECT_EQ(GlContext::readWindowPixel(1, 1), ofColor(255, 0, 0, 255));
}

TEST_F(ofFboTest, TextureIndexPastTheEndWarnsAndGivesAnEmptyTexture) {
    ofFbo fbo;
    fbo.allocate(4, 4, GL_RGBA8, 0);
    const int warnings = ofGetLogCount(OF_LOG_WARNING);
    // A one-buffer FBO has only index 0; a reference to an unallocated texture comes back instead
    // of a failure.
    ofTexture& t = fbo.getTextureReference(1);
    EXPECT_EQ(ofGetLogCount(OF_LOG_WARNING), warnings + 1);
    EXPECT_FALSE(t.isAllocated());
    t.draw(0, 0, 10, 10);                    // draws nothing
    EXPECT_EQ(GlContext::readWindowPixel(1, 1), kClear);
}

TEST_F(ofFboTest, DrawWithASizeStretchesTheWholeBuffer) {
    ofFbo fbo;
    fbo.allocate(112, 137, GL_RGBA8, 0);
    fbo.begin();
    ofClear(0, 255, 0, 255);
    fbo.end();
    // 112x137 stretched to 450x550 reaches both window corners.
    fbo.draw(0, 0, 450, 550);
    EXPECT_EQ(GlContext::readWindowPixel(449, 549), ofColor(0, 255, 0, 255));
    EXPECT_EQ(GlContext::readWindowPixel(0, 0), ofColor(0, 255, 0, 255));
    GlContext::reset();
    fbo.draw(0, 0);
    // Without a size the draw covers 112x137 pixels: (111, 136) is its last, (112, 137) just
    // outside.
    EXPECT_EQ(GlContext::readWindowPixel(111, 136), ofColor(0, 255, 0, 255));
    EXPECT_EQ(GlContext::readWindowPixel(112, 137), kClear);
}

// Drawn with all its samples, resolved at the first use after end, and not before.
TEST_F(ofFboTest, MultisampledBufferResolvesAtFirstUseAfterEnd) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Four samples are needed for a partly covered pixel to resolve to a value between full and
    // none.
    if (maxSamples < 4) GTEST_SKIP() << "the GL offers " << maxSamples << " samples";
    ofFbo fbo;
    fbo.allocate(20, 20, GL_RGBA8, 4);
    EXPECT_EQ(fbo.getNumSamples(), 4);
    fbo.begin();
    ofClear(0, 0, 0, 255);
    // From x = 5 the rect ends at 15.5, so pixel column 15 is about half covered and resolves to a
    // red between 40 and 215, while (8, 8) is fully inside and white.
    ofRect(5, 5, 10.5f, 10);                 // the right edge runs through the middle of a pixel
    fbo.end();
    ofTexture& t = fbo.getTextureReference();
    EXPECT_EQ(GlContext::readTexel(t, 8, 8), kWhite);
    const ofColor edge = GlContext::readTexel(t, 15, 8);
    EXPECT_GT(edge.r, 40);
    EXPECT_LT(edge.r, 215);

    // Between begin and end the texture still holds the previous resolve; the red clear only shows
    // once end has run.
    fbo.begin();
    ofClear(255, 0, 0, 255);
    EXPECT_EQ(GlContext::readTexel(t, 8, 8), kWhite);    // still the last resolve
    fbo.end();
    EXPECT_EQ(GlContext::readTexel(t, 8, 8), ofColor(255, 0, 0, 255));
    fbo.draw(0, 0);
    EXPECT_EQ(GlContext::readWindowPixel(8, 8), ofColor(255, 0, 0, 255));
}

TEST_F(ofFboTest, MoreSamplesThanOfferedAreLoweredWithAWarning) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    const int warnings = ofGetLogCount(OF_LOG_WARNING);
    ofFbo fbo;
    // Asking for maxSamples + 4 lowers the count to maxSamples with one warning; the buffer is
    // still allocated and resolves normally.
    fbo.allocate(16, 16, GL_RGBA8, maxSamples + 4);
    EXPECT_EQ(ofGetLogCount(OF_LOG_WARNING), warnings + 1);
    EXPECT_EQ(fbo.getNumSamples(), maxSamples);
    ASSERT_TRUE(fbo.isAllocated());
    fbo.begin();
    ofClear(0, 0, 255, 255);
    fbo.end();
    EXPECT_EQ(GlContext::readTexel(fbo.getTextureReference(), 3, 3), ofColor(0, 0, 255, 255));
}

// With nothing allocated, begin binds nothing and keeps the window viewport, and the sized draw
// leaves the window clear.
TEST_F(ofFboTest, UnallocatedBufferIgnoresBeginEndAndDraw) {
    ofFbo fbo;
    fbo.begin();
    EXPECT_EQ(drawFramebuffer(), 0);
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 450, 550));
    fbo.end();
    fbo.draw(0, 0, 100, 100);
    EXPECT_EQ(GlContext::readWindowPixel(50, 50), kClear);
}

// The composition binds, draws, resolves and copies every frame; none of it may allocate.
TEST_F(ofFboTest, AFrameOfBufferWorkAllocatesNothing) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    ofFbo scene, small;
    // The scene takes four samples, or as many as the GL offers if that is fewer.
    scene.allocate(450, 550, GL_RGBA8, maxSamples < 4 ? maxSamples : 4);
    ofFbo::Settings s;
    s.width = 112;
    s.height = 137;
    s.numColorbuffers = 3;
    small.allocate(s);
    // One frame goes through style push and pop, a multisampled begin, end and resolve, a scaled
    // draw into the small buffer, switches between its colour buffers, an additive blend and a
    // translated draw to the window.
    auto frame = [&] {
        scene.begin();
        ofClear(0, 0, 0, 0);
        ofPushStyle();
        ofSetColor(200, 230, 255, 200);
        ofSetLineWidth(2);
        ofRect(10, 10, 100, 100);
        ofPopStyle();
        scene.end();
        small.begin();
        small.setActiveDrawBuffer(0);
        scene.draw(0, 0, 112, 137);
        small.setActiveDrawBuffer(1);
        small.getTextureReference(0).draw(0, 0);
        ofEnableBlendMode(OF_BLENDMODE_ADD);
        small.getTextureReference(1).draw(0, 0);
        ofDisableBlendMode();
        small.end();
        ofPushMatrix();
        ofTranslate(0.5f, 0, 0);
        scene.draw(0, 0);
        small.draw(0, 0, 450, 550);
        ofPopMatrix();
        ofGetCurrentViewport();
    };
    // The first frame runs before counting, so anything allocated only on first use is left out;
    // the next three must add nothing.
    frame();
    const long before = AllocationCounter::count();
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(AllocationCounter::count(), before);
}
