#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "globals/Sound.h"
#include "src/scenes/LevelFixture.h"

// The rod worked through the same mouse dispatch the window uses, in a playing level.
class LevelInput : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        beginPlaying();
    }

    ofVec3f blank() { return level.rod.line[1] - level.rod.line[0]; }

    void setBlank(const ofVec3f& d) { level.rod.line[1] = level.rod.line[0] + d; }

    // A press where the drag starts (an idle rod ignores it), then the drag.
    void drag(int dx, int dy) {
        ofNotifyMousePressed(100, 100, 0);
        ofNotifyMouseDragged(100 + dx, 100 + dy, 0);
    }
};

namespace {

// v turned by degrees about the unit axis, right-handed (Rodrigues), in double.
ofVec3f turned(const ofVec3f& v, double degrees, double ax, double ay, double az) {
    const double n = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= n;
    ay /= n;
    az /= n;
    const double t = degrees * M_PI / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    const double dot = ax * v.x + ay * v.y + az * v.z;
    const double cx = ay * v.z - az * v.y, cy = az * v.x - ax * v.z, cz = ax * v.y - ay * v.x;
    return ofVec3f((float)(v.x * c + cx * s + ax * dot * (1 - c)),
                   (float)(v.y * c + cy * s + ay * dot * (1 - c)),
                   (float)(v.z * c + cz * s + az * dot * (1 - c)));
}

// The horizontal motion's turn first, about (1, 1, 0); then the vertical motion's, about (-1, 1, 0).
ofVec3f dragged(const ofVec3f& d, int dx, int dy) {
    return turned(turned(d, dx * 0.4, 1, 1, 0), dy * 0.4, -1, 1, 0);
}

void expectNear(const ofVec3f& actual, const ofVec3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

enum MouseAction { Press, Release };

struct ButtonCase {
    const char* name;
    int from;
    MouseAction action;
    int to;
    int reelPlays;
    int swishPlays;
};

class LevelButton : public LevelInput, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(LevelButton, CastsOnReleaseAndReelsOnPress) {
    const ButtonCase& c = GetParam();
    level.rod.state = c.from;
    const int reel = Sound::reel.getPlayCount();
    const int swish = Sound::swish.getPlayCount();
    if (c.action == Press) {
        ofNotifyMousePressed(200, 300, 0);
    } else {
        ofNotifyMouseReleased(200, 300, 0);
    }
    EXPECT_EQ(level.rod.state, c.to);
    EXPECT_EQ(Sound::reel.getPlayCount() - reel, c.reelPlays);
    EXPECT_EQ(Sound::swish.getPlayCount() - swish, c.swishPlays);
}

INSTANTIATE_TEST_SUITE_P(
    States, LevelButton,
    ::testing::Values(ButtonCase{"idlePress", Rod::Idle, Press, Rod::Idle, 0, 0},
                      ButtonCase{"idleReleaseCasts", Rod::Idle, Release, Rod::PayingOut, 0, 1},
                      ButtonCase{"payingOutPressReels", Rod::PayingOut, Press, Rod::Reeling, 1, 0},
                      ButtonCase{"payingOutRelease", Rod::PayingOut, Release, Rod::PayingOut, 0, 0},
                      ButtonCase{"lineOutPressReels", Rod::LineOut, Press, Rod::Reeling, 1, 0},
                      ButtonCase{"lineOutRelease", Rod::LineOut, Release, Rod::LineOut, 0, 0},
                      ButtonCase{"reelingPress", Rod::Reeling, Press, Rod::Reeling, 0, 0},
                      ButtonCase{"reelingReleaseStops", Rod::Reeling, Release, Rod::LineOut, 0, 0}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) { return std::string(param.param.name); });

TEST_F(LevelInput, ASecondButtonWhileReelingDoesNothingAndEitherReleaseStops) {
    level.rod.state = Rod::LineOut;
    const int reel = Sound::reel.getPlayCount();
    ofNotifyMousePressed(10, 10, 0);
    ofNotifyMousePressed(10, 10, 2);
    EXPECT_EQ(level.rod.state, Rod::Reeling);
    EXPECT_EQ(Sound::reel.getPlayCount() - reel, 1);
    ofNotifyMouseReleased(10, 10, 2);
    EXPECT_EQ(level.rod.state, Rod::LineOut);
    ofNotifyMouseReleased(10, 10, 0);
    EXPECT_EQ(level.rod.state, Rod::LineOut);
}

// A press while the cast pays out reels at once; its release leaves the line where it is.
TEST_F(LevelInput, ACastInterruptedByAPressPaysOutNoMore) {
    ofNotifyMousePressed(10, 10, 0);
    ofNotifyMouseReleased(10, 10, 0);
    ASSERT_EQ(level.rod.state, Rod::PayingOut);
    frame();
    ofNotifyMousePressed(10, 10, 0);
    ofNotifyMouseReleased(10, 10, 0);
    ASSERT_EQ(level.rod.state, Rod::LineOut);
    float rest = 0;
    for (const DistanceConstraint* c : level.rod.lineConstraints) {
        rest += c->restLength;
    }
    for (int i = 0; i < 30; i++) {
        frame();
    }
    float later = 0;
    for (const DistanceConstraint* c : level.rod.lineConstraints) {
        later += c->restLength;
    }
    EXPECT_EQ(later, rest);
    EXPECT_EQ(level.rod.state, Rod::LineOut);
}

// The button held through the whole reel: the update that reels the catch all the way in leaves
// the rod idle, and the level lands it only in the next update. The release in between casts
// nothing, and the landing comes as it always has.
TEST_F(LevelInput, AReleaseAfterTheReelHasLandedTheCatchDoesNotCastItOut) {
    scatterFish();
    ofNotifyMousePressed(10, 10, 0);
    ofNotifyMouseReleased(10, 10, 0);
    for (int i = 0; i < 240 && level.rod.state == Rod::PayingOut; i++) {
        frame();
    }
    ASSERT_EQ(level.rod.state, Rod::LineOut);
    level.rod.hooked = &level.fishes.front();
    ofNotifyMousePressed(10, 10, 0);
    for (int i = 0; i < 6000 && level.rod.state == Rod::Reeling; i++) {
        frame();
    }
    ASSERT_EQ(level.rod.state, Rod::Idle);
    ASSERT_EQ(level.state, Level::Playing);

    const int swish = Sound::swish.getPlayCount();
    ofNotifyMouseReleased(10, 10, 0);
    EXPECT_EQ(level.rod.state, Rod::Idle);
    EXPECT_EQ(Sound::swish.getPlayCount(), swish);
    for (const DistanceConstraint* c : level.rod.lineConstraints) {
        EXPECT_EQ(c->restLength, 0.0f);
    }

    frame();
    EXPECT_EQ(level.state, Level::FadingOut);
    EXPECT_EQ(level.rod.hooked, &level.fishes.front());
}

struct DragCase {
    const char* name;
    int dx, dy;
};

class LevelDrag : public LevelInput, public ::testing::WithParamInterface<DragCase> {};

// Sideways motion turns the rod about the world's (1, 1, 0), the screen's vertical; up and down
// about (-1, 1, 0), the screen's horizontal; 0.4 degrees a pixel, the length kept.
TEST_P(LevelDrag, TurnsTheRodAboutTheScreenAxes) {
    const DragCase& c = GetParam();
    const ofVec3f d = blank();
    const ofVec3f expected = dragged(d, c.dx, c.dy);
    ASSERT_GT(expected.z, 0.0f) << "a case that stays above the horizontal";
    const ofVec3f previousTip = level.rod.previousLine[1];
    drag(c.dx, c.dy);
    expectNear(blank(), expected, 2e-3f);
    EXPECT_NEAR(blank().length(), d.length(), 1e-3f);
    EXPECT_EQ(level.rod.previousLine[1], previousTip) << "the next step gives the tip the velocity";
    EXPECT_EQ(level.rod.state, Rod::Idle);
}

INSTANTIATE_TEST_SUITE_P(Motions, LevelDrag,
                         ::testing::Values(DragCase{"right10", 10, 0}, DragCase{"down10", 0, 10},
                                           DragCase{"upLeft", -25, -15}, DragCase{"still", 0, 0},
                                           DragCase{"rightDown", 30, 12}),
                         [](const ::testing::TestParamInfo<DragCase>& param) {
                             return std::string(param.param.name);
                         });

// With the blank along +y, as laid out at the start, ten pixels to the right turn it by 4 degrees
// about (1, 1, 0) / sqrt(2): the tip rises and swings towards +x.
TEST_F(LevelInput, TenPixelsRightTurnTheStartingRodByFourDegrees) {
    setBlank(ofVec3f(0, 38.72983f, 10));
    drag(10, 0);
    const ofVec3f v = blank();
    expectNear(v, turned(ofVec3f(0, 38.72983f, 10), 4.0, 1, 1, 0), 1e-3f);
    EXPECT_GT(v.x, 0.0f);
    EXPECT_GT(v.z, 10.0f);
}

// A drag held across a switch to full screen: the pointer's window coordinates jump by the
// window's change (here 415 pixels) though the hand stayed still, and the rod must not whip round.
TEST_F(LevelInput, AWindowChangeUnderADragDoesNotTurnTheRod) {
    ofNotifyMousePressed(100, 100, 0);
    ofNotifyMouseDragged(110, 100, 0);
    const ofVec3f before = blank();
    ofNotifyWindowResized(1280, 1024);
    ofNotifyWindowMoved();
    ofNotifyMouseDragged(525, 337, 0);
    EXPECT_EQ(blank(), before);
    ofNotifyMouseDragged(535, 337, 0);
    expectNear(blank(), turned(before, 4.0, 1, 1, 0), 1e-3f);
}

TEST_F(LevelInput, DragsAreIgnoredUnlessTheRodIsIdle) {
    for (int state : {Rod::PayingOut, Rod::LineOut, Rod::Reeling}) {
        level.rod.state = state;
        const ofVec3f tip = level.rod.line[1];
        ofNotifyMouseDragged(300, 50, 0);
        ofNotifyMouseDragged(10, 400, 0);
        EXPECT_EQ(level.rod.line[1], tip) << state;
    }
}

// A turn below the horizontal lays the rod level at its full length of 40, where its horizontal
// part pointed.
TEST_F(LevelInput, ATurnBelowTheHorizontalLaysTheRodLevel) {
    const ofVec3f d(0, 30, 2);
    setBlank(d);
    const ofVec3f below = dragged(d, 0, 20);
    ASSERT_LT(below.z, 0.0f);
    drag(0, 20);
    const ofVec3f v = blank();
    const float h = std::sqrt(below.x * below.x + below.y * below.y);
    expectNear(v, ofVec3f(below.x / h * 40, below.y / h * 40, 0), 2e-3f);
    EXPECT_EQ(level.rod.line[1].z, level.rod.line[0].z);
}

struct StillCase {
    const char* name;
    ofVec3f blank;
    ofVec3f after;
};

class LevelStillDrag : public LevelInput, public ::testing::WithParamInterface<StillCase> {};

// A drag without motion changes nothing unless the rod already points below the horizontal.
TEST_P(LevelStillDrag, OnlyLevelsARodBelowTheHorizontal) {
    const StillCase& c = GetParam();
    setBlank(c.blank);
    ofNotifyMouseMoved(50, 50);
    ofNotifyMouseDragged(50, 50, 0);
    expectNear(blank(), c.after, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Blanks, LevelStillDrag,
    ::testing::Values(StillCase{"above", {3, 4, 12}, {3, 4, 12}},
                      StillCase{"level", {-20, 5, 0}, {-20, 5, 0}},
                      StillCase{"below", {30, 0, -10}, {40, 0, 0}},
                      StillCase{"belowDiagonal", {-3, -4, -1}, {-24, -32, 0}},
                      // Straight down has no horizontal part: the tip lands on the butt.
                      StillCase{"straightDown", {0, 0, -40}, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<StillCase>& param) { return std::string(param.param.name); });
