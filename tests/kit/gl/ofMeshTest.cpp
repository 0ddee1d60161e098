/*
 * Tests ofMesh: loading ASCII PLY text, what a failed load leaves behind, the revision counter,
 * clear, and drawing an indexed line list. Each test gets a fresh directory under /tmp, and
 * TearDown deletes it. write puts the bytes at one fixed file name there, and loadBytes writes and
 * then loads with stderr swallowed. Load tests read the OF_LOG_ERROR count before and after a
 * load. Malformed-file cases fill the mesh first, so an empty result shows the failed load cleared
 * it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "support/GlTest.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMesh.h"

namespace {

class ofMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array and not a
        // string literal; when it returns null, the ASSERT ends SetUp.
        char pattern[] = "/tmp/ofMeshTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // rm -rf removes the directory together with any model.ply in it; the command's exit status is
    // ignored.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Every call writes the same path, so each write replaces the last one. Binary mode keeps \r\n
    // pairs and embedded NUL bytes exactly as given.
    std::string write(const std::string& bytes) {
        const std::string path = dir + "/model.ply";
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before any load.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Loads quietly: the loader's error lines are expected here.
    void loadBytes(ofMesh& mesh, const std::string& bytes) {
        const std::string path = write(bytes);
        // The capture must be ended by GetCapturedStderr; the captured text is discarded.
        testing::internal::CaptureStderr();
        mesh.load(path);
        testing::internal::GetCapturedStderr();
    }

    // Leaves two vertices and two indices, so a load that fails to clear shows up as nonzero
    // counts.
    static void fillWithSomething(ofMesh& mesh) {
        mesh.clear();
        mesh.addVertex(ofVec3f(1, 2, 3));
        mesh.addVertex(ofVec3f(4, 5, 6));
        mesh.addIndex(0);
        mesh.addIndex(1);
    }

    std::string dir;
};

// Uses CRLF line endings, a comment line, an unused nx property, leading spaces and an exponent
// (3e1 = 30), so a plain parse is not enough to pass.
const char* kSmallPly =
    "ply\r\n"
    "format ascii 1.0\r\n"
    "comment made by hand\r\n"
    "element vertex 4\r\n"
    "property float x\r\n"
    "property float y\r\n"
    "property float z\r\n"
    "property float nx\r\n"
    "element face 2\r\n"
    "property list uchar int vertex_indices\r\n"
    "end_header\r\n"
    "0 0 0 9\r\n"
    "1.5 -2 3e1 9\r\n"
    "  4 5 6 9\r\n"
    "7 8 9 9\r\n"
    "3 0 1 2\r\n"
    "2 2 3\r\n";

}  // namespace

TEST_F(ofMeshTest, ReadsVertexPositionsAndFaceIndexLists) {
    ofMesh mesh;
    // The mode is set before loading so the test can check that load keeps it.
    mesh.setMode(OF_PRIMITIVE_LINES);
    // A snapshot of the error count, so errors logged by earlier tests do not matter.
    const int errors = ofGetLogCount(OF_LOG_ERROR);
    mesh.load(write(kSmallPly));
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), errors);
    ASSERT_EQ(mesh.getNumVertices(), 4u);
    EXPECT_EQ(mesh.getVertex(1), ofVec3f(1.5f, -2, 30));
    EXPECT_EQ(mesh.getVertex(3), ofVec3f(7, 8, 9));
    // The face lists are appended in file order: "3 0 1 2" gives 0, 1, 2 and "2 2 3" gives 2, 3.
    EXPECT_EQ(mesh.getIndices(), (std::vector<ofIndexType>{0, 1, 2, 2, 3}));
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINES);
}

TEST_F(ofMeshTest, SkipsElementsAndPropertiesItDoesNotUse) {
    ofMesh mesh;
    // Properties are read in header order (red, z, x, y, a float list). "200 3 1 2 2 0.5 0.5" is
    // red 200, z 3, x 1, y 2 and a two-entry list, giving (1, 2, 3). The edge element is read
    // past, and the face "2 1 0" under the name vertex_index gives indices 1, 0.
    loadBytes(mesh,
              "ply\nformat ascii 1.0\n"
              "element vertex 2\nproperty uchar red\nproperty float z\nproperty float x\n"
              "property float y\nproperty list uchar float extras\n"
              "element edge 1\nproperty int vertex1\nproperty int vertex2\n"
              "element face 1\nproperty list uchar int vertex_index\n"
              "end_header\n"
              "200 3 1 2 2 0.5 0.5\n"
              "100 6 4 5 0\n"
              "0 1\n"
              "2 1 0\n");
    ASSERT_EQ(mesh.getNumVertices(), 2u);
    EXPECT_EQ(mesh.getVertex(0), ofVec3f(1, 2, 3));
    EXPECT_EQ(mesh.getVertex(1), ofVec3f(4, 5, 6));
    EXPECT_EQ(mesh.getIndices(), (std::vector<ofIndexType>{1, 0}));
}

// Only x, y and z are kept, and each is judged as the float it becomes; whatever else a vertex
// carries is read past, however large.
TEST_F(ofMeshTest, JudgesOnlyTheValuesItKeepsAndThoseAsFloats) {
    const std::string header =
        "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\nproperty float y\n"
        "property float z\nproperty double time\nproperty list uchar double samples\n"
        "end_header\n";
    // The values of this case must come back exactly as this float, not as infinity.
    const float largest = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        const char* values;
        ofVec3f vertex;
    } cases[] = {
        {"the largest float as %.9g writes it", "3.40282347e+38 -3.40282347e+38 1 0 0",
         ofVec3f(largest, -largest, 1)},
        {"just short of halfway past the largest float", "1 3.4028235677e38 2 0 0",
         ofVec3f(1, largest, 2)},
        {"a double time of 1e300 nothing keeps", "1 2 3 1e300 0", ofVec3f(1, 2, 3)},
        {"a list of doubles nothing keeps", "1 2 3 0 3 -1e300 1e300 4e-320", ofVec3f(1, 2, 3)},
    };
    // Each case loads into a new mesh, so cases cannot affect one another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofMesh mesh;
        const int errors = ofGetLogCount(OF_LOG_ERROR);
        loadBytes(mesh, header + c.values + "\n");
        EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), errors);
        EXPECT_EQ(mesh.getNumVertices(), 1u);
        EXPECT_EQ(mesh.getVertex(0), c.vertex);
    }
}

// Every malformed file leaves the mesh empty (whatever it held before) and logs an error.
TEST_F(ofMeshTest, MalformedFilesLeaveTheMeshEmpty) {
    const std::string header =
        "ply\nformat ascii 1.0\nelement vertex 2\nproperty float x\nproperty float y\n"
        "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n";
    // bytes is a std::string so that the NUL case can keep its embedded zero byte.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"not a ply", "solid cube\nfacet normal 0 0 1\n"},
        {"binary format", "ply\nformat binary_little_endian 1.0\nelement vertex 1\n"
                          "property float x\nend_header\n\x01\x02\x03\x04"},
        {"no end of header", "ply\nformat ascii 1.0\nelement vertex 1\nproperty float x\n"},
        {"no format line", "ply\nelement vertex 1\nproperty float x\nend_header\n1\n"},
        {"property before element", "ply\nformat ascii 1.0\nproperty float x\nend_header\n"},
        {"negative count", "ply\nformat ascii 1.0\nelement vertex -1\nproperty float x\n"
                           "end_header\n"},
        {"count past 64 bits", "ply\nformat ascii 1.0\nelement vertex 99999999999999999999999\n"
                               "property float x\nend_header\n1\n"},
        {"huge count, no values", "ply\nformat ascii 1.0\nelement vertex 4000000000\n"
                                  "property float x\nend_header\n1 2 3\n"},
        {"vertices cut short", header + "0 0 0\n1 1\n"},
        {"not a number", header + "0 0 0\n1 one 1\n2 0 1\n"},
        {"nan coordinate", header + "0 0 0\nnan 1 1\n2 0 1\n"},
        {"coordinate above float range", header + "0 0 0\n1e300 1 1\n2 0 1\n"},
        {"coordinate below float range", header + "0 0 0\n1 1 -1e300\n2 0 1\n"},
        {"coordinate just past the largest float", header + "0 0 0\n1 3.5e38 1\n2 0 1\n"},
        {"coordinate of 1e39", header + "0 0 0\n1 1 1e39\n2 0 1\n"},
        {"coordinate just past halfway beyond the largest float",
         header + "0 0 0\n3.4028235678e38 1 1\n2 0 1\n"},
        {"index past the vertices", header + "0 0 0\n1 1 1\n2 0 2\n"},
        {"negative index", header + "0 0 0\n1 1 1\n2 0 -1\n"},
        {"fractional index", header + "0 0 0\n1 1 1\n2 0 0.5\n"},
        {"list longer than the data", header + "0 0 0\n1 1 1\n200 0 1\n"},
        {"negative list length", header + "0 0 0\n1 1 1\n-2 0 1\n"},
        {"NUL inside a number", header + "0 0 0\n1 1" + std::string(1, '\0') + "1\n2 0 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ofMesh mesh;
        // The mesh already holds data, so each case also checks that a failed load empties it.
        fillWithSomething(mesh);
        const int errors = ofGetLogCount(OF_LOG_ERROR);
        loadBytes(mesh, c.bytes);
        EXPECT_EQ(mesh.getNumVertices(), 0u);
        EXPECT_EQ(mesh.getNumIndices(), 0u);
        // Exactly one error per malformed file: none means the fault went unnoticed, two means it
        // was reported twice.
        EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), errors + 1);
    }
}

TEST_F(ofMeshTest, MissingFileLeavesTheMeshEmpty) {
    ofMesh mesh;
    fillWithSomething(mesh);
    testing::internal::CaptureStderr();
    mesh.load(dir + "/no-such-model.ply");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(mesh.getNumVertices(), 0u);
    // Only the file name in the message is checked; the error count is not.
    EXPECT_NE(log.find("no-such-model.ply"), std::string::npos) << log;
}

// Random bytes, and the small model with bytes changed at random: never a crash, and whatever
// loads keeps every index on a vertex.
TEST_F(ofMeshTest, AnyBytesLoadSafely) {
    // A fixed seed gives the same bytes on every run, so a failing round can be reproduced from
    // its number.
    std::mt19937 random(1234);
    const std::string valid = kSmallPly;
    for (int round = 0; round < 300; round++) {
        std::string bytes;
        // Even rounds are 0 to 399 random bytes; every fourth round also gets a plausible ply and
        // format header, so parsing gets past the first two lines.
        if (round % 2 == 0) {
            bytes.resize(random() % 400);
            for (char& b : bytes) b = (char)(random() % 256);
            if (round % 4 == 0) bytes = "ply\nformat ascii 1.0\n" + bytes;
        } else {
            bytes = valid;
            const int changes = 1 + (int)(random() % 4);
            // Odd rounds overwrite 1 to 4 positions of kSmallPly; the same position may be picked
            // twice.
            for (int k = 0; k < changes; k++) bytes[random() % bytes.size()] = (char)(random() % 256);
        }
        ofMesh mesh;
        loadBytes(mesh, bytes);
        // A loaded mesh may be empty; any indices it does keep must each be below the vertex
        // count.
        for (ofIndexType i : mesh.getIndices()) ASSERT_LT(i, mesh.getNumVertices()) << round;
    }
}

TEST_F(ofMeshTest, ChangesCountRevisionsAndClearKeepsTheMode) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    unsigned long r = mesh.getRevision();
    mesh.addVertex(ofVec3f(1, 1, 1));
    EXPECT_GT(mesh.getRevision(), r);
    r = mesh.getRevision();
    mesh.addIndex(0);
    EXPECT_GT(mesh.getRevision(), r);
    r = mesh.getRevision();
    // The non-const getVertices is expected to count as a change by itself, since the caller may
    // write through it.
    mesh.getVertices()[0].x = 5;            // written through the list itself
    EXPECT_GT(mesh.getRevision(), r);
    r = mesh.getRevision();
    // A const reference selects the const getVertices overload, which must not bump the revision.
    const ofMesh& view = mesh;
    EXPECT_EQ(view.getVertices()[0].x, 5);
    EXPECT_EQ(mesh.getRevision(), r);       // reading is no change
    mesh.clear();
    EXPECT_GT(mesh.getRevision(), r);
    EXPECT_EQ(mesh.getNumVertices(), 0u);
    EXPECT_EQ(mesh.getNumIndices(), 0u);
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINES);
}

// The list-drawn mesh: pairs over the indices, and a pair with an index that names no vertex is
// skipped without shifting the pairs after it.
class ofMeshDrawTest : public GlTest {};

// Indices {0, 7, 2, 3, 0} form the pairs (0, 7) and (2, 3), with a lone 0 left over. (0, 7) names
// no vertex and is skipped. (2, 3) is the line at y 30.5 through pixel (25, 30). Row 10 stays dark
// because vertices 0 and 1 are never paired.
TEST_F(ofMeshDrawTest, LineListSkipsPairsWithIndicesPastTheVertices) {
    ofMesh mesh;
    mesh.setMode(OF_PRIMITIVE_LINES);
    mesh.addVertex(ofVec3f(10.5f, 10.5f, 0));
    mesh.addVertex(ofVec3f(40.5f, 10.5f, 0));
    mesh.addVertex(ofVec3f(10.5f, 30.5f, 0));
    mesh.addVertex(ofVec3f(40.5f, 30.5f, 0));
    mesh.addIndices(std::vector<ofIndexType>{0, 7, 2, 3, 0});
    mesh.draw();
    EXPECT_EQ(GlContext::readWindowPixel(25, 30), ofColor(255, 255, 255, 255));
    EXPECT_EQ(GlContext::readWindowPixel(25, 10), ofColor(0, 0, 0, 0));
}
