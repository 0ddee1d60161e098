// The frame composition read back from the window and the buffers: the tint, the glow's decay,
// the downsample, the screen program's uniforms and where the picture lands in the window.
#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "globals/FBO.h"
#include "globals/Shader.h"
#include "ofMain.h"
#include "scenes/Scene.h"
#include "support/GlTest.h"
#include "testApp.h"

namespace {

// A scene that draws whatever the test asks for this frame.
class PaintScene : public Scene {
public:
    void begin() override {}
    void end() override {}
    void update() override {}
    void draw() override {
        if (paint) paint();
    }
    std::function<void()> paint;
};

void whiteRect(float x, float y, float w, float h) {
    ofSetColor(255, 255, 255, 255);
    ofRect(x, y, w, h);
}

void clearGlow() {
    FBO::blur.begin();
    FBO::blur.setActiveDrawBuffer(2);
    ofClear(0, 0, 0, 0);
    FBO::blur.end();
}

// Every texel of a texture, rows from its first row.
std::vector<unsigned char> readTexture(const ofTexture& texture) {
    std::vector<unsigned char> bytes((size_t)texture.getWidth() * (size_t)texture.getHeight() * 4);
    texture.bind();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_RECTANGLE, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
    texture.unbind();
    return bytes;
}

// The composition, with no screen program unless a test loads one: the numbers are the
// arithmetic of the blends and not of a particular shader.
class CompositionTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        static bool allocated = false;
        if (!allocated) {
            FBO::setup();
            allocated = true;
        }
        Shader::blurHorizontal.unload();
        Shader::blurVertical.unload();
        Shader::crt.unload();
        clearGlow();
        app.scenes.push_back(&scene);
        app.currentScene = app.scenes.begin();
    }

    void TearDown() override {
        ofClock::setManual(false);
        Shader::crt.unload();
    }

    // One frame as the runner draws it, without the swap, so the back buffer can be read.
    void frame() {
        GlContext::reset();
        ofViewport(ofRectangle(0, 0, (float)ofGetWidth(), (float)ofGetHeight()));
        ofSetupScreen();
        app.draw();
    }

    ofColor glow(int x, int y) { return GlContext::readTexel(FBO::blur.getTextureReference(2), x, y); }

    PaintScene scene;
    testApp app;
};

TEST_F(CompositionTest, BlackSceneShowsTheTint) {
    for (int i = 0; i < 3; i++) {
        frame();
        for (int y : {0, 275, 549}) {
            for (int x : {0, 225, 449}) {
                ofColor c = GlContext::readWindowPixel(x, y);
                EXPECT_EQ(c.r, 35) << x << "," << y;
                EXPECT_EQ(c.g, 35) << x << "," << y;
                EXPECT_EQ(c.b, 30) << x << "," << y;
            }
        }
    }
}

TEST_F(CompositionTest, SetupLeavesTheGlowTransparentBlackAndShownByDefault) {
    FBO::blur.begin();
    FBO::blur.setActiveDrawBuffer(2);
    ofClear(255, 255, 255, 255);
    FBO::blur.end();

    FBO::setup();

    EXPECT_EQ(FBO::blur.getDefaultTextureIndex(), 2);
    EXPECT_EQ(FBO::scene.getDefaultTextureIndex(), 0);
    EXPECT_EQ(FBO::blur.getWidth(), 112);
    EXPECT_EQ(FBO::blur.getHeight(), 137);
    EXPECT_EQ(FBO::scene.getWidth(), 450);
    EXPECT_EQ(FBO::scene.getHeight(), 550);
    std::vector<unsigned char> texels = readTexture(FBO::blur.getTextureReference(2));
    size_t lit = 0;
    for (unsigned char v : texels) lit += v != 0;
    EXPECT_EQ(lit, 0u);
}

// A white block in the first frame only: the glow under it starts full and then keeps 127/255
// of itself each frame, gone below 1/255 eight frames later; its alpha settles towards 128.
TEST_F(CompositionTest, GlowFallsBy127Of255EachFrame) {
    scene.paint = [] { whiteRect(100, 100, 100, 100); };
    frame();
    ofColor previous = glow(37, 37);
    EXPECT_TRUE(ColorNear(previous, ofColor(255, 255, 255, 255), 0));

    scene.paint = nullptr;
    for (int i = 1; i <= 8; i++) {
        frame();
        ofColor now = glow(37, 37);
        float rgb = previous.r * 127.0f / 255.0f;
        float alpha = previous.a * 127.0f / 255.0f + 128.0f * 128.0f / 255.0f;
        EXPECT_TRUE(ColorNear(now, ofColor((int)std::lround(rgb), (int)std::lround(rgb),
                                           (int)std::lround(rgb), (int)std::lround(alpha))))
            << "frame " << i;
        previous = now;
    }
    EXPECT_EQ(previous.r, 0);
    // Far from the block nothing ever entered the glow.
    EXPECT_EQ(glow(100, 120).r, 0);
}

// The glow shows over the window additively: the block of the frame before still lights the
// tint where it was, and nowhere else.
TEST_F(CompositionTest, GlowOfTheLastFrameShowsOverTheTint) {
    scene.paint = [] { whiteRect(100, 100, 100, 100); };
    frame();
    scene.paint = nullptr;
    frame();
    ofColor under = GlContext::readWindowPixel(150, 150);
    ofColor away = GlContext::readWindowPixel(350, 100);
    ofColor g = glow(37, 37);
    int expected = std::min(255, 35 + (int)std::lround(g.r * g.a / 255.0));
    EXPECT_NEAR(under.r, expected, 2);
    EXPECT_TRUE(ColorNear(away, ofColor(35, 35, 30, away.a), 0));
}

// The glow starts empty, so the first frame's glow is that frame's blur alone, weighted by its
// own alpha.
TEST_F(CompositionTest, FirstFrameGlowHoldsOnlyItsOwnBlur) {
    scene.paint = [] {
        ofSetColor(255, 255, 255, 255);
        ofRect(40, 40, 200, 8);
        ofSetColor(255, 128, 0, 255);
        ofRect(300, 300, 60, 60);
        // Scenes hand the colour back white.
        ofSetColor(255, 255, 255, 255);
    };
    frame();
    std::vector<unsigned char> blur = readTexture(FBO::blur.getTextureReference(0));
    std::vector<unsigned char> glowTexels = readTexture(FBO::blur.getTextureReference(2));
    ASSERT_EQ(blur.size(), glowTexels.size());
    int worst = 0;
    for (size_t i = 0; i < blur.size(); i += 4) {
        for (size_t c = 0; c < 3; c++) {
            int expected = (int)std::lround(blur[i + c] * blur[i + 3] / 255.0);
            worst = std::max(worst, std::abs(glowTexels[i + c] - expected));
        }
    }
    EXPECT_LE(worst, 1);
}

// With no pass to run, the newest blur is the plain downsampled scene: exactly what stretching
// the scene image to the small buffer's size gives.
class NoBlurPassTest : public CompositionTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoBlurPassTest, AddsThePlainDownsampledImage) {
    Shader::setup();
    FBO::scene.begin();
    ofClear(0, 0, 0, 0);
    whiteRect(201, 203, 5, 3);
    whiteRect(40, 400, 1, 100);
    FBO::scene.end();

    ofFbo reference;
    ofFbo::Settings settings;
    settings.width = 112;
    settings.height = 137;
    reference.allocate(settings);
    reference.begin();
    ofClear(0, 0, 0, 0);
    FBO::scene.draw(0, 0, 112, 137);
    reference.end();
    std::vector<unsigned char> expected = readTexture(reference.getTextureReference());

    FBO::generateBlur(GetParam());
    EXPECT_EQ(readTexture(FBO::blur.getTextureReference(0)), expected);

    // The control: one pass each way through the blur programs does change the picture.
    if (Shader::blurHorizontal.isLoaded() && Shader::blurVertical.isLoaded()) {
        FBO::generateBlur(1);
        EXPECT_NE(readTexture(FBO::blur.getTextureReference(0)), expected);
    } else {
        ADD_FAILURE() << "the blur programs did not load from the assets";
    }
    Shader::blurHorizontal.unload();
    Shader::blurVertical.unload();
    Shader::sonar.unload();
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, NoBlurPassTest, ::testing::Values(0, -1, -7));

// A mark drawn at 2-D (10, 50) in the scene buffer (origin bottom-left, y up) shows 10 pixels
// from the left and 50 from the top of the window.
TEST_F(CompositionTest, SceneBufferIsShownFirstRowAtTheTop) {
    scene.paint = [] { whiteRect(10, 50, 1, 1); };
    frame();
    ofColor mark = GlContext::readWindowPixel(10, 50);
    EXPECT_EQ(mark.r, 255);
    const std::pair<int, int> around[] = {{9, 50}, {11, 50}, {10, 49}, {10, 51}, {10, 550 - 1 - 50}};
    for (auto [x, y] : around) {
        EXPECT_LT(GlContext::readWindowPixel(x, y).r, 128) << x << "," << y;
    }
}

// Writes a screen program of the test's own that shows its uniforms as colour, into a directory
// of its own: the cases run side by side in processes of their own (and other checkouts' runs
// beside them), and one shared name let one case load the program while another rewrote or
// removed it. Empty if no directory could be made.
std::string writeProbeProgram() {
    std::string pattern = testing::TempDir() + "compositionProbe.XXXXXX";
    if (mkdtemp(&pattern[0]) == nullptr) return "";
    std::string base = pattern + "/probe";
    std::ofstream(base + ".vert") << "#version 120\n"
                                     "void main() {\n"
                                     "    gl_FrontColor = gl_Color;\n"
                                     "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                     "    gl_Position = ftransform();\n"
                                     "}\n";
    std::ofstream(base + ".frag") << "#version 120\n"
                                     "uniform float distortion;\n"
                                     "uniform vec2 textureSize;\n"
                                     "void main() {\n"
                                     "    gl_FragColor = vec4(distortion, textureSize / 1000.0, 1.0);\n"
                                     "}\n";
    return base;
}

struct DistortionCase {
    double seconds;
    float expected;
};

void PrintTo(const DistortionCase& c, std::ostream* os) { *os << "t=" << c.seconds << "s"; }

class DistortionTest : public CompositionTest, public ::testing::WithParamInterface<DistortionCase> {};

// "distortion" follows the time since start; both draws go through the screen program, the
// scene with its own size and then the glow, added, with the blur buffer's size.
TEST_P(DistortionTest, SwingsWithTheTimeSinceStart) {
    std::string base = writeProbeProgram();
    ASSERT_FALSE(base.empty());
    ASSERT_TRUE(Shader::crt.load(base));
    ofClock::setManual(true);
    ofResetElapsedTimeCounter();
    ofClock::advance(GetParam().seconds);

    frame();

    GLuint program = Shader::crt.getProgram();
    GLfloat distortion = 0;
    GLfloat size[2] = {0, 0};
    glGetUniformfv(program, glGetUniformLocation(program, "distortion"), &distortion);
    glGetUniformfv(program, glGetUniformLocation(program, "textureSize"), size);
    EXPECT_FLOAT_EQ(distortion, GetParam().expected);
    EXPECT_FLOAT_EQ(size[0], 112);
    EXPECT_FLOAT_EQ(size[1], 137);

    ofColor c = GlContext::readWindowPixel(200, 300);
    EXPECT_NEAR(c.r, std::lround(2 * GetParam().expected * 255), 2);
    EXPECT_NEAR(c.g, std::lround((0.450 + 0.112) * 255), 2);
    EXPECT_NEAR(c.b, std::lround((0.550 + 0.137) * 255), 2);
    // The program is out of use again.
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
    std::remove((base + ".vert").c_str());
    std::remove((base + ".frag").c_str());
    rmdir(base.substr(0, base.rfind('/')).c_str());
}

INSTANTIATE_TEST_SUITE_P(Times, DistortionTest,
                         ::testing::Values(DistortionCase{0, 0.225f}, DistortionCase{M_PI, 0.25f},
                                           DistortionCase{3 * M_PI, 0.2f}));

// A window larger than the picture centres it unscaled; an odd difference leaves a half-pixel
// offset, which the linear filter shows as a column split between two pixels.
struct WindowCase {
    int width, height;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.width << "x" << c.height; }

class CentringTest : public CompositionTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        resize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        resize(GlContext::kWidth, GlContext::kHeight);
        CompositionTest::TearDown();
    }
    static void resize(int w, int h) {
        glutReshapeWindow(w, h);
        // The server answers in its own time; give it up to two seconds.
        for (int i = 0; i < 2000 && (ofGetWidth() != w || ofGetHeight() != h); i++) {
            ofAppProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ofColor pixel(int x, int yFromTop) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        return GlContext::readPixel(x, ofGetHeight() - 1 - yFromTop);
    }
};

TEST_P(CentringTest, PictureCentredWithTheHalfPixelKept) {
    const int w = GetParam().width, h = GetParam().height;
    ASSERT_EQ(ofGetWidth(), w);
    ASSERT_EQ(ofGetHeight(), h);
    // A one-pixel column at scene x 100 and a one-pixel row at scene y 80 (from the top on
    // screen), on black.
    scene.paint = [] {
        whiteRect(100, 0, 1, 550);
        whiteRect(0, 80, 450, 1);
    };
    frame();

    const float dx = (w - 450) * 0.5f;
    const float dy = (h - 550) * 0.5f;
    const int left = (int)std::floor(dx);
    const int top = (int)std::floor(dy);
    // Outside the picture the window stays black.
    if (left > 0) {
        EXPECT_TRUE(ColorNear(pixel(left - 1, top + 300), ofColor(0, 0, 0, 0), 0));
    }
    if (top > 0) {
        EXPECT_TRUE(ColorNear(pixel(left + 200, top - 1), ofColor(0, 0, 0, 0), 0));
    }
    // Inside it the tint, away from the marks.
    EXPECT_EQ(pixel(left + 300, top + 300).r, 35);

    const int row = top + 300;
    if (dx == (float)left) {
        EXPECT_EQ(pixel(left + 100, row).r, 255);
        EXPECT_LT(pixel(left + 99, row).r, 128);
        EXPECT_LT(pixel(left + 101, row).r, 128);
    } else {
        // Each of the two columns shows half of the line over the tint (and its faint glow).
        int a = pixel(left + 100, row).r, b = pixel(left + 101, row).r;
        EXPECT_GT(a, 120);
        EXPECT_LT(a, 220);
        EXPECT_GT(b, 120);
        EXPECT_LT(b, 220);
        EXPECT_NEAR(a, b, 12);
    }
    const int column = left + 300;
    if (dy == (float)top) {
        EXPECT_EQ(pixel(column, top + 80).r, 255);
    } else {
        EXPECT_GT(pixel(column, top + 80).r, 120);
        EXPECT_GT(pixel(column, top + 81).r, 120);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, CentringTest,
                         ::testing::Values(WindowCase{450, 550}, WindowCase{600, 700},
                                           WindowCase{601, 700}, WindowCase{600, 701}));

}  // namespace
