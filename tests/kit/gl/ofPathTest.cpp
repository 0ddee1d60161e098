/*
 * Tests ofPath: how move, line, close and newSubPath split into outlines, even-odd tessellation of
 * holes, nested and crossing outlines, and when the cached triangles are reused, moved or rebuilt.
 * Geometry checks read the triangle list three vertices at a time. totalArea sums the triangle
 * areas, and coverCount counts the triangles containing a point, so 0 means open and 1 means
 * filled once. Draw tests need a GL context from GlContext, reset before each test. They read
 * window pixels, allowing two levels per channel and one pixel of slack for thin lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ofPath.h"

namespace {

// A square with one corner at (x, y); clockwise chooses which way round its outline runs.
struct Square {
    float x, y, side;
    bool clockwise;
};

// The two branches visit the same corners in opposite orders, so outlines built with different
// flags have opposite winding.
void addSquare(ofPath& path, const Square& s) {
    path.moveTo(s.x, s.y);
    if (s.clockwise) {
        path.lineTo(s.x, s.y + s.side);
        path.lineTo(s.x + s.side, s.y + s.side);
        path.lineTo(s.x + s.side, s.y);
    } else {
        path.lineTo(s.x + s.side, s.y);
        path.lineTo(s.x + s.side, s.y + s.side);
        path.lineTo(s.x, s.y + s.side);
    }
    path.close();
}

float triangleArea(const ofVec3f& a, const ofVec3f& b, const ofVec3f& c) {
    // Half the cross product's z gives the area of a triangle in the z = 0 plane: (0,0), (10,0),
    // (0,10) has z 100 and area 50.
    return std::fabs((b - a).getCrossed(c - a).z) / 2;
}

float totalArea(const std::vector<ofVec3f>& triangles) {
    float area = 0;
    // The i + 2 < size bound skips a trailing group of fewer than three vertices.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        area += triangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
    }
    return area;
}

// How many triangles cover the point p (strictly inside, so shared edges do not count twice).
int coverCount(const std::vector<ofVec3f>& triangles, float x, float y) {
    int count = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const ofVec3f p(x, y, 0);
        float whole = triangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
        float parts = triangleArea(p, triangles[i + 1], triangles[i + 2]) +
                      triangleArea(triangles[i], p, triangles[i + 2]) +
                      triangleArea(triangles[i], triangles[i + 1], p);
        // A point inside splits the triangle into three parts whose areas add up to the whole. A
        // point outside overshoots: (8,8) against (0,0), (10,0), (0,10) gives 30 + 40 + 40 = 110,
        // not 50.
        if (std::fabs(parts - whole) < 1e-3f) {
            ++count;
        }
    }
    return count;
}

// A 10-unit square with a 4-unit hole at (3, 3); under even-odd the filled area is 100 - 16 = 84.
ofPath squareWithHole(bool holeClockwise) {
    ofPath path;
    addSquare(path, {0, 0, 10, false});
    addSquare(path, {3, 3, 4, holeClockwise});
    return path;
}

}  // namespace

TEST(ofPathTest, CommandsBuildOneOutlinePerSubPath) {
    ofPath path;
    path.moveTo(0, 0);
    path.lineTo(1, 0);
    path.lineTo(1, 1);
    path.close();
    // The close ends the first outline at three points; its closing edge is carried by isClosed,
    // not by a fourth point.
    path.lineTo(5, 5);          // after a close, drawing goes on in a new outline
    path.lineTo(6, 5);
    path.moveTo(9, 9);          // a move always starts one
    path.lineTo(9, 8);
    const std::vector<ofPolyline>& outlines = path.getOutline();
    ASSERT_EQ(outlines.size(), 3u);
    EXPECT_EQ(outlines[0].size(), 3u);
    EXPECT_TRUE(outlines[0].isClosed());
    EXPECT_EQ(outlines[1][0], ofVec3f(5, 5));
    EXPECT_FALSE(outlines[1].isClosed());
    EXPECT_EQ(outlines[2][0], ofVec3f(9, 9));
    // newSubPath starts a new outline too, making four.
    path.newSubPath();
    path.lineTo(2, 2);
    EXPECT_EQ(path.getOutline().size(), 4u);
    path.clear();
    EXPECT_TRUE(path.getOutline().empty());
    EXPECT_TRUE(path.getTessellation().empty());
}

class ofPathHoleTest : public ::testing::TestWithParam<bool> {};

// The parameter picks the hole's winding. Even-odd ignores winding, so (5, 5), the centre of the
// hole, stays open in both cases, and (1.37, 5.13) in the band is covered once.
TEST_P(ofPathHoleTest, EvenOddLeavesTheHoleOpenWhateverItsWinding) {
    ofPath path = squareWithHole(GetParam());
    const std::vector<ofVec3f>& triangles = path.getTessellation();
    ASSERT_EQ(triangles.size() % 3, 0u);
    EXPECT_NEAR(totalArea(triangles), 100.0f - 16.0f, 1e-3f);
    EXPECT_EQ(coverCount(triangles, 5, 5), 0) << "the hole is filled";
    EXPECT_EQ(coverCount(triangles, 1.37f, 5.13f), 1) << "the ring is not filled exactly once";
}

// false gives the hole the outer square's winding; true reverses it.
INSTANTIATE_TEST_SUITE_P(SameAndReversedHole, ofPathHoleTest, ::testing::Values(false, true));

// Nesting depths 1 and 3 are filled and depth 2 is open, giving 900 - 400 + 100 = 600. The three
// probe points lie in the outer band, the middle band and the inner square.
TEST(ofPathTest, NestedOutlinesAlternateBetweenFilledAndOpen) {
    ofPath path;
    addSquare(path, {0, 0, 30, false});
    addSquare(path, {5, 5, 20, false});
    addSquare(path, {10, 10, 10, false});
    const std::vector<ofVec3f>& triangles = path.getTessellation();
    EXPECT_NEAR(totalArea(triangles), 900.0f - 400.0f + 100.0f, 1e-2f);
    EXPECT_EQ(coverCount(triangles, 2.13f, 15.37f), 1);
    EXPECT_EQ(coverCount(triangles, 7, 15), 0);
    EXPECT_EQ(coverCount(triangles, 15.37f, 14.13f), 1);
}

TEST(ofPathTest, CrossingOutlinesAreSplitWhereTheyMeet) {
    // Two overlapping squares: the overlap is covered twice, so even-odd leaves it open. The
    // tessellator needs new vertices at the crossings.
    ofPath path;
    addSquare(path, {0, 0, 10, false});
    addSquare(path, {5, 5, 10, false});
    const std::vector<ofVec3f>& triangles = path.getTessellation();
    // Each square is 100, and the 5 x 5 overlap is taken out of both: 200 - 50 = 150.
    EXPECT_NEAR(totalArea(triangles), 100.0f + 100.0f - 2 * 25.0f, 1e-3f);
    EXPECT_EQ(coverCount(triangles, 7.5f, 7.5f), 0);
    bool madeCrossing = false;
    for (const ofVec3f& v : triangles) {
        // The edges cross at (10, 5) and (5, 10); a vertex at either one shows the outlines were
        // split there.
        madeCrossing |= (v == ofVec3f(10, 5)) || (v == ofVec3f(5, 10));
    }
    EXPECT_TRUE(madeCrossing);
}

// An open two-point outline and a lone point enclose no area.
TEST(ofPathTest, OutlinesTooSmallToEncloseAnythingYieldNoTriangles) {
    ofPath path;
    path.moveTo(0, 0);
    path.lineTo(5, 5);
    path.moveTo(7, 7);
    EXPECT_TRUE(path.getTessellation().empty());
}

TEST(ofPathTest, TessellationIsKeptUntilTheShapeChanges) {
    ofPath path = squareWithHole(false);
    // The counter is static and shared by all paths, so only differences from the snapshot are
    // compared.
    const int before = ofPath::getTessellationRuns();
    path.getTessellation();
    path.getTessellation();
    path.setColor(ofColor(1, 2, 3));
    path.setStrokeWidth(4);
    ofPath copy = path;
    copy.getTessellation();
    // Colour, stroke width and copying do not re-tessellate, and the copy reuses the cached
    // triangles: one run in total.
    EXPECT_EQ(ofPath::getTessellationRuns(), before + 1);

    // Filling the hole changes the shape.
    addSquare(path, {4, 4, 2, false});
    // The 2-unit square inside the hole is depth 3 and is filled: 84 + 4 = 88.
    EXPECT_NEAR(totalArea(path.getTessellation()), 84.0f + 4.0f, 1e-3f);
    EXPECT_EQ(ofPath::getTessellationRuns(), before + 2);
    // simplify may move or drop points, so it counts as a shape change and forces a third run.
    path.simplify(0.3f);
    path.getTessellation();
    EXPECT_EQ(ofPath::getTessellationRuns(), before + 3);
}

TEST(ofPathTest, TranslateMovesTheCachedTrianglesWithoutTessellatingAgain) {
    ofPath path = squareWithHole(false);
    const std::vector<ofVec3f> triangles = path.getTessellation();
    const int runs = ofPath::getTessellationRuns();
    const ofVec3f offset(10, 50, 0);
    // translate shifts the cached triangles and the outlines together, without a new run.
    path.translate(offset);
    const std::vector<ofVec3f>& moved = path.getTessellation();
    EXPECT_EQ(ofPath::getTessellationRuns(), runs);
    ASSERT_EQ(moved.size(), triangles.size());
    for (size_t i = 0; i < moved.size(); ++i) {
        EXPECT_EQ(moved[i], triangles[i] + offset) << "vertex " << i;
    }
    EXPECT_EQ(path.getOutline()[0][0], ofVec3f(10, 50));
    // The hole outline starts at (3, 3), so after the (10, 50) shift it starts at (13, 53).
    EXPECT_EQ(path.getOutline()[1][0], ofVec3f(13, 53));
}

TEST(ofPathTest, TranslatingAnUntessellatedPathTessellatesItWhereItNowIs) {
    ofPath path = squareWithHole(false);
    path.translate(ofVec3f(100, 0, 0));
    const std::vector<ofVec3f>& triangles = path.getTessellation();
    // A probe in the shifted ring at x + 100 is covered, and the same probe at the old place is
    // not.
    EXPECT_EQ(coverCount(triangles, 101.37f, 5.13f), 1);
    EXPECT_EQ(coverCount(triangles, 1.37f, 5.13f), 0);
}

TEST(ofPathTest, AppendingMergesTheOutlinesUnderOneFill) {
    ofPath outer;
    addSquare(outer, {0, 0, 10, false});
    ofPath hole;
    addSquare(hole, {3, 3, 4, false});
    EXPECT_NEAR(totalArea(outer.getTessellation()), 100.0f, 1e-3f);
    // append adds the hole's outlines to outer, and even-odd over both gives 84.
    outer.append(hole);
    EXPECT_EQ(outer.getOutline().size(), 2u);
    EXPECT_NEAR(totalArea(outer.getTessellation()), 84.0f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Drawing, in the window's 2-D frame (origin top-left, one unit per pixel).

#include <GL/glew.h>

#include "support/AllocationCounter.h"
#include "ofGraphics.h"
#include "support/GlContext.h"

namespace {

class ofPathDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ensure fails without a display; reset clears the window for each test.
        ASSERT_TRUE(GlContext::ensure()) << "drawing needs a display (run under xvfb-run)";
        GlContext::reset();
    }
};

// A 100-pixel square at (50, 50) with a 40-pixel hole in its middle.
ofPath framedSquare() {
    ofPath path;
    addSquare(path, {50, 50, 100, false});
    addSquare(path, {80, 80, 40, false});
    return path;
}

// Alpha is not compared; each RGB channel may differ by 2.
bool isColor(const ofColor& c, int r, int g, int b) {
    return std::abs(c.r - r) <= 2 && std::abs(c.g - g) <= 2 && std::abs(c.b - b) <= 2;
}

// A 1-pixel line at integer coordinates may land on either side: look at both.
bool lineNear(int x, int y, int r, int g, int b) {
    // Checks (x, y) and the pixel to its left.
    return isColor(GlContext::readWindowPixel(x, y), r, g, b) ||
           isColor(GlContext::readWindowPixel(x - 1, y), r, g, b);
}

}  // namespace

TEST_F(ofPathDrawTest, FillsEvenOddThenStrokesAndRestoresColourAndLineWidth) {
    ofPath path = framedSquare();
    path.setFillColor(ofColor(200, 0, 0));
    path.setStrokeColor(ofColor(0, 200, 0));
    path.setStrokeWidth(1);
    // Colour and width are set to values the path does not use, so the checks below show that draw
    // put them back.
    ofSetColor(10, 20, 30, 40);
    ofSetLineWidth(3);
    path.draw();

    // framedSquare covers 50 to 150 with a hole from 80 to 120: x 65 is in the ring, x 100 in the
    // hole, and x 50 and 80 lie on the outlines.
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(65, 100), 200, 0, 0)) << "the ring is filled";
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(100, 100), 0, 0, 0)) << "the hole is filled";
    EXPECT_TRUE(lineNear(50, 100, 0, 200, 0)) << "no outer contour";
    EXPECT_TRUE(lineNear(80, 100, 0, 200, 0)) << "no inner contour";

    EXPECT_EQ(ofGetColor(), ofColor(10, 20, 30, 40));
    // ofGetColor and ofGetLineWidth check the framework's state; the glGet calls below check that
    // GL itself was restored too.
    EXPECT_FLOAT_EQ(ofGetLineWidth(), 3);
    GLfloat color[4];
    glGetFloatv(GL_CURRENT_COLOR, color);
    EXPECT_NEAR(color[0] * 255, 10, 0.5f);
    EXPECT_NEAR(color[3] * 255, 40, 0.5f);
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_FLOAT_EQ(width, 3);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ofPathDrawTest, AnUnfilledPathDrawsOnlyItsOutlinesAndAZeroWidthOnlyItsFill) {
    ofPath outline = framedSquare();
    // Unfilled with stroke colour: the ring interior stays black, and only the outline at x 50 is
    // lit.
    outline.setFilled(false);
    outline.setStrokeColor(ofColor(0, 0, 255));
    outline.setStrokeWidth(1);
    outline.draw();
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(65, 100), 0, 0, 0));
    EXPECT_TRUE(lineNear(50, 100, 0, 0, 255));

    GlContext::reset();
    ofPath fill = framedSquare();
    fill.setColor(ofColor(0, 0, 255));
    fill.setStrokeWidth(0);
    fill.draw();
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(65, 100), 0, 0, 255));
    // With width 0, the pixel just outside the outer edge stays black.
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(49, 100), 0, 0, 0)) << "drew an outline";
}

TEST_F(ofPathDrawTest, DrawAtAPointOffsetsTheShapeAndLeavesTheMatrixAlone) {
    ofPath path = framedSquare();
    path.setColor(ofColor(255, 255, 0));
    const ofMatrix4x4 before = ofGetCurrentMatrix();
    path.draw(200, 300);
    // draw(200, 300) shifts the shape, so the ring pixel (65, 100) shows at (265, 400) and its old
    // place stays black.
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(265, 400), 255, 255, 0));
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(65, 100), 0, 0, 0));
    const ofMatrix4x4 after = ofGetCurrentMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(after.getPtr()[i], before.getPtr()[i]);
    }
}

TEST_F(ofPathDrawTest, DrawsFromItsOwnArraysWhileAVertexBufferIsBound) {
    // A mesh's buffer left bound would otherwise turn our vertex pointer into an offset into it.
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const float junk[9] = {0, 0, 0, 1, 1, 0, 0, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof(junk), junk, GL_STATIC_DRAW);

    ofPath path = framedSquare();
    path.setColor(ofColor(0, 255, 0));
    path.setStrokeWidth(1);
    path.draw();
    EXPECT_TRUE(isColor(GlContext::readWindowPixel(65, 100), 0, 255, 0));
    GLint bound = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &bound);
    // draw must leave the caller's buffer bound; the test then unbinds and deletes it itself.
    EXPECT_EQ((GLuint)bound, buffer);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDeleteBuffers(1, &buffer);
}

TEST_F(ofPathDrawTest, DrawingATessellatedPathAllocatesNothing) {
    ofPath path = framedSquare();
    path.setColor(ofColor(0, 255, 0));
    path.setStrokeWidth(1);
    // The first draw does the tessellation and any setup. After it, translate and both draw forms
    // must allocate nothing.
    path.draw();
    const long before = AllocationCounter::count();
    path.translate(ofVec3f(1, 2, 0));
    path.draw();
    path.draw(5, 5);
    EXPECT_EQ(AllocationCounter::count(), before);
}
