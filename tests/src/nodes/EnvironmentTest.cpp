/*
 * Checks how Environment turns a square height map into a line mesh. Each mesh holds (size + 1)
 * squared vertices centred on the origin, with the last row and column wrapping back to the first.
 * Height is scaled into z, and only horizontal scan lines are drawn. A rebuild replaces the old
 * mesh, a map it cannot read leaves the mesh empty, and a GL test checks which pixels get lit.
 */
#include "nodes/Environment.h"

#include <gtest/gtest.h>

#include "LitArea.h"
#include "ofMath.h"
#include "support/GlTest.h"

namespace {

// Builds a flat 128 by 128 map with a pit of -10 at cell (64, 64) and 0.5 at cell 0, seeding the
// openFrameworks random generator before generate() so every call gives the same map.
HeightMap levelMap() {
    HeightMap map;
    map.size = 128;
    map.heights.assign(128 * 128, 0.0f);
    map.heights[64 + 128 * 64] = -10;
    map.heights[0] = 0.5f;
    ofSeedRandom(17);
    map.generate();
    return map;
}

TEST(Environment, StartsAsAnEmptyLineMesh) {
    Environment environment;
    EXPECT_EQ(environment.mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_EQ(environment.mesh.getNumVertices(), 0u);
    EXPECT_TRUE(environment.visible);
}

TEST(Environment, LevelTerrainMesh) {
    HeightMap map = levelMap();
    const HeightMap before = map;
    Environment environment;
    environment.drawHeightMap(map, 12, 12, 24);
    const Mesh& mesh = environment.mesh;

    // 129 * 129 = 16641 vertices, and 129 rows of 128 segments at two indices each = 33024.
    ASSERT_EQ(mesh.getNumVertices(), 16641u);
    ASSERT_EQ(mesh.getNumIndices(), 33024u);
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_EQ(map.heights, before.heights);

    const float corner = map.heights[0] * 24;
    // Cell 0 lies 64 cells left of and below the centre: -64 * 12 = -768.
    EXPECT_EQ(mesh.getVertex(0), ofVec3f(-768, -768, corner));
    EXPECT_EQ(mesh.getVertex(16640), ofVec3f(768, 768, corner));
    // The centre cell lands on the origin, and its height of -10 times the z scale of 24 gives
    // -240.
    EXPECT_EQ(mesh.getVertex(64 * 129 + 64), ofVec3f(0, 0, -240));
    // Cell (c, r) scaled, at vertex r * 129 + c.
    EXPECT_EQ(mesh.getVertex(5 * 129 + 100), ofVec3f(36 * 12, -59 * 12, map.heights[100 + 128 * 5] * 24));

    // The seam: column 128 repeats column 0, row 128 repeats row 0.
    for (int i = 0; i <= 128; ++i) {
        // Column 128 and row 128 read cell 0 of their row or column again, so their heights match
        // the first column and row.
        EXPECT_EQ(mesh.getVertex(i * 129 + 128).z, mesh.getVertex(i * 129).z) << "row " << i;
        EXPECT_EQ(mesh.getVertex(128 * 129 + i).z, mesh.getVertex(i).z) << "column " << i;
    }

    // Scan lines along x: every pair joins neighbours of one row.
    for (size_t i = 0; i < mesh.getNumIndices(); i += 2) {
        ofIndexType a = mesh.getIndex(i);
        ofIndexType b = mesh.getIndex(i + 1);
        // Each index pair joins a vertex to its right-hand neighbour in the same row of 129, so no
        // segment runs along y.
        ASSERT_EQ(b, a + 1) << i;
        ASSERT_EQ(a / 129, b / 129) << i;
    }
    EXPECT_EQ(mesh.getIndex(0), 0u);
    EXPECT_EQ(mesh.getIndex(33023), 16640u);
}

// A second build from the same map must equal the first, so building clears the old mesh rather
// than adding to it.
TEST(Environment, RebuildReplaces) {
    HeightMap map = levelMap();
    Environment environment;
    environment.drawHeightMap(map, 12, 12, 24);
    const std::vector<ofVec3f> vertices = environment.mesh.getVertices();
    const std::vector<ofIndexType> indices = environment.mesh.getIndices();
    environment.drawHeightMap(map, 12, 12, 24);
    EXPECT_EQ(environment.mesh.getVertices(), vertices);
    EXPECT_EQ(environment.mesh.getIndices(), indices);

    HeightMap small;
    small.size = 2;
    small.heights = {1, 2, 3, 4};
    environment.drawHeightMap(small, 1, 1, 1);
    // A size-2 map gives 3 * 3 vertices and 3 rows of 2 segments, which is the 12 indices below.
    EXPECT_EQ(environment.mesh.getNumVertices(), 9u);
    EXPECT_EQ(environment.mesh.getIndices(), std::vector<ofIndexType>({0, 1, 1, 2, 3, 4, 4, 5, 6, 7, 7, 8}));
    EXPECT_EQ(environment.mesh.getVertex(4), ofVec3f(0, 0, 4));
    // Vertex 8 is grid point (2, 2). It wraps to cell 0 with height 1 and sits at (2 - 1) * 1 on
    // both axes.
    EXPECT_EQ(environment.mesh.getVertex(8), ofVec3f(1, 1, 1));
}

// With size 3 the centre offset is 1 cell, so the grid runs from -10 to (3 - 1) * 10 = 20 rather
// than symmetrically.
TEST(Environment, OddSizeLiesHalfACellOff) {
    HeightMap map;
    map.size = 3;
    map.heights.assign(9, 0.0f);
    Environment environment;
    environment.drawHeightMap(map, 10, 10, 1);
    EXPECT_EQ(environment.mesh.getVertex(0), ofVec3f(-10, -10, 0));
    EXPECT_EQ(environment.mesh.getVertex(15), ofVec3f(20, 20, 0));
}

TEST(Environment, MapsItCannotReadLeaveAnEmptyMesh) {
    Environment environment;
    HeightMap map = levelMap();
    environment.drawHeightMap(map, 12, 12, 24);

    HeightMap empty;
    // A default map and a map with 15 heights where 16 are needed both clear the mesh left by the
    // earlier good build.
    environment.drawHeightMap(empty, 12, 12, 24);
    EXPECT_EQ(environment.mesh.getNumVertices(), 0u);
    EXPECT_EQ(environment.mesh.getNumIndices(), 0u);

    HeightMap shortMap;
    shortMap.size = 4;
    shortMap.heights.assign(15, 1.0f);
    environment.drawHeightMap(shortMap, 12, 12, 24);
    EXPECT_EQ(environment.mesh.getNumVertices(), 0u);
    EXPECT_EQ(environment.mesh.getMode(), OF_PRIMITIVE_LINES);
}

class EnvironmentDraw : public GlTest {};

// Scan lines only: a flat 4 x 4 map drawn 20 pixels a cell lights five rows and no columns.
TEST_F(EnvironmentDraw, DrawsScanLines) {
    // Five rows of vertices spanning -40 to 40 give the 80-pixel box, with a pixel or two of slack
    // for rasterising.
    HeightMap map;
    map.size = 4;
    map.heights.assign(16, 0.0f);
    Environment environment;
    environment.drawHeightMap(map, 20, 20, 1);
    environment.setPosition(225, 275, 0);
    environment.draw();
    LitArea area = litArea();
    EXPECT_GE(area.width(), 79);
    EXPECT_LE(area.width(), 82);
    EXPECT_GE(area.height(), 79);
    EXPECT_LE(area.height(), 82);
    // Between two scan lines, halfway, nothing is lit.
    const std::vector<ofColor> between = GlContext::readPixels(area.minX, area.minY + 10, area.width(), 1);
    // The row halfway between two scan lines, which are 20 pixels apart, must stay black, proving
    // no lines run along y.
    for (const ofColor& c : between) {
        EXPECT_EQ(c.r + c.g + c.b, 0);
    }
}

}  // namespace
