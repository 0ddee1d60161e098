#include <GL/glew.h>

#include <vector>

#include "support/AllocationCounter.h"
#include "support/GlTest.h"
#include "ofGraphics.h"
#include "ofPathBatch.h"

namespace {

const ofColor kInk(90, 120, 200, 160);

void addSquare(ofPath& path, float x, float y, float side) {
    path.moveTo(x, y);
    path.lineTo(x + side, y);
    path.lineTo(x + side, y + side);
    path.lineTo(x, y + side);
    path.close();
}

// Overlapping shapes of every kind a batch tells apart, drawn adding up, so a part drawn twice,
// left out or drawn as the wrong primitive changes some pixel: a ring filled and outlined, a
// filled square with no outline, an open zigzag outlined but not filled, and a lone point.
std::vector<ofPath> page() {
    std::vector<ofPath> paths(4);
    addSquare(paths[0], 20.5f, 20.5f, 60);
    addSquare(paths[0], 35.5f, 35.5f, 30);
    paths[0].setStrokeWidth(1);
    addSquare(paths[1], 60.5f, 60.5f, 50);
    paths[2].moveTo(10.5f, 100.5f);
    paths[2].lineTo(70.5f, 130.5f);
    paths[2].lineTo(30.5f, 150.5f);
    paths[2].setFilled(false);
    paths[2].setStrokeWidth(1);
    paths[3].moveTo(140.5f, 140.5f);
    paths[3].setStrokeWidth(1);
    for (ofPath& p : paths) p.setColor(kInk);
    return paths;
}

std::vector<ofColor> window() { return GlContext::readPixels(0, 0, GlContext::kWidth, GlContext::kHeight); }

size_t litCount(const std::vector<ofColor>& pixels) {
    size_t n = 0;
    for (const ofColor& c : pixels) n += c.a != 0;
    return n;
}

class ofPathBatchTest : public GlTest {};

}  // namespace

TEST_F(ofPathBatchTest, DrawsWhatThePathsDrawOneByOne) {
    const std::vector<ofPath> paths = page();
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    for (const ofPath& p : paths) p.draw();
    const std::vector<ofColor> oneByOne = window();

    GlContext::reset();
    ofPathBatch batch;
    for (const ofPath& p : paths) batch.add(p);
    EXPECT_EQ(batch.size(), paths.size());
    ofEnableBlendMode(OF_BLENDMODE_ADD);
    ofSetColor(kInk);
    batch.draw();
    const std::vector<ofColor> batched = window();

    ASSERT_GT(litCount(oneByOne), 1000u);
    EXPECT_TRUE(batched == oneByOne) << litCount(batched) << " lit pixels batched, "
                                     << litCount(oneByOne) << " one by one";
}

TEST_F(ofPathBatchTest, UploadsOncePerChangeAndHandsBackNoArrays) {
    ofPathBatch batch;
    batch.draw();
    EXPECT_EQ(batch.getUploadCount(), 0);
    EXPECT_EQ(litCount(window()), 0u);

    std::vector<ofPath> paths = page();
    batch.add(paths[0]);
    batch.draw();
    batch.draw();
    EXPECT_EQ(batch.getUploadCount(), 1);
    GLint bound = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));

    // Filled anew with another path, it shows that one alone.
    GlContext::reset();
    batch.clear();
    EXPECT_EQ(batch.size(), 0u);
    batch.add(paths[1]);
    batch.draw();
    EXPECT_EQ(batch.getUploadCount(), 2);
    EXPECT_EQ(GlContext::readWindowPixel(85, 85), ofColor(255, 255, 255, 255));   // in the square
    EXPECT_EQ(GlContext::readWindowPixel(50, 25), ofColor(0, 0, 0, 0));           // in the ring's band
}

TEST_F(ofPathBatchTest, DrawOfAnUnchangedBatchAllocatesNothing) {
    ofPathBatch batch;
    for (const ofPath& p : page()) batch.add(p);
    batch.draw();
    const long before = AllocationCounter::count();
    for (int i = 0; i < 5; i++) batch.draw();
    EXPECT_EQ(AllocationCounter::count(), before);
}
