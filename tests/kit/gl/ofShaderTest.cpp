#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/AllocationCounter.h"
#include "support/GlTest.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofShader.h"
#include "ofTexture.h"

namespace {

// Passes position and texture coordinate on, but swaps red and blue of the vertex colour, so a
// draw shows whether this stage ran.
const char* kSwizzleVert =
    "#version 120\n"
    "void main() {\n"
    "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "    gl_FrontColor = gl_Color.bgra;\n"
    "}\n";
// The fixed pipeline's modulation, with red and blue of the texel swapped.
const char* kSwizzleFrag =
    "#version 120\n"
    "#extension GL_ARB_texture_rectangle : enable\n"
    "uniform sampler2DRect tex0;\n"
    "void main() {\n"
    "    gl_FragColor = texture2DRect(tex0, gl_TexCoord[0].xy).bgra * gl_Color;\n"
    "}\n";
const char* kBroken = "#version 120\nvoid main() { this is not glsl }\n";
const char* kUniformFrag =
    "#version 120\n"
    "uniform float level;\n"
    "uniform vec2 pair;\n"
    "uniform vec3 triple;\n"
    "uniform mat4 world;\n"
    "uniform int which;\n"
    "void main() {\n"
    "    if (which == 0) gl_FragColor = vec4(level, pair, 1.0);\n"
    "    else if (which == 1) gl_FragColor = vec4(triple, 1.0);\n"
    "    else gl_FragColor = world * vec4(1.0, 0.0, 0.0, 0.0);\n"
    "}\n";

class ofShaderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        char pattern[] = "/tmp/ofShaderTest.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // One texel (255, 255, 128) to draw through the programs.
        texture.allocate(1, 1, GL_RGBA8);
        const unsigned char texel[] = {255, 255, 128, 255};
        glBindTexture(GL_TEXTURE_RECTANGLE, texture.getTextureId());
        glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    // Absolute, so it does not depend on the data root. A null text leaves the file missing.
    std::string file(const std::string& name, const char* text) {
        const std::string path = dir + "/" + name;
        if (text != nullptr) std::ofstream(path) << text;
        return path;
    }

    // The texel drawn with colour (255, 128, 0) through the shader, read back.
    ofColor drawThrough(ofShader& shader) {
        GlContext::reset();
        ofSetColor(255, 128, 0, 255);
        shader.begin();
        texture.draw(5, 5, 4, 4);
        shader.end();
        ofSetColor(255);
        return GlContext::readWindowPixel(6, 6);
    }

    std::string dir;
    ofTexture texture;
};

// The texel (255, 255, 128) times the colour (255, 128, 0), with red and blue swapped in the
// colour by the vertex stage, in the texel by the fragment stage, or in both.
const ofColor kFixed(255, 128, 0, 255);
const ofColor kVertexRan(0, 128, 128, 255);
const ofColor kFragmentRan(128, 128, 0, 255);
const ofColor kBothRan(0, 128, 255, 255);

struct LoadCase {
    const char* name;
    const char* vert;                         // null: the file is missing
    const char* frag;
    bool loaded;
    ofColor drawn;
    const char* namedInLog;                   // a file the error must name, or null for none
};

const LoadCase kLoadCases[] = {
    {"both stages good", kSwizzleVert, kSwizzleFrag, true, kBothRan, nullptr},
    {"both files missing", nullptr, nullptr, false, kFixed, "b.frag"},
    {"broken fragment, vertex kept", kSwizzleVert, kBroken, true, kVertexRan, "b.frag"},
    {"missing vertex, fragment kept", nullptr, kSwizzleFrag, true, kFragmentRan, "a.vert"},
    {"both broken", kBroken, kBroken, false, kFixed, "a.vert"},
    {"empty vertex, missing fragment", "", nullptr, false, kFixed, "a.vert"},
};

}  // namespace

// What can be read and compiled is linked; a missing stage falls to the fixed pipeline; with no
// stage at all the program is never used and draws are texture times colour.
TEST_F(ofShaderTest, LinksWhatCompilesAndFallsBackToTheFixedPipeline) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        const std::string vert = file("a.vert", c.vert);
        const std::string frag = file("b.frag", c.frag);
        ofShader shader;
        const int errors = ofGetLogCount(OF_LOG_ERROR);
        testing::internal::CaptureStderr();
        const bool ok = shader.load(vert, frag);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, c.loaded);
        EXPECT_EQ(shader.isLoaded(), c.loaded);
        if (c.namedInLog != nullptr) {
            EXPECT_GT(ofGetLogCount(OF_LOG_ERROR), errors);
            EXPECT_NE(log.find(c.namedInLog), std::string::npos) << log;
        } else {
            EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), errors) << log;
        }
        EXPECT_TRUE(ColorNear(drawThrough(shader), c.drawn, 2));
        std::remove(vert.c_str());
        std::remove(frag.c_str());
    }
}

TEST_F(ofShaderTest, ProgramWithoutStagesIsNeverPutInUse) {
    ofShader shader;
    testing::internal::CaptureStderr();
    shader.load(file("none.vert", nullptr), file("none.frag", nullptr));
    testing::internal::GetCapturedStderr();
    GLuint other = 0;
    {
        // Another program in use stays in use through the empty one's begin, setters and end.
        ofShader good;
        ASSERT_TRUE(good.load(file("g.vert", kSwizzleVert), file("g.frag", kSwizzleFrag)));
        good.begin();
        other = good.getProgram();
        shader.begin();
        shader.setUniform1f("level", 1);
        shader.end();
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        EXPECT_EQ((GLuint)current, other);
        good.end();
    }
    shader.begin();
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    shader.end();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(ofShaderTest, LoadByBaseNameReadsVertAndFrag) {
    file("screen.vert", kSwizzleVert);
    file("screen.frag", kSwizzleFrag);
    ofShader shader;
    EXPECT_TRUE(shader.load(dir + "/screen"));
    EXPECT_TRUE(ColorNear(drawThrough(shader), kBothRan, 2));
}

// Uniforms go to the program in use untransposed; a name the program lacks is ignored.
TEST_F(ofShaderTest, UniformsReachTheProgramAndUnknownNamesAreIgnored) {
    ofShader shader;
    ASSERT_TRUE(shader.load(file("u.vert", kSwizzleVert), file("u.frag", kUniformFrag)));
    auto drawWith = [&](int which) {
        glUniform1i(glGetUniformLocation(shader.getProgram(), "which"), which);
        ofRect(0, 0, 2, 2);
        return GlContext::readWindowPixel(1, 1);
    };
    shader.begin();
    shader.setUniform1f("level", 0.2f);
    shader.setUniform2f(std::string("pair"), 0.4f, 0.6f);
    shader.setUniform1f("noSuchUniform", 1.0f);
    shader.setUniform3f("noSuchUniform", 1, 2, 3);
    EXPECT_TRUE(ColorNear(drawWith(0), ofColor(51, 102, 153, 255)));
    const float triple[3] = {0.6f, 0.4f, 0.2f};
    shader.setUniform3fv("triple", triple);
    EXPECT_TRUE(ColorNear(drawWith(1), ofColor(153, 102, 51, 255)));
    // The first four stored floats are the matrix's first column in GLSL.
    ofMatrix4x4 m;
    m._mat[0][0] = 0.2f;
    m._mat[0][1] = 0.4f;
    m._mat[0][2] = 0.6f;
    m._mat[0][3] = 1.0f;
    shader.setUniformMatrix4f("world", m);
    shader.setUniformMatrix4f("noSuchMatrix", m);
    EXPECT_TRUE(ColorNear(drawWith(2), ofColor(51, 102, 153, 255)));
    shader.end();
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);

    // Out of use the setters do nothing, not even to the program that is in use now.
    shader.setUniform1f("level", 0.9f);
    shader.begin();
    EXPECT_TRUE(ColorNear(drawWith(0), ofColor(51, 102, 153, 255)));
    shader.end();
}

TEST_F(ofShaderTest, SettingUniformsEachFrameAllocatesNothing) {
    ofShader shader;
    ASSERT_TRUE(shader.load(file("u.vert", kSwizzleVert), file("u.frag", kUniformFrag)));
    const float origin[3] = {1, 2, 3};
    const ofMatrix4x4 m;
    auto frame = [&] {
        shader.begin();
        shader.setUniform1f("level", 0.5f);
        shader.setUniform2f("pair", 450, 550);
        shader.setUniform3fv("triple", origin);
        shader.setUniformMatrix4f("world", m);
        shader.setUniform1f("noSuchUniform", 1);
        shader.end();
    };
    frame();
    const long before = AllocationCounter::count();
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(AllocationCounter::count(), before);
}
