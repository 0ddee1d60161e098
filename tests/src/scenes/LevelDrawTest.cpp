#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "globals/Shader.h"
#include "ofGraphics.h"
#include "src/scenes/LevelFixture.h"
#include "support/AllocationCounter.h"
#include "support/GlTest.h"

// A level drawn straight into the test window, which has the scene buffer's size, 450 x 550.
class LevelDraw : public LevelFixture {
protected:
    static constexpr int W = 450;
    static constexpr int H = 550;

    void SetUp() override {
        ASSERT_TRUE(GlContext::ensure()) << "GL tests need a display (xvfb-run)";
        GlContext::reset();
        LevelFixture::SetUp();
        ofResetElapsedTimeCounter();
        level.begin();
    }

    ofRectangle viewport() const { return ofRectangle(0, 0, W, H); }

    ofVec3f onScreen(const ofVec3f& world) const { return level.camera.worldToScreen(world, viewport()); }

    // Puts the boat where the camera shows it at (sx, sy) at the camera's own depth. The point is
    // searched among the neighbouring floats so that it projects exactly there whenever one does,
    // so the borders of the central region can be met exactly.
    void putBoatOnScreen(float sx, float sy) {
        const ofVec3f p = level.camera.screenToWorld(ofVec3f(sx, sy, 0), viewport());
        ofVec3f best = p;
        float bestError = 1e30f;
        float x0 = p.x, y0 = p.y;
        for (int i = 0; i < 32; i++) {
            x0 = std::nextafter(x0, -1e30f);
            y0 = std::nextafter(y0, -1e30f);
        }
        float x = x0;
        for (int i = 0; i < 64; i++, x = std::nextafter(x, 1e30f)) {
            float y = y0;
            for (int j = 0; j < 64; j++, y = std::nextafter(y, 1e30f)) {
                const ofVec3f s = onScreen(ofVec3f(x, y, p.z));
                const float error = std::fabs(s.x - sx) + std::fabs(s.y - sy);
                if (error < bestError) {
                    bestError = error;
                    best = ofVec3f(x, y, p.z);
                }
            }
        }
        level.boat.setPosition(best);
    }

    void onlyTheBoatVisible() {
        for (Node* node : level.drawList) {
            node->visible = node == &level.boat;
        }
    }

    // Lit pixels inside a box given in the y-down screen coordinates of worldToScreen.
    static int litPixelsAround(float sx, float sy, int half) {
        const int x0 = (int)sx - half, y0 = H - ((int)sy + half);
        const std::vector<ofColor> pixels = GlContext::readPixels(x0, y0, 2 * half, 2 * half);
        int lit = 0;
        for (const ofColor& c : pixels) {
            lit += c.r > 30;
        }
        return lit;
    }

    static ofColor brightest() {
        const std::vector<ofColor> pixels = GlContext::readPixels(0, 0, W, H);
        ofColor best(0, 0, 0, 0);
        for (const ofColor& c : pixels) {
            if (c.r > best.r) best = c;
        }
        return best;
    }

    // The commonest lit colour: that of a pixel that one line covers once (where lines cross,
    // the blending adds up).
    static ofColor commonestLit() {
        const std::vector<ofColor> pixels = GlContext::readPixels(0, 0, W, H);
        std::map<int, int> counts;
        std::map<int, ofColor> colours;
        for (const ofColor& c : pixels) {
            if (c.r > 0) {
                counts[c.r]++;
                colours[c.r] = c;
            }
        }
        int best = 0, bestCount = 0;
        for (const auto& entry : counts) {
            if (entry.second > bestCount) {
                best = entry.first;
                bestCount = entry.second;
            }
        }
        return bestCount > 0 ? colours[best] : ofColor(0, 0, 0, 0);
    }
};

// On the first visit the camera and the boat both start at the origin: the boat projects to the
// bottom-left corner, and the first follow step brings it to the centre.
TEST_F(LevelDraw, TheFirstVisitCentresTheBoat) {
    const ofVec3f before = onScreen(level.boat.getPosition());
    EXPECT_NEAR(before.x, 0.0f, 1e-3f);
    EXPECT_NEAR(before.y, 550.0f, 1e-3f);
    level.draw();
    const ofVec3f after = onScreen(level.boat.getPosition());
    EXPECT_NEAR(after.x, 225.0f, 1e-3f);
    EXPECT_NEAR(after.y, 275.0f, 1e-3f);
    EXPECT_NEAR(after.z, 0.0f, 1e-5f) << "at the camera's own depth";
}

struct FollowCase {
    const char* name;
    float sx, sy;     // where the boat is shown before the frame
    float jx, jy;     // how far it is shown moved after it
};

class LevelFollow : public LevelDraw, public ::testing::WithParamInterface<FollowCase> {};

// The camera keeps still while the boat is in the middle half of the view, x from W/4 up to but
// not including 3W/4 (and likewise in y), and otherwise jumps by whole half views.
TEST_P(LevelFollow, SnapsByHalfViews) {
    const FollowCase& c = GetParam();
    level.draw();   // centred
    putBoatOnScreen(c.sx, c.sy);
    const ofVec3f s0 = onScreen(level.boat.getPosition());
    const ofVec3f cameraBefore = level.camera.getPosition();
    level.draw();
    const ofVec3f s1 = onScreen(level.boat.getPosition());
    EXPECT_NEAR(s1.x - s0.x, c.jx, 1e-2f) << "shown at x " << s0.x;
    EXPECT_NEAR(s1.y - s0.y, c.jy, 1e-2f) << "shown at y " << s0.y;
    if (c.jx == 0 && c.jy == 0) {
        // Sideways still; along its view axis it only moves to the boat's depth.
        const ofVec3f moved = level.camera.getPosition() - cameraBefore;
        const ofVec3f look = level.camera.getLookAtDir();
        const ofVec3f sideways = moved - look * moved.dot(look);
        EXPECT_LT(sideways.length(), 1e-2f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Borders, LevelFollow,
    ::testing::Values(FollowCase{"centre", 225, 275, 0, 0},
                      FollowCase{"insideRight", 337.4f, 275, 0, 0},
                      FollowCase{"rightBorderIsOutside", 337.5f, 275, -225, 0},
                      FollowCase{"leftBorderIsInside", 112.5f, 275, 0, 0},
                      FollowCase{"pastLeft", 112.4f, 275, 225, 0},
                      FollowCase{"farLeft", -300, 275, 450, 0},
                      FollowCase{"bottomBorder", 225, 412.5f, 0, -275},
                      FollowCase{"insideBottom", 225, 412.4f, 0, 0},
                      FollowCase{"pastTop", 225, 137.4f, 0, 275},
                      FollowCase{"farBottomRight", 700, 900, -450, -550}),
    [](const ::testing::TestParamInfo<FollowCase>& param) { return std::string(param.param.name); });

// The follow runs after the camera's begin: the frame that moves the camera still shows the old
// view; the next shows the new one.
TEST_F(LevelDraw, TheJumpShowsOneFrameLater) {
    Tweener.removeAllTweens();
    level.fade = 1;
    onlyTheBoatVisible();
    level.draw();
    putBoatOnScreen(400, 275);

    ofClear(0, 0, 0, 0);
    level.draw();
    EXPECT_GT(litPixelsAround(400, 275, 30), 20);
    EXPECT_EQ(litPixelsAround(175, 275, 30), 0);

    ofClear(0, 0, 0, 0);
    level.draw();
    EXPECT_EQ(litPixelsAround(400, 275, 30), 0);
    EXPECT_GT(litPixelsAround(175, 275, 30), 20);
}

// A later visit finds the camera where the last one left it: the boat lands somewhere in the
// central region, not necessarily at the centre.
TEST_F(LevelDraw, ALaterVisitBringsTheBoatIntoTheCentralRegion) {
    const ofVec3f cameras[] = {{1000, -700, 300}, {-5000, 123, -40}, {37, 41, 0}};
    for (const ofVec3f& camera : cameras) {
        level.camera.setPosition(camera);
        level.begin();
        level.draw();
        const ofVec3f s = onScreen(level.boat.getPosition());
        EXPECT_GE(s.x, 112.5f - 1e-3f);
        EXPECT_LT(s.x, 337.5f);
        EXPECT_GE(s.y, 137.5f - 1e-3f);
        EXPECT_LT(s.y, 412.5f);
    }
}

TEST_F(LevelDraw, NoFollowedNodeLeavesTheCamera) {
    level.followedNode = nullptr;
    const ofVec3f camera = level.camera.getPosition();
    level.draw();
    EXPECT_EQ(level.camera.getPosition(), camera);
}

struct RiseCase {
    float fade;
    float z;
};

class LevelRise : public LevelDraw, public ::testing::WithParamInterface<RiseCase> {};

// Flat at z -12 at fade 0, standing at full height on z 0 at fade 1.
TEST_P(LevelRise, TheTerrainRisesWithTheFade) {
    const RiseCase c = GetParam();
    level.fade = c.fade;
    level.draw();
    EXPECT_EQ(level.environment.getPosition(), ofVec3f(0, 0, c.z));
    EXPECT_EQ(level.environment.getScale(), ofVec3f(1, 1, c.fade));
}

INSTANTIATE_TEST_SUITE_P(Fades, LevelRise,
                         ::testing::Values(RiseCase{0.0f, -12.0f}, RiseCase{0.25f, -9.0f},
                                           RiseCase{0.5f, -6.0f}, RiseCase{1.0f, 0.0f}));

class LevelFlicker : public LevelDraw, public ::testing::WithParamInterface<float> {};

// The lines flicker between alpha 175 and 225, scaled by the fade; alpha blending over black
// gives red 200 * alpha / 255 where one line covers a pixel.
TEST_P(LevelFlicker, TheLineAlphaFlickersScaledByTheFade) {
    const float fade = GetParam();
    Tweener.removeAllTweens();
    level.fade = fade;
    onlyTheBoatVisible();
    std::set<int> reds;
    for (int i = 0; i < 12; i++) {
        ofClock::advance(0.37);
        ofClear(0, 0, 0, 0);
        level.draw();
        const ofColor c = commonestLit();
        reds.insert(c.r);
        const float low = std::floor(175 * fade) * 200 / 255.0f;
        const float high = std::ceil(225 * fade) * 200 / 255.0f;
        EXPECT_GE(c.r, low - 1.5f) << "fade " << fade;
        EXPECT_LE(c.r, high + 1.5f) << "fade " << fade;
        if (c.r > 20) {
            EXPECT_NEAR(c.g / (float)c.r, 230 / 200.0f, 0.05f);
            EXPECT_NEAR(c.b / (float)c.r, 255 / 200.0f, 0.05f);
        }
    }
    if (fade == 1.0f) {
        EXPECT_GT(reds.size(), 2u) << "it flickers";
    }
}

INSTANTIATE_TEST_SUITE_P(Fades, LevelFlicker, ::testing::Values(0.0f, 0.5f, 1.0f));

// The frame composition draws on with what the level hands back.
TEST_F(LevelDraw, RestoresTheDrawingState) {
    const ofMatrix4x4 modelView = ofGetCurrentMatrix();
    const ofMatrix4x4 projection = ofGetProjectionMatrix();
    level.fade = 1;
    level.draw();
    const ofStyle& style = ofGetStyle();
    EXPECT_EQ(style.color, ofColor(255, 255, 255, 255));
    EXPECT_EQ(style.lineWidth, 1.0f);
    EXPECT_EQ(ofGetBlendMode(), OF_BLENDMODE_DISABLED);
    EXPECT_EQ(ofGetCurrentViewport(), viewport());
    for (int i = 0; i < 16; i++) {
        EXPECT_EQ(ofGetCurrentMatrix().getPtr()[i], modelView.getPtr()[i]);
        EXPECT_EQ(ofGetProjectionMatrix().getPtr()[i], projection.getPtr()[i]);
    }
}

TEST_F(LevelDraw, AFrameAllocatesNothing) {
    level.fade = 1;
    level.draw();
    level.draw();
    const long before = AllocationCounter::count();
    for (int i = 0; i < 10; i++) {
        level.draw();
    }
    EXPECT_EQ(AllocationCounter::count() - before, 0);
}

// A stand-in sonar program that shows its uniforms: red and green from "range" and "speed", blue
// from "time", and full alpha only where "world" carries the eye position of the drawn vertex
// back to within 30 of "origin".
TEST_F(LevelDraw, HandsTheSonarProgramItsUniforms) {
    char directory[] = "/tmp/level-sonar-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    const std::string vert = std::string(directory) + "/probe.vert";
    const std::string frag = std::string(directory) + "/probe.frag";
    std::ofstream(vert) << "#version 120\n"
                           "uniform mat4 world;\n"
                           "uniform vec3 origin;\n"
                           "varying float fromOrigin;\n"
                           "void main() {\n"
                           "    vec4 eye = gl_ModelViewMatrix * gl_Vertex;\n"
                           "    fromOrigin = length((world * eye).xyz - origin);\n"
                           "    gl_Position = gl_ProjectionMatrix * eye;\n"
                           "    gl_FrontColor = gl_Color;\n"
                           "}\n";
    std::ofstream(frag) << "#version 120\n"
                           "uniform float range;\n"
                           "uniform float speed;\n"
                           "uniform float time;\n"
                           "varying float fromOrigin;\n"
                           "void main() {\n"
                           "    gl_FragColor = vec4(range / 255.0, speed / 255.0, time / 10.0,\n"
                           "                        fromOrigin < 30.0 ? 1.0 : 0.5);\n"
                           "}\n";
    ASSERT_TRUE(Shader::sonar.load(vert, frag));

    Tweener.removeAllTweens();
    level.fade = 1;
    level.levelTime = 4;
    onlyTheBoatVisible();
    level.draw();                                 // centres the boat
    level.boat.setPosition(level.boat.getPosition() + ofVec3f(20, -30, 0));   // away from 0
    ofClear(0, 0, 0, 0);
    level.draw();
    const ofColor c = brightest();
    Shader::sonar.unload();
    std::remove(vert.c_str());
    std::remove(frag.c_str());
    rmdir(directory);

    EXPECT_TRUE(ColorNear(c, ofColor(150, 50, 102, 255), 2));
}
