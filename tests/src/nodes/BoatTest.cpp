#include "nodes/Boat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ofClock.h"
#include "ofEvents.h"
#include "LitArea.h"
#include "support/AllocationCounter.h"
#include "support/GlTest.h"

namespace {

const float pi = 3.14159265358979f;

class BoatTest : public ::testing::Test {
protected:
    void SetUp() override { ofResetInputState(); }
    void TearDown() override {
        ofResetInputState();
        ofSetLastFrameTime(0);
    }
    void hold(const std::vector<int>& keys) {
        for (int key : keys) {
            ofNotifyKeyPressed(key);
        }
    }
    void frame(double dt) {
        ofSetLastFrameTime(dt);
        boat.update();
    }
    Boat boat;
};

void expectNear(const ofVec3f& actual, const ofVec3f& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(BoatTest, BuiltFacingYAtRest) {
    expectNear(boat.getLookAtDir(), ofVec3f(0, 1, 0), 1e-6f, "heading");
    expectNear(boat.getUpDir(), ofVec3f(0, 0, 1), 1e-6f, "up");
    expectNear(boat.getSideDir(), ofVec3f(1, 0, 0), 1e-6f, "right");
    EXPECT_EQ(boat.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_EQ(boat.getScale(), ofVec3f(1, 1, 1));
    EXPECT_EQ(boat.velocity, ofVec3f(0, 0, 0));
    EXPECT_EQ(boat.mesh.getMode(), OF_PRIMITIVE_LINES);
    EXPECT_GT(boat.mesh.getNumIndices(), 0u);
}

struct KeyCase {
    const char* name;
    std::vector<int> keys;
    float kx;   // the expected key direction; (0, 0) for none
    float ky;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BoatKeys : public BoatTest, public ::testing::WithParamInterface<KeyCase> {};

// A long enough frame turns the boat fully onto the key direction, so the heading afterwards
// is that direction and the thrust is 200 x dt along it.
TEST_P(BoatKeys, KeySetGivesDirection) {
    const KeyCase& c = GetParam();
    hold(c.keys);
    frame(10);
    if (c.kx == 0 && c.ky == 0) {
        expectNear(boat.getLookAtDir(), ofVec3f(0, 1, 0), 1e-6f, "heading");
        EXPECT_EQ(boat.velocity, ofVec3f(0, 0, 0));
        return;
    }
    ofVec3f wanted = ofVec3f(c.kx, c.ky, 0).getNormalized();
    expectNear(boat.getLookAtDir(), wanted, 1e-5f, "heading");
    expectNear(boat.velocity, wanted * 2000, 1e-2f, "velocity");
}

INSTANTIATE_TEST_SUITE_P(
    Boat, BoatKeys,
    ::testing::Values(
        KeyCase{"None", {}, 0, 0},
        KeyCase{"LowerA", {'a'}, -1, 1},
        KeyCase{"UpperA", {'A'}, -1, 1},
        KeyCase{"LeftArrow", {OF_KEY_LEFT}, -1, 1},
        KeyCase{"AllThreeLeftKeysOnce", {'a', 'A', OF_KEY_LEFT}, -1, 1},
        KeyCase{"LowerW", {'w'}, -1, -1},
        KeyCase{"UpperW", {'W'}, -1, -1},
        KeyCase{"UpArrow", {OF_KEY_UP}, -1, -1},
        KeyCase{"LowerD", {'d'}, 1, -1},
        KeyCase{"UpperD", {'D'}, 1, -1},
        KeyCase{"RightArrow", {OF_KEY_RIGHT}, 1, -1},
        KeyCase{"LowerS", {'s'}, 1, 1},
        KeyCase{"UpperS", {'S'}, 1, 1},
        KeyCase{"DownArrow", {OF_KEY_DOWN}, 1, 1},
        KeyCase{"LeftAndRightCancel", {'a', OF_KEY_RIGHT}, 0, 0},
        KeyCase{"UpAndDownCancel", {'W', 's'}, 0, 0},
        KeyCase{"AllFourCancel", {'a', 'w', 'd', 's'}, 0, 0},
        KeyCase{"LeftUpRightIsUp", {'a', 'w', 'd'}, -1, -1},
        KeyCase{"UpLeftIsMinusX", {'w', 'a'}, -2, 0},
        KeyCase{"UpRightIsMinusY", {'w', 'd'}, 0, -2},
        KeyCase{"DownRightIsPlusX", {OF_KEY_DOWN, OF_KEY_RIGHT}, 2, 0},
        KeyCase{"DownLeftIsPlusY", {'s', 'a'}, 0, 2},
        KeyCase{"OtherKeysIgnored", {'q', 'e', ' ', 'x'}, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(BoatTest, TurnsAtMostNinetyDegreesASecond) {
    hold({'a'});
    frame(0.1);
    // Counter-clockwise by 9 degrees, and the thrust along the heading after the turn.
    ofVec3f heading(-std::sin(9 * pi / 180), std::cos(9 * pi / 180), 0);
    expectNear(boat.getLookAtDir(), heading, 1e-5f, "heading");
    expectNear(boat.velocity, heading * 20, 1e-4f, "velocity");

    // Half a second of steady frames reaches the key direction, and it holds there.
    for (int i = 1; i < 10; ++i) {
        frame(0.1);
    }
    expectNear(boat.getLookAtDir(), ofVec3f(-1, 1, 0).getNormalized(), 1e-5f, "settled heading");
}

TEST_F(BoatTest, TurnsClockwiseForAKeyOnItsRight) {
    hold({'s'});
    frame(0.1);
    expectNear(boat.getLookAtDir(), ofVec3f(std::sin(9 * pi / 180), std::cos(9 * pi / 180), 0), 1e-5f, "heading");
}

// Straight behind is +180: the boat turns counter-clockwise, pushed forward all the while.
TEST_F(BoatTest, KeyBehindTurnsCounterClockwiseWhileThrusting) {
    hold({'w', 'd'});
    for (int i = 0; i < 10; ++i) {
        frame(0.1);
        EXPECT_GT(boat.getLookAtDir().dot(boat.velocity.getNormalized()), 0.5f) << i;
    }
    expectNear(boat.getLookAtDir(), ofVec3f(-1, 0, 0), 1e-5f, "after one second");
    for (int i = 0; i < 10; ++i) {
        frame(0.1);
    }
    expectNear(boat.getLookAtDir(), ofVec3f(0, -1, 0), 1e-4f, "after two seconds");
    // Thrust always follows the heading: sum of 20 steps of 20 along headings 9, 18 .. 180 deg.
    ofVec3f expected;
    for (int i = 1; i <= 20; ++i) {
        float a = i * 9 * pi / 180;
        expected += ofVec3f(-std::sin(a), std::cos(a), 0) * 20;
    }
    expectNear(boat.velocity, expected, 1e-2f, "velocity");
}

TEST_F(BoatTest, KeyWithinOneFrameIsReachedAndHeld) {
    hold({'a'});
    frame(0.5);   // 45 degrees is exactly this frame's limit
    ofVec3f wanted = ofVec3f(-1, 1, 0).getNormalized();
    expectNear(boat.getLookAtDir(), wanted, 1e-6f, "heading");
    expectNear(boat.velocity, wanted * 100, 1e-4f, "long frame thrust");
    frame(0.5);
    expectNear(boat.getLookAtDir(), wanted, 1e-6f, "held heading");
    expectNear(boat.velocity, wanted * 200, 1e-3f, "velocity");
}

TEST_F(BoatTest, LongFrameTurnsAtMostFortyFiveDegrees) {
    hold({'d'});   // -135 degrees away
    frame(0.5);
    ofVec3f heading = ofVec3f(1, 1, 0).getNormalized();
    expectNear(boat.getLookAtDir(), heading, 1e-6f, "heading");
    expectNear(boat.velocity, heading * 100, 1e-4f, "velocity");
}

TEST_F(BoatTest, ZeroFrameTimeNeitherTurnsNorThrusts) {
    hold({'a'});
    const ofVec3f heading = boat.getLookAtDir();
    frame(0);
    expectNear(boat.getLookAtDir(), heading, 1e-6f, "heading");
    EXPECT_EQ(boat.velocity, ofVec3f(0, 0, 0));
}

TEST_F(BoatTest, NoKeyKeepsHeadingAndVelocity) {
    boat.velocity = ofVec3f(3, 4, 0);
    boat.pan(30);
    ofVec3f heading = boat.getLookAtDir();
    frame(0.1);
    EXPECT_EQ(boat.getLookAtDir(), heading);
    EXPECT_EQ(boat.velocity, ofVec3f(3, 4, 0));
    EXPECT_EQ(boat.getPosition(), ofVec3f(0, 0, 0));   // the level moves it, never the boat
}

// With the level's damping of 1 - 2 dt a frame, thrust along the heading settles the speed at
// which the level moves the boat (just after the thrust) at 100 units a second.
TEST_F(BoatTest, SettlesAtOneHundredUnitsASecondUnderTheLevelsDamping) {
    hold({'w'});
    const float dt = 1.0f / 60;
    for (int i = 0; i < 1200; ++i) {
        frame(dt);
        ASSERT_LT(boat.velocity.length(), 100.01f);
        boat.velocity *= 1 - 2 * dt;
    }
    frame(dt);
    EXPECT_NEAR(boat.velocity.length(), 100, 0.01f);
    expectNear(boat.velocity.getNormalized(), ofVec3f(-1, -1, 0).getNormalized(), 1e-4f, "direction");
}

TEST_F(BoatTest, UpdateAllocatesNothing) {
    hold({'a', OF_KEY_UP});
    long before = AllocationCounter::count();
    for (int i = 0; i < 100; ++i) {
        frame(1.0 / 60);
    }
    EXPECT_EQ(AllocationCounter::count() - before, 0);
    EXPECT_GT(boat.velocity.length(), 0);
}

class BoatDraw : public GlTest {};

// The model is drawn ten times its size in the boat's frame: about 10 pixels across the beam and
// 20 along the keel, which lies along the heading.
TEST_F(BoatDraw, DrawsItsModelTimesTen) {
    Boat boat;
    boat.setPosition(225, 275, 0);
    boat.draw();
    LitArea facingY = litArea();
    EXPECT_EQ(boat.mesh.getUploadCount(), 1);
    EXPECT_GE(facingY.width(), 8);
    EXPECT_LE(facingY.width(), 14);
    EXPECT_GE(facingY.height(), 18);
    EXPECT_LE(facingY.height(), 28);

    GlContext::reset();
    boat.pan(90);   // now facing -x: the long side runs across the window
    boat.draw();
    LitArea facingX = litArea();
    EXPECT_GE(facingX.width(), 18);
    EXPECT_LE(facingX.height(), 14);

    GlContext::reset();
    boat.visible = false;
    boat.draw();
    EXPECT_EQ(litArea().count, 0);
}

}  // namespace
