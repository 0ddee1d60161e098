/*
 * Tests the Isometric camera. It has a fixed orthographic setup and orientation. lookAt moves it
 * so the target shows at the viewport centre without turning it, and the world axes project to
 * fixed screen offsets. Most tests pass the viewport explicitly; the GlTest-based test checks that
 * lookAt without one uses the current viewport.
 */
#include "cameras/Isometric.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ofGraphics.h"
#include "support/GlTest.h"

namespace {

// These roots appear in the fixed view's unit vectors. The look direction (-√6/4, -√6/4, -1/2) has
// length 1, since 6/16 + 6/16 + 1/4 = 1.
const float r2 = std::sqrt(2.0f);
const float r3 = std::sqrt(3.0f);
const float r6 = std::sqrt(6.0f);
// The scene buffer is 450 by 550, so its centre is (225, 275).
const ofRectangle sceneBuffer(0, 0, 450, 550);

void expectNear(const ofVec3f& actual, const ofVec3f& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Isometric, FixedObliqueOrthographicView) {
    Isometric camera;
    EXPECT_TRUE(camera.getOrtho());
    EXPECT_EQ(camera.getNearClip(), -1000);
    EXPECT_EQ(camera.getFarClip(), 1000);
    EXPECT_EQ(camera.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_EQ(camera.getScale(), ofVec3f(1, 1, 1));
    // The three directions are perpendicular: look·right = (-√6/4)(√2/2) + (-√6/4)(-√2/2) + 0 = 0.
    expectNear(camera.getLookAtDir(), ofVec3f(-r6 / 4, -r6 / 4, -0.5f), 1e-6f, "look");
    expectNear(camera.getSideDir(), ofVec3f(r2 / 2, -r2 / 2, 0), 1e-6f, "right");
    expectNear(camera.getUpDir(), ofVec3f(r2 / 4, r2 / 4, -r3 / 2), 1e-6f, "up");
}

// After lookAt the target is shown at the viewport centre at the camera's own depth.
TEST(Isometric, LookAtCentresTheTarget) {
    const ofVec3f targets[] = {{0, 0, 0}, {100, -50, 3}, {-3000, 7000, -25}, {0.25f, 0.5f, 40}};
    // 451 by 551 has odd sides, so the expected centre falls on half pixels.
    const ofRectangle viewports[] = {sceneBuffer, {0, 0, 800, 600}, {0, 0, 451, 551}};
    Isometric camera;
    for (const ofRectangle& viewport : viewports) {
        for (const ofVec3f& target : targets) {
            camera.lookAt(target, ofVec3f(0, 0, 1), viewport);
            ofVec3f shown = camera.worldToScreen(target, viewport);
            std::string what = std::to_string(viewport.width) + " " + std::to_string(target.x);
            // Far from the origin the float position carries a few thousandths of rounding.
            expectNear(shown, ofVec3f(viewport.width * 0.5f, viewport.height * 0.5f, 0), 5e-3f, what);
        }
    }
}

// lookAt must ignore the up vector, even a zero or downward one. Positions are compared exactly,
// so every result must be bit-identical to the reference.
TEST(Isometric, UpHasNoEffect) {
    const ofVec3f target(120, -40, 7);
    const ofVec3f ups[] = {{0, 0, 1}, {0, 0, 0}, {1, 2, 3}, {0, 0, -1}};
    Isometric reference;
    reference.setPosition(10, 20, 30);
    reference.lookAt(target, ofVec3f(0, 0, 1), sceneBuffer);
    for (const ofVec3f& up : ups) {
        Isometric camera;
        camera.setPosition(10, 20, 30);
        camera.lookAt(target, up, sceneBuffer);
        EXPECT_EQ(camera.getPosition(), reference.getPosition()) << up.x << up.y << up.z;
    }
}

TEST(Isometric, LookAtTheShownCentreStaysPut) {
    Isometric camera;
    camera.setPosition(-35, 80, 12);
    const ofVec3f start = camera.getPosition();
    // (225, 275) is the centre of sceneBuffer, so the point shown there is already centred and
    // lookAt should move the camera only by rounding.
    ofVec3f centre = camera.screenToWorld(ofVec3f(225, 275, 0), sceneBuffer);
    camera.lookAt(centre, ofVec3f(0, 0, 1), sceneBuffer);
    expectNear(camera.getPosition(), start, 1e-3f, "position");
}

TEST(Isometric, OnlyMovedNeverTurned) {
    // Fifty lookAt calls, each with a sideways up, must leave the quaternion bit-identical: lookAt
    // only translates the camera.
    Isometric camera;
    const ofQuaternion orientation = camera.getOrientationQuat();
    for (int i = 0; i < 50; ++i) {
        camera.lookAt(ofVec3f(i * 37.0f, -i * 11.0f, i % 7), ofVec3f(1, 0, 0), sceneBuffer);
        ofQuaternion q = camera.getOrientationQuat();
        ASSERT_EQ(q.x(), orientation.x());
        ASSERT_EQ(q.y(), orientation.y());
        ASSERT_EQ(q.z(), orientation.z());
        ASSERT_EQ(q.w(), orientation.w());
    }
}

// worldToScreen counts y down from the top of the view; the scene buffer is shown mirrored top
// to bottom, so +z appearing lower here is up on screen, and the horizontal world diagonals
// are the screen directions the steering keys name.
TEST(Isometric, ScreenDirectionsOfTheWorld) {
    Isometric camera;
    const ofVec3f target(40, 60, -5);
    camera.lookAt(target, ofVec3f(0, 0, 1), sceneBuffer);
    const ofVec3f centre = camera.worldToScreen(target, sceneBuffer);
    struct Case {
        const char* name;
        ofVec3f step;
        float dx, dy;
    };
    // Offsets per unit world step, with y counted down. +x gives (√2/2, -√2/4) and +y gives
    // (-√2/2, -√2/4). So (-1, 1, 0) gives dx = -√2/2 - √2/2 = -√2 and dy = √2/4 - √2/4 = 0.
    const Case cases[] = {
        {"+x", {1, 0, 0}, r2 / 2, -r2 / 4},
        {"+y", {0, 1, 0}, -r2 / 2, -r2 / 4},
        {"+z", {0, 0, 1}, 0, r3 / 2},
        {"screen left", {-1, 1, 0}, -r2, 0},
        {"screen up", {-1, -1, 0}, 0, r2 / 2},
    };
    for (const Case& c : cases) {
        ofVec3f shown = camera.worldToScreen(target + c.step, sceneBuffer);
        EXPECT_NEAR(shown.x - centre.x, c.dx, 1e-3f) << c.name;
        EXPECT_NEAR(shown.y - centre.y, c.dy, 1e-3f) << c.name;
    }
}

class IsometricViewport : public GlTest {};

// Without a viewport given, lookAt centres in the current one (the scene buffer's while it is
// bound), whatever the window's size.
TEST_F(IsometricViewport, LookAtUsesTheCurrentViewport) {
    const ofRectangle viewports[] = {sceneBuffer, {0, 0, 300, 200}};
    for (const ofRectangle& viewport : viewports) {
        // The camera is built after ofViewport sets the current viewport, which lookAt reads when
        // given no viewport.
        ofViewport(viewport);
        ASSERT_EQ(ofGetCurrentViewport(), viewport);
        Isometric camera;
        const ofVec3f target(70, -20, 4);
        camera.lookAt(target);
        ofVec3f shown = camera.worldToScreen(target, viewport);
        expectNear(shown, ofVec3f(viewport.width / 2, viewport.height / 2, 0), 1e-3f,
                   std::to_string(viewport.width));
    }
}

}  // namespace
