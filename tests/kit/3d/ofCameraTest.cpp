/*
 * Checks an ofCamera set up the way the levels set up their oblique orthographic view. The fixture
 * gives every test a fresh camera turned -60 degrees about x and then -45 about z, with clip
 * planes at -1000 and 1000. Each test covers one side of the camera: its axes, the screen step of
 * one world unit, depth, round trips between world and screen, viewport offsets, the projection,
 * views that change after a read, and an empty viewport. One test covers perspective. The last
 * test needs a real GL context and checks what begin and end do to GL's viewport and matrices.
 */
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <cmath>

#include "ofCamera.h"
#include "ofGraphics.h"
#include "support/GlContext.h"

namespace {

// Default tolerance of expectVecNear; tests that chain more arithmetic pass a looser one.
const float kEps = 1e-4f;
// Roots that turn up in the isometric axes. The expected look direction (-√6/4, -√6/4, -1/2) is a
// unit vector: 6/16 + 6/16 + 1/4 = 1.
const float kR2 = std::sqrt(2.0f), kR3 = std::sqrt(3.0f), kR6 = std::sqrt(6.0f);
// Viewport used by most tests. Its centre is (225, 275), and the bottom-left corner in
// worldToScreen's y-down terms is (0, 550).
const ofRectangle kSceneBuffer(0, 0, 450, 550);

void expectVecNear(const ofVec3f& actual, const ofVec3f& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Set up the way the fishing levels set up their oblique view.
class IsometricCameraTest : public testing::Test {
protected:
    // Order matters. The look axis (0, 0, -1) turned -60 about x becomes (0, -√3/2, -1/2), and
    // turned -45 about z it becomes (-√6/4, -√6/4, -1/2), which is the direction the first test
    // expects. A negative near clip keeps points behind the camera visible across a 2000-unit
    // depth range.
    IsometricCameraTest() {
        camera.enableOrtho();
        camera.setNearClip(-1000);
        camera.setFarClip(1000);
        camera.rotate(-60, 1, 0, 0);
        camera.rotate(-45, 0, 0, 1);
    }
    ofCamera camera;
};

TEST_F(IsometricCameraTest, AxesInWorldCoordinates) {
    expectVecNear(camera.getLookAtDir(), ofVec3f(-kR6 / 4, -kR6 / 4, -0.5f), 1e-5f);
    expectVecNear(camera.getSideDir(), ofVec3f(kR2 / 2, -kR2 / 2, 0), 1e-5f);
    expectVecNear(camera.getUpDir(), ofVec3f(kR2 / 4, kR2 / 4, -kR3 / 2), 1e-5f);
    EXPECT_TRUE(camera.getOrtho());
    EXPECT_EQ(camera.getNearClip(), -1000);
    EXPECT_EQ(camera.getFarClip(), 1000);
}

TEST_F(IsometricCameraTest, NewCameraShowsTheOriginAtTheBottomLeftCorner) {
    // worldToScreen counts y down from the viewport's top edge, so GL's bottom-left corner,
    // where the camera itself stands, is (0, H).
    expectVecNear(camera.worldToScreen(ofVec3f(0, 0, 0), kSceneBuffer), ofVec3f(0, 550, 0));
}

// worldToScreen's y grows away from GL's top edge; the scene buffer is shown mirrored top to
// bottom, so a growing y here is seen as up on screen, and a falling one as down.
TEST_F(IsometricCameraTest, OneWorldUnitAlongEachDirection) {
    // Each entry pairs a world step with the screen offset it must make. Because the view is
    // orthographic, the offset does not depend on where the step starts.
    const struct {
        ofVec3f step, screenStep;
    } cases[] = {
        {{1, 0, 0}, {kR2 / 2, -kR2 / 4, 0}},
        {{0, 1, 0}, {-kR2 / 2, -kR2 / 4, 0}},
        {{0, 0, 1}, {0, kR3 / 2, 0}},
        {{-1, 1, 0}, {-kR2, 0, 0}},          // straight left
        {{-1, -1, 0}, {0, kR2 / 2, 0}},      // straight up on screen
    };
    // The two derived rows follow from the first two. For (-1, 1, 0): (-√2/2 - √2/2, -√2/4 + √2/4)
    // = (-√2, 0).
    const ofVec3f centre(225, 275, 0);
    // Steps are measured from whatever world point lies under the centre, so the camera's position
    // never enters the expected values.
    const ofVec3f shownAtCentre = camera.screenToWorld(centre, kSceneBuffer);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.step.x << ", " << c.step.y << ", " << c.step.z);
        ofVec3f moved = camera.worldToScreen(shownAtCentre + c.step, kSceneBuffer);
        expectVecNear(ofVec3f(moved.x - centre.x, moved.y - centre.y, 0), c.screenStep);
    }
}

// With near -1000 and far 1000 the depth here is linear: the camera's own point maps to 0, 500
// ahead to 0.5, and 1000 behind, on the near plane, to -1.
TEST_F(IsometricCameraTest, DepthIsZeroAtTheCameraAndGrowsAlongTheView) {
    const ofVec3f p(40, -30, 12);
    camera.setPosition(p);
    expectVecNear(camera.worldToScreen(p, kSceneBuffer), ofVec3f(0, 550, 0));
    // The standard orthographic depth: 500 units ahead of the camera is half way to far.
    ofVec3f ahead = camera.worldToScreen(p + camera.getLookAtDir() * 500, kSceneBuffer);
    EXPECT_NEAR(ahead.z, 0.5f, 1e-5f);
    ofVec3f behind = camera.worldToScreen(p - camera.getLookAtDir() * 1000, kSceneBuffer);
    EXPECT_NEAR(behind.z, -1, 1e-5f);
}

// Round trips through three viewports (one of them a single pixel) and two camera positions. The
// screen points have nonzero z, so depth is inverted too. The tolerance is 2e-3 because the world
// coordinates run to hundreds.
TEST_F(IsometricCameraTest, ScreenToWorldInvertsWorldToScreen) {
    const ofRectangle viewports[] = {kSceneBuffer, {20, 30, 640, 480}, {0, 0, 1, 1}};
    const ofVec3f positions[] = {{0, 0, 0}, {-350.5f, 812, 3}};
    const ofVec3f worldPoints[] = {{0, 0, 0}, {100, -50, 0}, {-700, 700, -5}, {3, 4, 250}};
    const ofVec3f screenPoints[] = {{0, 0, 0}, {225, 275, 0}, {449, 1, 0.25f}, {12.5f, 500, -0.9f}};
    for (const ofRectangle& vp : viewports) {
        for (const ofVec3f& at : positions) {
            camera.setPosition(at);
            for (const ofVec3f& w : worldPoints)
                expectVecNear(camera.screenToWorld(camera.worldToScreen(w, vp), vp), w, 2e-3f);
            for (const ofVec3f& s : screenPoints)
                expectVecNear(camera.worldToScreen(camera.screenToWorld(s, vp), vp), s, 2e-3f);
        }
    }
}

// The viewport's corner is added to the screen point unchanged; only width and height scale the
// mapping.
TEST_F(IsometricCameraTest, ViewportCornerOffsetsTheScreenPoint) {
    const ofVec3f w(15, -20, 7);
    ofVec3f plain = camera.worldToScreen(w, kSceneBuffer);
    ofVec3f offset = camera.worldToScreen(w, ofRectangle(30, 40, 450, 550));
    expectVecNear(offset, plain + ofVec3f(30, 40, 0));
}

// In an orthographic view, moving the camera by d moves the world point seen at each pixel by d.
// Adding target minus shown therefore lands the target on the centre and leaves the look direction
// as it was.
TEST_F(IsometricCameraTest, MovingTheCameraBringsATargetToTheCentre) {
    // How the level keeps its boat in view: shift by the target minus what the centre shows.
    const ofVec3f target(-123, 456, 0);
    const ofVec3f centre(450 * 0.5f, 550 * 0.5f, 0);
    ofVec3f shown = camera.screenToWorld(centre, kSceneBuffer);
    camera.setPosition(camera.getPosition() + target - shown);
    expectVecNear(camera.worldToScreen(target, kSceneBuffer), centre, 1e-3f);
    const ofVec3f look = camera.getLookAtDir();
    expectVecNear(look, ofVec3f(-kR6 / 4, -kR6 / 4, -0.5f), 1e-5f);
}

// The projection maps the box 0..450 by 0..550 to -1..1, which gives a scale of 2/width and
// 2/height and a translation of -1. Its z scale is -2/(far - near) = -2/2000, and its z
// translation is 0 because near + far = 0. The translation sits in row 3, the row-vector layout of
// ofMatrix4x4.
TEST_F(IsometricCameraTest, ModelViewIsTheInverseOfTheGlobalTransform) {
    camera.setPosition(10, 20, 30);
    ofMatrix4x4 product = camera.getGlobalTransformMatrix() * camera.getModelViewMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(product(r, c), r == c ? 1 : 0, 1e-5f);
    ofMatrix4x4 p = camera.getProjectionMatrix(kSceneBuffer);
    EXPECT_NEAR(p(0, 0), 2.0f / 450, 1e-7f);
    EXPECT_NEAR(p(1, 1), 2.0f / 550, 1e-7f);
    EXPECT_NEAR(p(2, 2), -2.0f / 2000, 1e-7f);
    EXPECT_NEAR(p(3, 0), -1, 1e-7f);
    EXPECT_NEAR(p(3, 1), -1, 1e-7f);
    EXPECT_NEAR(p(3, 2), 0, 1e-7f);
}

// Each change runs on one copy that has already been read and on one that never was. Exact
// equality means that any view cached by the first read must be rebuilt to the same bits, not
// merely close ones.
TEST_F(IsometricCameraTest, ViewFollowsEveryChangeAfterItWasRead) {
    // The level reads the view to find the boat on screen, then moves the camera and reads it
    // again in the same frame: the second read must see the move.
    const struct {
        const char* name;
        void (*apply)(ofCamera&);
    } changes[] = {
        {"setPosition", [](ofCamera& c) { c.setPosition(40, -25, 3); }},
        {"move", [](ofCamera& c) { c.move(0, 0, 10); }},
        {"rotate", [](ofCamera& c) { c.rotate(15, 0, 0, 1); }},
        {"lookAt", [](ofCamera& c) { c.lookAt(ofVec3f(100, 100, 0), ofVec3f(0, 0, 1)); }},
        {"setScale", [](ofCamera& c) { c.setScale(2); }},
    };
    const ofVec3f w(15, -20, 7);
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        ofCamera read = camera;
        const ofVec3f before = read.worldToScreen(w, kSceneBuffer);
        c.apply(read);
        ofCamera unread = camera;
        c.apply(unread);
        const ofVec3f after = read.worldToScreen(w, kSceneBuffer);
        EXPECT_NE(after, before);
        EXPECT_EQ(after, unread.worldToScreen(w, kSceneBuffer));
        const ofMatrix4x4 view = read.getModelViewMatrix();
        const ofMatrix4x4 expected = unread.getGlobalTransformMatrix().getInverse();
        for (int i = 0; i < 16; ++i) EXPECT_EQ(view.getPtr()[i], expected.getPtr()[i]) << i;
    }
}

// A zero width and height would mean dividing by zero; the test checks only that no component
// comes out infinite or NaN.
TEST_F(IsometricCameraTest, EmptyViewportGivesFiniteResults) {
    const ofRectangle empty(0, 0, 0, 0);
    ofVec3f s = camera.worldToScreen(ofVec3f(5, 5, 5), empty);
    ofVec3f w = camera.screenToWorld(ofVec3f(5, 5, 0), empty);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(std::isfinite(s[i]));
        EXPECT_TRUE(std::isfinite(w[i]));
    }
}

// A plain camera, five hundred units up +z and looking at the origin, is perspective by default.
TEST(ofCameraTest, PerspectiveShowsAPointAheadAtTheCentre) {
    ofCamera camera;
    camera.setPosition(0, 0, 500);
    camera.lookAt(ofVec3f(0, 0, 0), ofVec3f(0, 1, 0));
    EXPECT_FALSE(camera.getOrtho());
    ofVec3f s = camera.worldToScreen(ofVec3f(0, 0, 0), kSceneBuffer);
    expectVecNear(ofVec3f(s.x, s.y, 0), ofVec3f(225, 275, 0));
    EXPECT_GT(s.z, -1);
    EXPECT_LT(s.z, 1);
    // Nearer points spread further from the centre.
    float far = camera.worldToScreen(ofVec3f(10, 0, 0), kSceneBuffer).x;
    // This point is 250 units nearer the camera than the one above it, so the same x offset must
    // land further right of 225.
    float nearer = camera.worldToScreen(ofVec3f(10, 0, 250), kSceneBuffer).x;
    EXPECT_GT(far, 225);
    EXPECT_GT(nearer, far);
    expectVecNear(camera.screenToWorld(camera.worldToScreen(ofVec3f(7, -9, 40), kSceneBuffer),
                                       kSceneBuffer),
                  ofVec3f(7, -9, 40), 1e-2f);
}

// Reads one of GL's current matrices as 16 floats into an ofMatrix4x4.
ofMatrix4x4 glMatrix(GLenum which) {
    float m[16];
    glGetFloatv(which, m);
    return ofMatrix4x4(m);
}

void expectMatrixNear(const ofMatrix4x4& actual, const ofMatrix4x4& expected, float eps) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.getPtr()[i], expected.getPtr()[i], eps) << i;
}

// The model-view is captured before begin. The move right after begin must not reach GL, which
// shows that begin loads the matrices it had at that moment. The restore is checked with a
// tolerance of 0.
TEST_F(IsometricCameraTest, BeginLoadsTheMatricesOfThatMomentAndEndRestoresTheView) {
    ASSERT_TRUE(GlContext::ensure());
    GlContext::reset();
    const ofRectangle before = ofGetCurrentViewport();
    const ofMatrix4x4 projectionBefore = glMatrix(GL_PROJECTION_MATRIX);
    const ofMatrix4x4 modelViewBefore = glMatrix(GL_MODELVIEW_MATRIX);

    camera.setPosition(-100, 250, 4);
    const ofRectangle viewport(10, 20, 300, 400);
    const ofMatrix4x4 modelView = camera.getModelViewMatrix();
    camera.begin(viewport);
    camera.setPosition(0, 0, 0);   // too late for this begin
    EXPECT_EQ(ofGetCurrentViewport(), viewport);
    expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), camera.getProjectionMatrix(viewport), 1e-6f);
    expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX), modelView, 1e-4f);
    camera.end();

    EXPECT_EQ(ofGetCurrentViewport(), before);
    expectMatrixNear(glMatrix(GL_PROJECTION_MATRIX), projectionBefore, 0);
    expectMatrixNear(glMatrix(GL_MODELVIEW_MATRIX), modelViewBefore, 0);
    // A second end with nothing begun leaves the viewport as it was.
    camera.end();   // a stray end pops nothing
    EXPECT_EQ(ofGetCurrentViewport(), before);
}

}  // namespace
