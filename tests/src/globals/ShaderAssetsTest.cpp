// The game's own GLSL programs, from the assets beside the executable: each compiles and links
// with both its stages, and keeps the uniforms its users set (a uniform the compiler dropped as
// unused would silently take nothing).
#include <GL/glew.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ofLog.h"
#include "ofShader.h"
#include "support/GlTest.h"

namespace {

struct ProgramCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    std::vector<const char*> uniforms;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << c.name;
}

class ShaderAssetsTest : public GlTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ShaderAssetsTest, CompilesLinksAndKeepsItsUniforms) {
    const ProgramCase& c = GetParam();
    int errors = ofGetLogCount(OF_LOG_ERROR);
    ofShader shader;
    ASSERT_TRUE(shader.load(c.vertex, c.fragment, ""));
    // A stage that failed would have been left out with an error, the rest linked without it.
    EXPECT_EQ(ofGetLogCount(OF_LOG_ERROR), errors) << "a stage of " << c.name << " failed";

    GLuint program = shader.getProgram();
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    for (const char* uniform : c.uniforms) {
        EXPECT_NE(glGetUniformLocation(program, uniform), -1) << c.name << " lacks " << uniform;
    }
    // Set through the kit as the game does: no GL error.
    shader.begin();
    for (const char* uniform : c.uniforms) {
        if (std::string(uniform) == "world") {
            shader.setUniformMatrix4f(uniform, ofMatrix4x4());
        } else if (std::string(uniform) == "origin") {
            const float boat[3] = {1.0f, 2.0f, 0.0f};
            shader.setUniform3fv(uniform, boat, 1);
        } else if (std::string(uniform) == "textureSize") {
            shader.setUniform2f(uniform, 450.0f, 550.0f);
        } else {
            shader.setUniform1f(uniform, 1.0f);
        }
    }
    shader.end();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ShaderAssetsTest,
    ::testing::Values(
        ProgramCase{"blurHorizontal", "blurHorizontal.vert", "blur.frag", {}},
        ProgramCase{"blurVertical", "blurVertical.vert", "blur.frag", {}},
        ProgramCase{"crt", "crt.vert", "crt.frag", {"distortion", "textureSize"}},
        ProgramCase{"sonar", "sonar.vert", "sonar.frag",
                    {"world", "origin", "range", "speed", "time"}}),
    [](const ::testing::TestParamInfo<ProgramCase>& program) {
        return std::string(program.param.name);
    });

}  // namespace
