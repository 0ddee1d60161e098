/*
 * Tests loading line models into Mesh. A table of OBJ-style texts is checked for exact vertices,
 * index pairs and draw mode. Fixture tests then cover reloading, missing paths, file extensions,
 * random and oversized input, and the shipped models. The MeshLoad fixture makes a fresh temporary
 * directory for each test, writes each input file there with write, and deletes them all in
 * TearDown, so load always reads a real file. Each mesh is set to line mode before loading, and
 * the tests expect load to replace vertices and indices but keep that mode.
 */
#include "base/Mesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A scratch directory of model files, removed with the fixture.
class MeshLoad : public ::testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the real directory name
    // afterwards. The assertion stops the test before any file is written if creation fails.
    void SetUp() override {
        char pattern[] = "/tmp/meshTestXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The mode is set before any load so the tests can check that loading leaves it unchanged.
        mesh.setMode(OF_PRIMITIVE_LINES);
    }
    // Files are removed first because rmdir only removes an empty directory. The subdirectory made
    // in DirectoryNamedLikeAModelEmptiesTheMesh is removed by that test itself.
    void TearDown() override {
        for (const std::string& path : written) {
            std::remove(path.c_str());
        }
        rmdir(dir.c_str());
    }
    // Bytes are written unchanged in binary mode, so carriage returns and NUL bytes reach the
    // loader as given. The stream closes at return, so the file is complete before load opens it.
    // Writing a name twice overwrites the file and lists its path twice; the second std::remove
    // then just fails quietly.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        written.push_back(path);
        return path;
    }
    // Every table case uses the same name, model.obj, whose lower-case extension selects the
    // line-model reader.
    void loadText(const std::string& bytes) { mesh.load(write("model.obj", bytes)); }

    // Indices must stay below the vertex count so drawing never reads past the vertex array.
    // Inside a helper, ASSERT_LT only ends this check at the first bad index; the calling test
    // carries on but is marked failed.
    void expectEveryIndexNamesAVertex() const {
        for (ofIndexType index : mesh.getIndices()) {
            ASSERT_LT(index, mesh.getNumVertices());
        }
    }

    std::string dir;
    std::vector<std::string> written;
    Mesh mesh;
};

// Holds the file text and the exact vertices and zero-based indices expected after load. Face
// records are one-based in the text, so "f 1 2" expects {0, 1}.
struct ModelCase {
    const char* name;
    std::string text;
    std::vector<ofVec3f> vertices;
    std::vector<ofIndexType> indices;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

const ofVec3f p1(1, 2, 3);
const ofVec3f p2(4, 5, 6);
const ofVec3f p3(7, 8, 9);
const ofVec3f p4(10, 11, 12);
const ofVec3f p5(13, 14, 15);
// A shared prefix of p1 to p4 for cases that need more than two vertices to index.
const std::string fourVertices = "v 1 2 3\nv 4 5 6\nv 7 8 9\nv 10 11 12\n";

// The table expects the following. Lines may end in LF, CRLF or CR. Lines whose first non-blank
// character is # are skipped. Only lower-case v and f records count. A v record reads three
// numbers, with missing ones as zero and extra ones ignored. An f index keeps only the part before
// a slash, so 3/1/2 gives 2. Every index must lie between 1 and the final vertex count, or the
// whole record is dropped, and a record with an odd count is dropped too.
std::vector<ModelCase> modelCases() {
    return {
        {"LineFeeds", "v 1 2 3\nv 4 5 6\nf 1 2\n", {p1, p2}, {0, 1}},
        {"CarriageReturnLineFeeds", "v 1 2 3\r\nv 4 5 6\r\nf 1 2\r\n", {p1, p2}, {0, 1}},
        {"CarriageReturns", "v 1 2 3\rv 4 5 6\rf 1 2\r", {p1, p2}, {0, 1}},
        {"LastLineWithoutBreak", "v 1 2 3\nv 4 5 6\nf 1 2", {p1, p2}, {0, 1}},
        {"CommentInFirstColumn", "#v 9 9 9\n# v 9 9 9\nv 1 2 3\n", {p1}, {}},
        {"HashAfterLeadingWhiteSpace", "  # v 9 9 9\n\t#v 9 9 9\nv 1 2 3\n", {p1}, {}},
        {"LeadingWhiteSpace", "   \tv 1 2 3\n \t f 1 1\n", {p1}, {0, 0}},
        {"RepeatedAndTrailingWhiteSpace", "v  1\t\t2 \v3  \f\nf 1   1\t \n", {p1}, {0, 0}},
        {"UpperCaseKeywordsIgnored", "V 9 9 9\nv 1 2 3\nF 1 1\n", {p1}, {}},
        {"FourNumbers", "v 1 2 3 4\n", {p1}, {}},
        {"NonNumbersReadZero", "v a b c\n", {ofVec3f(0, 0, 0)}, {}},
        {"LeadingNumberOfEachToken", "v 1e1 .5 2x\n", {ofVec3f(10, 0.5f, 2)}, {}},
        {"ShortRecordsReadZeros", "v 1 2\nv 7\nv\n", {ofVec3f(1, 2, 0), ofVec3f(7, 0, 0), ofVec3f(0, 0, 0)}, {}},
        {"SlashedIndices", fourVertices + "f 3/1/2 4//7\n", {p1, p2, p3, p4}, {2, 3}},
        {"PairingAcrossRecords", fourVertices + "v 13 14 15\nf 1 2 3\nf 4 5\n", {p1, p2, p3, p4, p5}, {0, 1, 2, 3, 4}},
        {"VerticesOnly", fourVertices, {p1, p2, p3, p4}, {}},
        {"BlankLinesAnywhere", "\n\n   \nv 1 2 3\n\n \t \nv 4 5 6\n\n\n\n", {p1, p2}, {}},
        {"EmptyFaceAddsNothing", "v 1 2 3\nv 4 5 6\nf\nf 2 1\n", {p1, p2}, {1, 0}},
        {"FaceBeforeItsVertices", "f 2 1\nv 1 2 3\nv 4 5 6\n", {p1, p2}, {1, 0}},
        {"OtherRecordsIgnored", "vt 1 2\nvn 1 2 3\nl 1 2\no boat\ng hull\ns 1\nusemtl m\nv 1 2 3\n", {p1}, {}},
        {"EmptyFile", "", {}, {}},
        // Records naming no vertex are dropped whole, so the others keep their pairing.
        {"DropsRecordBeyondCount", "v 1 2 3\nv 4 5 6\nf 1 2\nf 2 3\nf 2 1\n", {p1, p2}, {0, 1, 1, 0}},
        {"DropsRecordWithZero", "v 1 2 3\nv 4 5 6\nf 0 1\nf 1 2\n", {p1, p2}, {0, 1}},
        {"DropsRecordWithNegative", "v 1 2 3\nv 4 5 6\nf -1 1\nf 1 2\n", {p1, p2}, {0, 1}},
        {"DropsRecordWithNonNumber", "v 1 2 3\nv 4 5 6\nf 1 x\nf 1 2\n", {p1, p2}, {0, 1}},
        {"DropsOddRecordWhole", "v 1 2 3\nv 4 5 6\nf 1 2 7\nf 2 1\n", {p1, p2}, {1, 0}},
        {"DropsHugeIndex", "v 1 2 3\nv 4 5 6\nf 1 4294967297\nf 99999999999 1\nf 1 2\n", {p1, p2}, {0, 1}},
        {"DropsIntMinIndex", "v 1 2 3\nf -2147483648 1\nf 1 1\n", {p1}, {0, 0}},
        {"NoVerticesDropsAll", "f 1 2\nf 3 4\n", {}, {}},
    };
}

// Runs the MeshLoad fixture once per ModelCase, each in its own temporary directory.
class MeshLoadCases : public MeshLoad, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(MeshLoadCases, ReadsTheLineModel) {
    const ModelCase& c = GetParam();
    loadText(c.text);
    // ASSERT rather than EXPECT: with a wrong count, the loop below could call getVertex past the
    // end.
    ASSERT_EQ(mesh.getNumVertices(), c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i) {
        EXPECT_EQ(mesh.getVertex(i), c.vertices[i]) << "vertex " << i;
    }
    // Comparing whole vectors checks both order and length, so a dropped record and a shifted
    // pairing both show.
    EXPECT_EQ(mesh.getIndices(), c.indices);
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINES);
}

// The generator turns each case's name into the test name, so names must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Mesh, MeshLoadCases, ::testing::ValuesIn(modelCases()),
                         [](const ::testing::TestParamInfo<ModelCase>& testInfo) { return std::string(testInfo.param.name); });

// Load must clear the old data first: b.obj's index 1 names its own single vertex, p2, and no
// vertex left over from a.obj.
TEST_F(MeshLoad, SecondLoadReplacesTheFirst) {
    mesh.load(write("a.obj", fourVertices + "f 1 2\nf 3 4\n"));
    mesh.load(write("b.obj", "v 4 5 6\nf 1 1\n"));
    ASSERT_EQ(mesh.getNumVertices(), 1u);
    EXPECT_EQ(mesh.getVertex(0), p2);
    EXPECT_EQ(mesh.getIndices(), std::vector<ofIndexType>({0, 0}));
}

// A path that cannot be opened leaves an empty mesh rather than the previous model, and the line
// mode stays.
TEST_F(MeshLoad, MissingFileEmptiesALoadedMesh) {
    mesh.load(write("a.obj", fourVertices + "f 1 2\n"));
    ASSERT_EQ(mesh.getNumVertices(), 4u);
    mesh.load(dir + "/missing.obj");
    EXPECT_EQ(mesh.getNumVertices(), 0u);
    EXPECT_EQ(mesh.getNumIndices(), 0u);
    EXPECT_EQ(mesh.getMode(), OF_PRIMITIVE_LINES);
}

// A directory passes the .obj extension check, and loading it is expected to leave the mesh empty.
TEST_F(MeshLoad, DirectoryNamedLikeAModelEmptiesTheMesh) {
    mesh.load(write("a.obj", fourVertices));
    std::string sub = dir + "/folder.obj";
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    mesh.load(sub);
    // The subdirectory is removed here because TearDown's rmdir of dir needs dir to be empty.
    rmdir(sub.c_str());
    EXPECT_EQ(mesh.getNumVertices(), 0u);
}

// Only a lower-case ".obj" is a line model; the rest is the toolkit's PLY reader's.
TEST_F(MeshLoad, OtherExtensionsGoToThePlyReader) {
    // A minimal ASCII PLY with three vertices and one triangle; only its vertex count is checked.
    const std::string ply =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
        "element face 1\nproperty list uchar int vertex_indices\nend_header\n"
        "1 2 3\n4 5 6\n7 8 9\n3 0 1 2\n";
    const std::string asModel = fourVertices + "f 1 2\n";
    struct Case {
        const char* name;
        const char* fileName;
        std::string bytes;
        size_t vertices;
    };
    // The vertex count shows which reader ran. 3 means the PLY was parsed, 0 means a line model
    // went to the PLY reader and gave no vertices, and 4 means the line reader read fourVertices.
    const Case cases[] = {
        {"upper case holding PLY", "model.OBJ", ply, 3},
        {"mixed case holding PLY", "model.Obj", ply, 3},
        {"ply holding PLY", "model.ply", ply, 3},
        {"upper case holding a line model", "model2.OBJ", asModel, 0},
        {"no extension holding a line model", "model", asModel, 0},
        {"lower case holding a line model", "model.obj", asModel, 4},
    };
    for (const Case& c : cases) {
        // The same mesh is reused, so each count also confirms that the previous case's data was
        // replaced.
        mesh.load(write(c.fileName, c.bytes));
        EXPECT_EQ(mesh.getNumVertices(), c.vertices) << c.name;
    }
}

TEST_F(MeshLoad, BinaryBytesLeaveADrawableMesh) {
    // A fixed seed makes every run use the same 20 files, so a failure can be reproduced.
    std::mt19937 random(1234);
    for (int file = 0; file < 20; ++file) {
        // Each file is 64 KiB of random bytes, NULs and line breaks included; only the index
        // invariant is checked, not the contents.
        std::string bytes(64 * 1024, '\0');
        for (char& b : bytes) {
            b = static_cast<char>(random() & 0xff);
        }
        loadText(bytes);
        expectEveryIndexNamesAVertex();
    }
}

// Random records from a hostile alphabet: whatever the mix, every index names a vertex.
TEST_F(MeshLoad, HostileRecordsLeaveADrawableMesh) {
    // The tokens aim at the table's edge cases: upper-case keywords, zero and negative indices,
    // slashed indices, comments, values past float or int range, every line ending and a NUL byte.
    const std::string pieces[] = {"v", "f", "V", "1", "2", "7", "0", "-1", "3/1/2", "4//7", "x", "#", "1e40", "-1e40",
                                  "nan", "inf", "2147483648", " ", "\t", "\n", "\r", "\r\n", std::string(1, '\0')};
    std::mt19937 random(99);
    size_t facesSeen = 0;
    for (int file = 0; file < 300; ++file) {
        std::string bytes;
        for (int i = 0; i < 200; ++i) {
            // Pieces are joined with spaces, so 3/1/2 stays one token, while the line-break pieces
            // split records at random points.
            bytes += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
            bytes += ' ';
        }
        loadText(bytes);
        expectEveryIndexNamesAVertex();
        // The indices are summed so the final check proves the random files produced kept face
        // records, not just empty meshes.
        facesSeen += mesh.getNumIndices();
    }
    EXPECT_GT(facesSeen, 0u);   // the alphabet does produce kept records
}

TEST_F(MeshLoad, NulBytesAreTokenCharacters) {
    // The NUL after the second v makes that keyword differ from v, so its record is ignored and 9
    // 9 9 never becomes a vertex.
    const char bytes[] = "v 1 2 3\nv\0 9 9 9\nv 4 5 6\nf 1 2\0\nf 1 2\n";
    // sizeof counts the literal's closing terminator, which is dropped here; the string
    // constructor that takes a length keeps the embedded NULs.
    loadText(std::string(bytes, sizeof(bytes) - 1));
    ASSERT_EQ(mesh.getNumVertices(), 2u);
    EXPECT_EQ(mesh.getVertex(1), p2);
    // "2\0" still reads 2: the leading integer of the token.
    EXPECT_EQ(mesh.getIndices(), std::vector<ofIndexType>({0, 1, 0, 1}));
}

// Out-of-range floats must not drop their record or disturb later ones. Only the second vertex and
// the face are checked; the first vertex's values are left open.
TEST_F(MeshLoad, NumbersBeyondFloatRange) {
    loadText("v 1e999 -1e999 1e39\nv 1 2 3\nf 1 2\n");
    ASSERT_EQ(mesh.getNumVertices(), 2u);
    EXPECT_EQ(mesh.getVertex(1), p1);
    EXPECT_EQ(mesh.getIndices(), std::vector<ofIndexType>({0, 1}));
}

// The 100 MiB index is out of range, so its record is dropped and the indices are just {0, 1} from
// "f 1 2". The 1 MiB coordinate still yields a third vertex, with y read as 1.
TEST_F(MeshLoad, HundredMegabyteLine) {
    std::string longNumber(100u * 1024 * 1024, '9');
    loadText("v 1 2 3\nv 4 5 6\nf " + longNumber + " 1\nf 1 2\nv " + longNumber.substr(0, 1u << 20) + " 1 2\n");
    ASSERT_EQ(mesh.getNumVertices(), 3u);
    EXPECT_EQ(mesh.getVertex(2).y, 1);
    EXPECT_EQ(mesh.getIndices(), std::vector<ofIndexType>({0, 1}));
}

// One face record of 1,000,000 indices, which become 0, 1, 0, 1 and so on after conversion.
TEST_F(MeshLoad, MillionFaceTokens) {
    std::string record = "f";
    for (int i = 0; i < 500000; ++i) {
        record += " 1 2";
    }
    loadText("v 1 2 3\nv 4 5 6\n" + record + "\n");
    ASSERT_EQ(mesh.getNumIndices(), 1000000u);
    EXPECT_EQ(mesh.getIndex(999998), 0u);
    EXPECT_EQ(mesh.getIndex(999999), 1u);

    // One bad index among them drops the whole record.
    loadText("v 1 2 3\nv 4 5 6\n" + record + " 3\nf 2 2\n");
    // The appended 3 names no vertex, so the whole million-index record goes and only "f 2 2"
    // remains, as {1, 1}.
    EXPECT_EQ(mesh.getIndices(), std::vector<ofIndexType>({1, 1}));
}

TEST(MeshModels, ShippedModelsAreSegmentLists) {
    // The game's own models, copied next to the test executable. Each face record must be one
    // segment, or the pairing of every later record would shift.
    for (const char* name : {"boat.obj", "fish.obj"}) {
        std::ifstream file(name);
        ASSERT_TRUE(file.good()) << name;
        std::string line;
        size_t faces = 0;
        // This scan splits on white space only; it just counts each face record's tokens for
        // comparison with load.
        while (std::getline(file, line)) {
            std::istringstream tokens(line);
            std::string keyword;
            tokens >> keyword;
            if (keyword != "f") {
                continue;
            }
            std::string token;
            size_t count = 0;
            while (tokens >> token) {
                ++count;
            }
            EXPECT_EQ(count, 2u) << name << ": " << line;
            ++faces;
        }

        Mesh model;
        model.setMode(OF_PRIMITIVE_LINES);
        model.load(name);
        // More than ten vertices shows the file really parsed as a model rather than loading
        // empty.
        EXPECT_GT(model.getNumVertices(), 10u) << name;
        EXPECT_EQ(model.getNumIndices(), 2 * faces) << name;   // no record dropped
    }
}

}  // namespace
