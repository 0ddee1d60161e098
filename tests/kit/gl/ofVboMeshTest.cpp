/*
 * Checks how ofVboMesh turns its vertex and index lists into line segments, when it uploads them,
 * and how copies behave. Each test builds the same four-corner box with corners(), draws it, and
 * reads four window pixels through sides() to see which edges were lit. GlContext::reset() is
 * called before each later draw in a test, so sides() reads only that draw's lines.
 */
#include <GL/glew.h>

#include <vector>

#include "support/AllocationCounter.h"
#include "support/GlTest.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofVboMesh.h"

namespace {

// sides() counts a pixel as drawn only when it equals this opaque white exactly.
const ofColor kLit(255, 255, 255, 255);
const ofColor kDark(0, 0, 0, 0);

// Four corners of a box in the window's frame, on pixel centres:
//   0 (10, 10)   1 (40, 10)
//   2 (10, 30)   3 (40, 30)
class ofVboMeshTest : public GlTest {
protected:
    // Coordinates end in .5 so each line runs through pixel centres. In line mode, pairs without
    // indices are 0-1 (top) and 2-3 (bottom).
    static void corners(ofVboMesh& mesh) {
        mesh.setMode(OF_PRIMITIVE_LINES);
        mesh.addVertex(ofVec3f(10.5f, 10.5f, 0));
        mesh.addVertex(ofVec3f(40.5f, 10.5f, 0));
        mesh.addVertex(ofVec3f(10.5f, 30.5f, 0));
        mesh.addVertex(ofVec3f(40.5f, 30.5f, 0));
    }
    // Which of the box's four sides are drawn: top, bottom, left, right.
    static std::vector<bool> sides() {
        // Samples the midpoint of each side, away from the corners, so a side reads lit only when
        // its own segment is drawn: (25, 10) top, (25, 30) bottom, (10, 20) left, (40, 20) right.
        return {GlContext::readWindowPixel(25, 10) == kLit, GlContext::readWindowPixel(25, 30) == kLit,
                GlContext::readWindowPixel(10, 20) == kLit, GlContext::readWindowPixel(40, 20) == kLit};
    }
};

}  // namespace

TEST_F(ofVboMeshTest, WithoutIndicesDrawsTheVerticesInPairs) {
    ofVboMesh mesh;
    corners(mesh);
    mesh.draw();
    EXPECT_EQ(sides(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(ofVboMeshTest, WithIndicesDrawsTheIndexListInPairs) {
    ofVboMesh mesh;
    corners(mesh);
    // The pairs 0-2 and 1-3 are the left and right sides, so the top and bottom must stay dark.
    mesh.addIndices(std::vector<ofIndexType>{0, 2, 1, 3});
    mesh.draw();
    EXPECT_EQ(sides(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(ofVboMeshTest, LastUnpairedElementDrawsNothing) {
    ofVboMesh byIndex;
    corners(byIndex);
    // The pair 0-2 draws the left side; index 1 has no partner and is dropped.
    byIndex.addIndices(std::vector<ofIndexType>{0, 2, 1});
    byIndex.draw();
    EXPECT_EQ(sides(), (std::vector<bool>{false, false, true, false}));

    GlContext::reset();
    ofVboMesh byVertex;
    corners(byVertex);
    // Three vertices are left: 0-1 draws the top, and vertex 2 is unpaired.
    byVertex.getVertices().pop_back();
    byVertex.draw();
    EXPECT_EQ(sides(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(ofVboMeshTest, IndicesNamingNoVertexDropTheirSegmentOnly) {
    ofVboMesh mesh;
    corners(mesh);
    // The pairs are 0-1 (top), 0-99 (dropped with exactly one warning) and 2-3 (bottom).
    mesh.addIndices(std::vector<ofIndexType>{0, 1, 0, 99, 2, 3});
    const int warnings = ofGetLogCount(OF_LOG_WARNING);
    mesh.draw();
    EXPECT_EQ(ofGetLogCount(OF_LOG_WARNING), warnings + 1);
    EXPECT_EQ(sides(), (std::vector<bool>{true, true, false, false}));
}

// Uploaded at the first draw and again only after a change, including one written through the
// list itself; what is drawn is always the current lists.
TEST_F(ofVboMeshTest, UploadsAtFirstDrawAndAfterEachChange) {
    ofVboMesh mesh;
    EXPECT_EQ(mesh.getUploadCount(), 0);
    corners(mesh);
    EXPECT_EQ(mesh.getUploadCount(), 0);
    mesh.draw();
    mesh.draw();
    EXPECT_EQ(mesh.getUploadCount(), 1);

    // Adding indices counts as a change, so the next draw uploads again and uses the index list:
    // 0-2 is the left side.
    mesh.addIndices(std::vector<ofIndexType>{0, 2});
    GlContext::reset();
    mesh.draw();
    EXPECT_EQ(mesh.getUploadCount(), 2);
    EXPECT_EQ(sides(), (std::vector<bool>{false, false, true, false}));

    mesh.getVertices()[2].x = 40.5f;         // the index pair now runs down the right side
    GlContext::reset();
    mesh.draw();
    // Vertex 2 is now (40.5, 30.5), so the pair 0-2 is a diagonal from (10.5, 10.5) that passes no
    // sampled midpoint. All false shows the edited vertex was uploaded and the old left side is
    // gone.
    EXPECT_EQ(mesh.getUploadCount(), 3);
    EXPECT_EQ(sides(), (std::vector<bool>{false, false, false, false}));

    // After clear and a rebuild, two draws cost one upload (3 to 4) and the index list is gone, so
    // the top and bottom are drawn.
    mesh.clear();
    corners(mesh);
    GlContext::reset();
    mesh.draw();
    mesh.draw();
    EXPECT_EQ(mesh.getUploadCount(), 4);
    EXPECT_EQ(sides(), (std::vector<bool>{true, true, false, false}));
}

// A copy takes the lists and makes its own buffer; destroying either leaves the other drawable.
TEST_F(ofVboMeshTest, CopiesCarryTheListsNotTheBuffer) {
    ofVboMesh original;
    corners(original);
    original.draw();
    {
        // A copy starts with no upload of its own; its first draw makes its count 1.
        ofVboMesh copy(original);
        EXPECT_EQ(copy.getUploadCount(), 0);
        EXPECT_EQ(copy.getNumVertices(), 4u);
        GlContext::reset();
        copy.draw();
        EXPECT_EQ(copy.getUploadCount(), 1);
        EXPECT_EQ(sides(), (std::vector<bool>{true, true, false, false}));

        ofVboMesh assigned;
        corners(assigned);
        assigned.addIndices(std::vector<ofIndexType>{0, 2});
        assigned.draw();
        // `assigned` drew the left side from its indices before. Top and bottom after assignment
        // show the index list was replaced too.
        assigned = original;                  // lists replaced: drawn anew from them
        GlContext::reset();
        assigned.draw();
        EXPECT_EQ(sides(), (std::vector<bool>{true, true, false, false}));
    }
    // The copies' draws left the original's count unchanged.
    EXPECT_EQ(original.getUploadCount(), 1);
    GlContext::reset();
    original.draw();
    EXPECT_EQ(sides(), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ofVboMeshTest, DrawingAnUploadedMeshDoesNotAllocate) {
    ofVboMesh mesh;
    corners(mesh);
    mesh.addIndices(std::vector<ofIndexType>{0, 1, 2, 3});
    mesh.draw();
    // The first draw made the upload, so only steady-state draws are counted.
    const long before = AllocationCounter::count();
    for (int i = 0; i < 10; i++) mesh.draw();
    EXPECT_EQ(AllocationCounter::count(), before);
}

TEST_F(ofVboMeshTest, EmptyMeshDrawsNothing) {
    ofVboMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    // Indices with no vertices upload nothing and raise no GL error.
    mesh.addIndices(std::vector<ofIndexType>{0, 1});
    mesh.draw();
    EXPECT_EQ(mesh.getUploadCount(), 0);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}
