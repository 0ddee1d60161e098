#include <GL/glew.h>

#include "support/GlTest.h"
#include "ofGraphics.h"
#include "ofTexture.h"

namespace {

// 2 x 2 texels; row 0 is the first row of the data.
//   row 0: red, green      row 1: blue, (255, 255, 128)
class ofTextureTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        texture.allocate(2, 2, GL_RGBA8);
        const unsigned char texels[] = {255, 0, 0, 255,   0, 255, 0, 255,
                                        0, 0, 255, 255,   255, 255, 128, 255};
        glBindTexture(GL_TEXTURE_RECTANGLE, texture.getTextureId());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, 2, 2, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    }
    ofTexture texture;
};

}  // namespace

TEST_F(ofTextureTest, FirstRowLandsAtTheCornersY) {
    ASSERT_TRUE(texture.isAllocated());
    texture.draw(20, 30);
    EXPECT_EQ(GlContext::readWindowPixel(20, 30), ofColor(255, 0, 0, 255));
    EXPECT_EQ(GlContext::readWindowPixel(21, 30), ofColor(0, 255, 0, 255));
    EXPECT_EQ(GlContext::readWindowPixel(20, 31), ofColor(0, 0, 255, 255));
    EXPECT_EQ(GlContext::readWindowPixel(21, 31), ofColor(255, 255, 128, 255));
    EXPECT_EQ(GlContext::readWindowPixel(22, 30), ofColor(0, 0, 0, 0));
}

// Coordinates in pixels span the whole texture however large the rectangle: the corners of a
// stretched draw show the corner texels (clamped to the edge).
TEST_F(ofTextureTest, StretchedDrawSpansTheWholeTexture) {
    texture.draw(20, 30, 8, 8);
    EXPECT_EQ(GlContext::readWindowPixel(20, 30), ofColor(255, 0, 0, 255));
    EXPECT_EQ(GlContext::readWindowPixel(27, 30), ofColor(0, 255, 0, 255));
    EXPECT_EQ(GlContext::readWindowPixel(20, 37), ofColor(0, 0, 255, 255));
    EXPECT_EQ(GlContext::readWindowPixel(27, 37), ofColor(255, 255, 128, 255));
    EXPECT_EQ(GlContext::readWindowPixel(28, 30), ofColor(0, 0, 0, 0));
}

// Without a program the fixed pipeline modulates: texel times the current colour.
TEST_F(ofTextureTest, FixedPipelineMultipliesByTheCurrentColour) {
    ofSetColor(128, 255, 64, 255);
    texture.draw(0, 0);
    EXPECT_TRUE(ColorNear(GlContext::readWindowPixel(0, 0), ofColor(128, 0, 0, 255)));
    EXPECT_TRUE(ColorNear(GlContext::readWindowPixel(1, 1), ofColor(128, 255, 32, 255)));
    // The texture is left unbound and the fixed pipeline untextured for the draws that follow.
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_RECTANGLE));
    ofSetColor(255);
    ofRect(5, 5, 1, 1);
    EXPECT_EQ(GlContext::readWindowPixel(5, 5), ofColor(255, 255, 255, 255));
}

TEST_F(ofTextureTest, ClearReleasesAndEmptyTextureDrawsNothing) {
    const unsigned int id = texture.getTextureId();
    texture.clear();
    EXPECT_FALSE(texture.isAllocated());
    EXPECT_FALSE(glIsTexture(id));
    texture.draw(0, 0, 10, 10);
    EXPECT_EQ(GlContext::readWindowPixel(5, 5), ofColor(0, 0, 0, 0));
}

// A wrapped texture belongs to its owner: clearing the wrapper leaves it alive.
TEST_F(ofTextureTest, WrappedTextureIsNotDeletedByTheWrapper) {
    ofTexture wrapper;
    wrapper.wrap(texture.getTextureId(), 2, 2);
    wrapper.clear();
    EXPECT_TRUE(glIsTexture(texture.getTextureId()));
    texture.draw(0, 0);
    EXPECT_EQ(GlContext::readWindowPixel(0, 0), ofColor(255, 0, 0, 255));
}
