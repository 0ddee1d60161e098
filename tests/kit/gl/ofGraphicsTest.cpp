/*
 * Checks the global drawing state of ofGraphics in the 450x550 GlTest window. Blend modes are
 * tested by clearing an 8x8 buffer to a destination colour with blending off, drawing a full-cover
 * rect in the source colour, and reading the centre back within a tolerance. Other tests cover
 * style push and pop in both the kit's record and GL itself, clearing, the window frame's
 * orientation, the screen perspective's projection, view push and pop, and the order in which a
 * multiplied matrix applies.
 */
#include <GL/glew.h>

#include <cmath>
#include <functional>

#include "support/GlTest.h"
#include "ofFbo.h"
#include "ofGraphics.h"
#include "ofLog.h"

namespace {

class ofGraphicsTest : public GlTest {};

// setBlending runs after the destination is cleared; expected is compared within 2 per channel to
// absorb rounding of alpha 128/255.
struct BlendCase {
    const char* name;
    std::function<void()> setBlending;
    ofColor destination;
    ofColor source;
    ofColor expected;
};

// Additive: dst + src * srcAlpha; alpha: src * srcAlpha + dst * (1 - srcAlpha); both on all four
// channels, so an opaque additive draw leaves full alpha behind.
const BlendCase kBlendCases[] = {
    {"additive opaque on transparent", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); },
     ofColor(0, 0, 0, 0), ofColor(200, 100, 50, 255), ofColor(200, 100, 50, 255)},
    {"additive half alpha", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); },
     ofColor(100, 100, 100, 100), ofColor(200, 100, 50, 128), ofColor(200, 150, 125, 164)},
    {"additive clamps", [] { ofEnableBlendMode(OF_BLENDMODE_ADD); },
     ofColor(200, 200, 200, 200), ofColor(200, 10, 0, 255), ofColor(255, 210, 200, 255)},
    {"alpha opaque", [] { ofEnableAlphaBlending(); },
     ofColor(0, 0, 0, 0), ofColor(200, 100, 50, 255), ofColor(200, 100, 50, 255)},
    {"alpha mixes", [] { ofEnableAlphaBlending(); },
     ofColor(100, 100, 100, 100), ofColor(200, 100, 50, 128), ofColor(150, 100, 75, 114)},
    {"only the second of two modes counts",
     [] {
         // The second mode replaces the first, so the result matches "alpha mixes".
         ofEnableBlendMode(OF_BLENDMODE_ADD);
         ofEnableAlphaBlending();
     },
     ofColor(100, 100, 100, 100), ofColor(200, 100, 50, 128), ofColor(150, 100, 75, 114)},
    {"alpha then off replaces",
     [] {
         // Disabling returns to plain replacement: the source is written as it is, alpha 128
         // included.
         ofEnableAlphaBlending();
         ofDisableAlphaBlending();
     },
     ofColor(100, 100, 100, 100), ofColor(200, 100, 50, 128), ofColor(200, 100, 50, 128)},
    {"additive then blend mode off replaces",
     [] {
         // Disabling the blend mode after additive replaces the same way as disabling alpha
         // blending.
         ofEnableBlendMode(OF_BLENDMODE_ADD);
         ofDisableBlendMode();
     },
     ofColor(100, 100, 100, 100), ofColor(200, 100, 50, 128), ofColor(200, 100, 50, 128)},
};

}  // namespace

TEST_F(ofGraphicsTest, BlendModesUseTheSameFactorsForAllFourChannels) {
    ofFbo fbo;
    fbo.allocate(8, 8, GL_RGBA8, 0);
    for (const BlendCase& c : kBlendCases) {
        SCOPED_TRACE(c.name);
        fbo.begin();
        // Blending is off before the clear so the destination is written exactly.
        ofDisableBlendMode();
        ofClear(c.destination);
        c.setBlending();
        ofSetColor(c.source);
        ofFill();
        ofRect(0, 0, 8, 8);
        // For "additive half alpha", srcAlpha = 128/255 ≈ 0.502, so red = 100 + 200 * 0.502 ≈ 200
        // and alpha = 100 + 128 * 0.502 ≈ 164; "alpha mixes" gives red = 200 * 0.502 + 100 * 0.498
        // ≈ 150.
        EXPECT_TRUE(ColorNear(GlContext::readPixel(4, 4), c.expected, 2));
        // Blending and colour are reset before end so the next case starts from replacement and
        // white.
        ofDisableBlendMode();
        ofSetColor(255);
        fbo.end();
    }
}

// Two pushes are nested: the inner pop must bring back green without blending, and the outer pop
// red, width 3, fill and additive.
TEST_F(ofGraphicsTest, PopStyleRestoresAndReappliesColourWidthFillAndBlending) {
    ofFbo fbo;
    fbo.allocate(8, 8, GL_RGBA8, 0);
    fbo.begin();
    ofClear(0, 0, 100, 255);

    ofSetColor(200, 0, 0, 255);
    ofSetLineWidth(3);
    ofFill();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofPushStyle();
    ofSetColor(0, 255, 0, 255);
    ofSetLineWidth(1);
    ofNoFill();
    ofDisableBlendMode();
    ofPushStyle();
    ofSetColor(9, 9, 9, 9);
    ofEnableAlphaBlending();
    ofPopStyle();
    EXPECT_EQ(ofGetColor(), ofColor(0, 255, 0, 255));
    EXPECT_EQ(ofGetBlendMode(), OF_BLENDMODE_DISABLED);
    // Checks GL's own blend flag as well as the recorded mode, so the pop is shown to reapply
    // state and not only restore the record.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    ofPopStyle();

    EXPECT_EQ(ofGetColor(), ofColor(200, 0, 0, 255));
    EXPECT_FLOAT_EQ(ofGetLineWidth(), 3);
    EXPECT_TRUE(ofGetFill());
    EXPECT_EQ(ofGetBlendMode(), OF_BLENDMODE_ADD);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 3);

    // The GL itself must be back in the saved state: a filled additive red over blue.
    ofRect(0, 0, 8, 8);
    // Additive red (200, 0, 0) over the blue clear (0, 0, 100) adds to (200, 0, 100).
    EXPECT_TRUE(ColorNear(GlContext::readPixel(4, 4), ofColor(200, 0, 100, 255)));
    ofDisableBlendMode();
    ofSetColor(255);
    fbo.end();
}

// Popping with nothing pushed warns once and leaves the current colour as it was.
TEST_F(ofGraphicsTest, PopStyleWithoutPushWarnsAndKeepsTheStyle) {
    ofSetColor(10, 20, 30, 40);
    const int warnings = ofGetLogCount(OF_LOG_WARNING);
    ofPopStyle();
    EXPECT_EQ(ofGetLogCount(OF_LOG_WARNING), warnings + 1);
    EXPECT_EQ(ofGetColor(), ofColor(10, 20, 30, 40));
}

TEST_F(ofGraphicsTest, OutlineRectLeavesItsInsideUntouched) {
    ofNoFill();
    // At half-pixel coordinates the one-pixel outline runs through pixel centres, so row 100 is
    // lit while (110, 110) inside stays clear until the filled rect covers it.
    ofRect(100.5f, 100.5f, 20, 20);
    EXPECT_EQ(GlContext::readWindowPixel(110, 100), ofColor(255, 255, 255, 255));
    EXPECT_EQ(GlContext::readWindowPixel(110, 110), ofColor(0, 0, 0, 0));
    ofFill();
    ofRect(100, 100, 20, 20);
    EXPECT_EQ(GlContext::readWindowPixel(110, 110), ofColor(255, 255, 255, 255));
}

TEST_F(ofGraphicsTest, ClearTakesChannelsFrom0To255) {
    // 128 is compared with a tolerance; the ofColor overload is checked at the window's far
    // corner.
    ofClear(255, 128, 0, 255);
    EXPECT_TRUE(ColorNear(GlContext::readWindowPixel(0, 0), ofColor(255, 128, 0, 255)));
    ofClear(ofColor(0, 0, 0, 0));
    EXPECT_EQ(GlContext::readWindowPixel(449, 549), ofColor(0, 0, 0, 0));
}

// The window's frame: origin top-left, y down, one unit per pixel at depth 0.
TEST_F(ofGraphicsTest, WindowFrameHasItsOriginAtTheTopLeft) {
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 450, 550));
    EXPECT_EQ(ofGetViewportWidth(), 450);
    EXPECT_EQ(ofGetViewportHeight(), 550);
    // (449, 549) is the last pixel of the 450x550 window, so a mark there shows the frame ends
    // exactly at its size.
    ofRect(10, 50, 1, 1);
    ofRect(449, 549, 1, 1);
    EXPECT_EQ(GlContext::readWindowPixel(10, 50), ofColor(255, 255, 255, 255));
    EXPECT_EQ(GlContext::readWindowPixel(449, 549), ofColor(255, 255, 255, 255));
    for (auto [x, y] : {std::pair{9, 50}, {11, 50}, {10, 49}, {10, 51}}) {
        EXPECT_EQ(GlContext::readWindowPixel(x, y), ofColor(0, 0, 0, 0)) << x << "," << y;
    }
}

// 60 degrees of vertical field, eye at the distance where depth 0 is one unit per pixel, near
// and far a tenth and ten times that distance.
TEST_F(ofGraphicsTest, ScreenPerspectiveHasItsFieldOfViewAndClipDistances) {
    // Half height 275 over tan 30° gives dist ≈ 476.3; m[5] = 1/tan 30° ≈ 1.732 and m[0] scales it
    // by 550/450. With m[10] = (f+n)/(n-f) and m[14] = 2fn/(n-f), m[14]/(m[10]-1) is n ≈ 47.6 and
    // m[14]/(m[10]+1) is f ≈ 4763, given looser tolerance.
    ofSetupScreenPerspective(450, 550, false);
    const ofMatrix4x4 p = ofGetProjectionMatrix();
    const float* m = p.getPtr();
    const double dist = 275.0 / std::tan(M_PI / 6.0);
    EXPECT_NEAR(m[5], 1.0 / std::tan(M_PI / 6.0), 1e-5);
    EXPECT_NEAR(m[0], m[5] * 550.0 / 450.0, 1e-5);
    const double nearClip = m[14] / (m[10] - 1.0);
    const double farClip = m[14] / (m[10] + 1.0);
    EXPECT_NEAR(nearClip, dist / 10.0, dist * 1e-4);
    EXPECT_NEAR(farClip, dist * 10.0, dist * 1e-3);
    // The eye's distance shows in the model-view: depth 0 lies `dist` in front of it.
    EXPECT_NEAR(ofGetCurrentMatrix().getPtr()[14], -dist, 1e-3);
}

TEST_F(ofGraphicsTest, PopViewRestoresViewportAndBothMatrices) {
    // The translation is set before the push so the saved model-view differs from the identity
    // loaded inside.
    ofTranslate(5, 6, 0);
    const ofMatrix4x4 projection = ofGetProjectionMatrix();
    const ofMatrix4x4 modelview = ofGetCurrentMatrix();
    ofPushView();
    ofViewport(ofRectangle(10, 20, 30, 40));
    ofLoadProjectionMatrix(ofMatrix4x4());
    ofLoadMatrix(ofMatrix4x4());
    ofScale(2, 2, 2);
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(10, 20, 30, 40));
    ofPopView();
    EXPECT_EQ(ofGetCurrentViewport(), ofRectangle(0, 0, 450, 550));
    const ofMatrix4x4 p = ofGetProjectionMatrix();
    const ofMatrix4x4 mv = ofGetCurrentMatrix();
    for (int i = 0; i < 16; i++) {
        EXPECT_FLOAT_EQ(p.getPtr()[i], projection.getPtr()[i]) << i;
        EXPECT_FLOAT_EQ(mv.getPtr()[i], modelview.getPtr()[i]) << i;
    }
}

// The kit's row-vector matrices go to GL as they are stored: a multiplied translation moves
// what is drawn after it, and applies before the matrices already there (the window's flip).
TEST_F(ofGraphicsTest, MultMatrixAppliesBeforeTheCurrentMatrix) {
    // The translation by (100, 20) lands at window pixel (100, 20) in the top-left, y-down frame;
    // popping keeps it from reaching later draws.
    ofPushMatrix();
    ofMultMatrix(ofMatrix4x4::newTranslationMatrix(ofVec3f(100, 20, 0)));
    ofRect(0, 0, 1, 1);
    ofPopMatrix();
    EXPECT_EQ(GlContext::readWindowPixel(100, 20), ofColor(255, 255, 255, 255));
    EXPECT_EQ(GlContext::readWindowPixel(0, 0), ofColor(0, 0, 0, 0));
}
