#include <gtest/gtest.h>

#include <vector>

#include "ofPolyline.h"

namespace {

ofPolyline lineOf(const std::vector<ofVec3f>& points, bool closed = false) {
    ofPolyline line(points);
    line.setClosed(closed);
    return line;
}

void expectPoints(const ofPolyline& line, const std::vector<ofVec3f>& expected) {
    ASSERT_EQ(line.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(line[i], expected[i]) << "point " << i;
    }
}

}  // namespace

TEST(ofPolylineTest, IndexingAndResizeKeepThePointsInPlace) {
    ofPolyline line;
    line.resize(22);
    ASSERT_EQ(line.size(), 22u);
    EXPECT_EQ(line[21], ofVec3f(0, 0, 0));
    ofVec3f* last = &line[21];
    line[21] = ofVec3f(1, 2, 3);
    EXPECT_EQ(line.getVertices()[21], ofVec3f(1, 2, 3));
    // Other code holds pointers into a sized polyline; writing points must not move them.
    line[0].z = 10;
    EXPECT_EQ(&line[21], last);
    line.addVertex(4, 5);
    EXPECT_EQ(line[22], ofVec3f(4, 5, 0));
    line.clear();
    EXPECT_EQ(line.size(), 0u);
    EXPECT_FALSE(line.isClosed());
}

TEST(ofPolylineTest, SimplifyDropsCollinearPointsAndKeepsCornersAndEnds) {
    // An L: three points along x, the corner, two more along y.
    ofPolyline line = lineOf({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}});
    line.simplify(0.01f);
    expectPoints(line, {{0, 0}, {3, 0}, {3, 2}});
}

TEST(ofPolylineTest, SimplifyKeepsBothEndsEvenWhenTheyAreCollinear) {
    ofPolyline line = lineOf({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    line.simplify(0.3f);
    expectPoints(line, {{0, 0, 0}, {3, 3, 3}});
}

// A bump of a given height in the middle of a straight run survives only while the tolerance
// is below its height; the points beside it then stay only if they lie off the new chords
// (half the bump away) by more than the tolerance.
struct BumpCase {
    float bump;
    float tolerance;
    size_t points;
};

class ofPolylineBumpTest : public ::testing::TestWithParam<BumpCase> {};

TEST_P(ofPolylineBumpTest, ToleranceDecidesWhetherTheBumpStays) {
    const BumpCase c = GetParam();
    ofPolyline line = lineOf({{0, 0}, {5, 0}, {10, c.bump}, {15, 0}, {20, 0}});
    line.simplify(c.tolerance);
    ASSERT_EQ(line.size(), c.points);
    EXPECT_EQ(line[0], ofVec3f(0, 0));
    EXPECT_EQ(line[line.size() - 1], ofVec3f(20, 0));
    if (c.points == 3) {
        EXPECT_EQ(line[1], ofVec3f(10, c.bump));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ofPolylineBumpTest,
                         ::testing::Values(BumpCase{0.2f, 0.3f, 2}, BumpCase{0.29f, 0.3f, 2},
                                           BumpCase{0.31f, 0.3f, 3}, BumpCase{1.0f, 0.3f, 5},
                                           BumpCase{1.0f, 0.99f, 3}, BumpCase{1.0f, 1.01f, 2},
                                           BumpCase{0.0f, 0.0f, 2}));

TEST(ofPolylineTest, SimplifyRefinesRecursivelyPastTheFirstSplit) {
    // Far point first, then a smaller bump on the way back that must be found in the sub-run.
    ofPolyline line = lineOf({{0, 0}, {10, 10}, {15, 5.5f}, {20, 0}});
    line.simplify(0.3f);
    EXPECT_EQ(line.size(), 4u);
    line.simplify(3.0f);
    expectPoints(line, {{0, 0}, {10, 10}, {20, 0}});
}

TEST(ofPolylineTest, SimplifyAClosedSquareStartingMidEdgeLeavesItsFourCorners) {
    // The ring starts in the middle of the bottom edge: no point of a straight edge is a corner,
    // wherever the outline begins.
    ofPolyline square = lineOf({{5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5},
                                {0, 0}},
                               true);
    square.simplify(0.3f);
    expectPoints(square, {{10, 0}, {10, 10}, {0, 10}, {0, 0}});
    EXPECT_TRUE(square.isClosed());
}

TEST(ofPolylineTest, SimplifyAClosedRingDropsAPointOnItsClosingEdge) {
    ofPolyline ring = lineOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, true);
    ring.simplify(0.3f);
    expectPoints(ring, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST(ofPolylineTest, SimplifyLeavesShortLinesAlone) {
    ofPolyline two = lineOf({{0, 0}, {0, 0}});
    two.simplify(5);
    EXPECT_EQ(two.size(), 2u);
    ofPolyline same = lineOf({{1, 1}, {1, 1}, {1, 1}, {1, 1}}, true);
    same.simplify(0.3f);
    expectPoints(same, {{1, 1}});
}

// ---------------------------------------------------------------------------------------------
// Drawing, in the window's 2-D frame (origin top-left, one unit per pixel).

#include <GL/glew.h>

#include <cstdlib>

#include "support/AllocationCounter.h"
#include "ofGraphics.h"
#include "support/GlContext.h"

namespace {

class ofPolylineDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GlContext::ensure()) << "drawing needs a display (run under xvfb-run)";
        GlContext::reset();
        ofSetColor(255, 255, 255);
    }
};

// Lit anywhere in the 3 x 3 pixels around (x, y): a 1-pixel line at integer coordinates may
// land on either side of them.
bool litNear(int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (GlContext::readWindowPixel(x + dx, y + dy).r > 128) {
                return true;
            }
        }
    }
    return false;
}

// Three sides of a square; the fourth, from (150, 50) back to (50, 50), only when closed.
ofPolyline cup() {
    return ofPolyline({{50, 50}, {50, 150}, {150, 150}, {150, 50}});
}

}  // namespace

TEST_F(ofPolylineDrawTest, AnOpenLineIsAStripAndAClosedOneALoop) {
    ofPolyline line = cup();
    line.draw();
    EXPECT_TRUE(litNear(50, 100));
    EXPECT_TRUE(litNear(100, 150));
    EXPECT_TRUE(litNear(150, 100));
    EXPECT_FALSE(litNear(100, 50)) << "an open line was closed";
    EXPECT_FALSE(litNear(100, 100));

    GlContext::reset();
    line.close();
    line.draw();
    EXPECT_TRUE(litNear(100, 50)) << "a closed line was left open";
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ofPolylineDrawTest, DrawsFromItsOwnPointsWhileAVertexBufferIsBound) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float junk[12] = {300, 300, 0, 301, 300, 0, 302, 300, 0, 303, 300, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof(junk), junk, GL_STATIC_DRAW);

    cup().draw();
    EXPECT_TRUE(litNear(50, 100));
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    EXPECT_EQ((GLuint)bound, buffer);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

TEST_F(ofPolylineDrawTest, DrawingAllocatesNothingAndTooFewPointsDrawNothing) {
    ofPolyline line;
    line.resize(22);
    for (size_t i = 0; i < line.size(); ++i) {
        line[i] = ofVec3f(20.0f + 10 * i, 300, 0);
    }
    const long before = AllocationCounter::count();
    line.draw();
    EXPECT_EQ(AllocationCounter::count(), before);
    EXPECT_TRUE(litNear(100, 300));

    GlContext::reset();
    ofPolyline(std::vector<ofVec3f>{{100, 100}}).draw();
    ofPolyline().draw();
    EXPECT_FALSE(litNear(100, 100));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}
