#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <vector>

#include "globals/Sound.h"
#include "src/scenes/LevelFixture.h"
#include "support/AllocationCounter.h"

namespace {

const float kTestDepth = -5.0f / 24.0f;

float cell(const Level& level, int column, int row) {
    return level.heightMap.heights[column + level.heightMap.size * row];
}

void setCell(Level& level, int column, int row, float h) {
    level.heightMap.heights[column + level.heightMap.size * row] = h;
}

uint32_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TEST_F(LevelFixture, BuildsSixteenFishAndDrawsThemBeforeTerrainBoatAndRod) {
    ASSERT_EQ(level.fishes.size(), 16u);
    ASSERT_EQ(level.drawList.size(), 19u);
    auto node = level.drawList.begin();
    for (Fish& fish : level.fishes) {
        EXPECT_EQ(*node++, &fish);
    }
    EXPECT_EQ(*node++, &level.environment);
    EXPECT_EQ(*node++, &level.boat);
    EXPECT_EQ(*node++, &level.rod);

    // Copies of one fish: each its own model, all the same lines.
    const Fish& first = level.fishes.front();
    ASSERT_GT(first.mesh.getNumVertices(), 0u) << "fish.obj is beside the tests";
    for (const Fish& fish : level.fishes) {
        EXPECT_EQ(fish.mesh.getNumVertices(), first.mesh.getNumVertices());
        EXPECT_EQ(fish.speed, fish.baseSpeed);
        if (&fish != &first) {
            EXPECT_NE(fish.mesh.getVertices().data(), first.mesh.getVertices().data());
        }
    }
}

// ---- begin ------------------------------------------------------------------------------------

TEST_F(LevelFixture, BeginGrowsTerrainAroundFiveDeepSeeds) {
    level.begin();
    ASSERT_EQ(level.heightMap.size, 128);
    ASSERT_EQ(level.heightMap.heights.size(), 16384u);
    const int seeds[5][2] = {{64, 64}, {32, 32}, {32, 96}, {96, 32}, {96, 96}};
    for (const auto& seed : seeds) {
        EXPECT_EQ(cell(level, seed[0], seed[1]), -1.5f) << seed[0] << ", " << seed[1];
    }
    // Generated and lifted: land and water both. Only the grid's corner cell (0, 0), which no
    // stage of the subdivision targets, keeps the lifted zero.
    int land = 0;
    int unfilled = 0;
    for (float h : level.heightMap.heights) {
        unfilled += h == 8.5f;
        land += h > 0;
    }
    EXPECT_EQ(unfilled, 1);
    EXPECT_EQ(cell(level, 0, 0), 8.5f);
    EXPECT_GT(land, 0);
    EXPECT_LT(land, 16384);
    EXPECT_GT(level.environment.mesh.getNumIndices(), 0u);
}

TEST_F(LevelFixture, BeginStartsTheVisitAtTheOriginFadingIn) {
    level.begin();
    EXPECT_EQ(level.state, Level::FadingIn);
    EXPECT_EQ(level.levelTime, 0.0f);
    EXPECT_EQ(level.fade, 0.0f);
    EXPECT_EQ(level.followedNode, &level.boat);
    EXPECT_EQ(level.boat.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_NEAR(level.boat.getLookAtDir().y, 1.0f, 1e-6f);
    EXPECT_EQ(level.rod.state, Rod::Idle);
    EXPECT_EQ(level.rod.hooked, nullptr);
    EXPECT_EQ(level.rod.line[0], ofVec3f(0, 0, 10));

    // The fade-in runs on the clock: short of 1 until its two seconds are up.
    ofClock::advance(1.999);
    Tweener.update();
    EXPECT_GT(level.fade, 0.9f);
    EXPECT_LT(level.fade, 1.0f);
    ofClock::advance(0.001);
    Tweener.update();
    EXPECT_EQ(level.fade, 1.0f);
}

TEST_F(LevelFixture, FishStartAtRestOnWaterDeeperThanTheirDepth) {
    for (uint32_t seed = 1; seed <= 25; seed++) {
        ofSeedRandom(seed);
        level.begin();
        for (const Fish& fish : level.fishes) {
            const ofVec3f p = fish.getPosition();
            EXPECT_EQ(p.z, -5.0f);
            EXPECT_GE(p.x, -720.0f);
            EXPECT_LT(p.x, 720.0f);
            EXPECT_GE(p.y, -720.0f);
            EXPECT_LT(p.y, 720.0f);
            EXPECT_EQ(fish.previousPosition, p);
            const int column = Level::placementCell(p.x, 128);
            const int row = Level::placementCell(p.y, 128);
            EXPECT_LT(cell(level, column, row), kTestDepth)
                << "seed " << seed << " fish at " << p.x << ", " << p.y;
        }
    }
}

struct CellCase {
    float coordinate;
    int placement;
    int bounce;
};

class LevelCellRule : public ::testing::TestWithParam<CellCase> {};

// A positive non-integer x / 12 puts the placement one column above the bounce; negative and
// integer ones agree; any distance wraps.
TEST_P(LevelCellRule, NamesTheWrappedColumn) {
    const CellCase c = GetParam();
    EXPECT_EQ(Level::placementCell(c.coordinate, 128), c.placement);
    EXPECT_EQ(Level::bounceCell(c.coordinate, 128), c.bounce);
}

INSTANTIATE_TEST_SUITE_P(
    Coordinates, LevelCellRule,
    ::testing::Values(CellCase{30.0f, 67, 66},       // 2.5: trunc(-61.5) = -61 against trunc(2.5) = 2
                      CellCase{6.0f, 65, 64},        // 0.5
                      CellCase{0.0f, 64, 64},
                      CellCase{24.0f, 66, 66},       // integer 2
                      CellCase{-24.0f, 62, 62},      // integer -2
                      CellCase{-30.0f, 62, 62},      // -2.5
                      CellCase{-6.0f, 64, 64},       // -0.5
                      CellCase{719.0f, 124, 123},    // 59.92: trunc(-4.08) = -4 against trunc(59.92) = 59
                      CellCase{-719.0f, 5, 5},
                      CellCase{768.0f, 0, 0},        // 64: both wrap to column 0
                      CellCase{-2000.0f, 26, 26},    // -166.67: far west, wrapped
                      CellCase{20000.0f, 66, 66},    // past 64: both cut downwards
                      CellCase{1e12f, 0, 64},        // past 2^31 cells: the float is a multiple of 128
                      CellCase{-1e12f, 0, 64},
                      CellCase{3e38f, 0, 64}));

TEST_F(LevelFixture, ASecondVisitRenewsTerrainAndFishButKeepsWhatCarriesOver) {
    level.begin();
    const std::vector<float> firstHeights = level.heightMap.heights;
    std::vector<ofVec3f> firstPositions;
    for (const Fish& fish : level.fishes) {
        firstPositions.push_back(fish.getPosition());
    }

    // What a visit leaves behind.
    level.boat.velocity = ofVec3f(30, -20, 0);
    level.boat.setPosition(500, 400, 0);
    level.camera.setPosition(123, -456, 78);
    level.rod.state = Rod::LineOut;
    level.rod.hooked = &level.fishes.front();
    level.levelTime = 42;
    int i = 0;
    for (Fish& fish : level.fishes) {
        fish.speed = 0.01f * (i++ + 1);
    }
    level.end();

    level.begin();
    EXPECT_NE(level.heightMap.heights, firstHeights);
    int moved = 0;
    i = 0;
    for (const Fish& fish : level.fishes) {
        moved += fish.getPosition() != firstPositions[i];
        EXPECT_FLOAT_EQ(fish.speed, 0.01f * (i + 1));
        i++;
    }
    EXPECT_EQ(moved, 16);
    EXPECT_EQ(level.boat.velocity, ofVec3f(30, -20, 0));
    EXPECT_EQ(level.camera.getPosition(), ofVec3f(123, -456, 78));
    EXPECT_EQ(level.boat.getPosition(), ofVec3f(0, 0, 0));
    EXPECT_NEAR(level.boat.getLookAtDir().y, 1.0f, 1e-6f);
    EXPECT_EQ(level.rod.state, Rod::Idle);
    EXPECT_EQ(level.rod.hooked, nullptr);
    EXPECT_EQ(level.levelTime, 0.0f);
    EXPECT_EQ(level.fade, 0.0f);
    EXPECT_EQ(level.state, Level::FadingIn);
}

// The random turn of each visit adds to the heading the fish already has: the same draws from two
// different headings leave the fish a quarter turn apart.
TEST_F(LevelFixture, BeginTurnsEachFishFromTheHeadingItHad) {
    std::vector<ofVec3f> fromNorth;
    for (Fish& fish : level.fishes) {
        placeFish(fish, ofVec3f(0, 0, -5), ofVec3f(0, 1, 0));
    }
    ofSeedRandom(99);
    level.begin();
    for (const Fish& fish : level.fishes) {
        fromNorth.push_back(fish.getLookAtDir());
    }

    for (Fish& fish : level.fishes) {
        placeFish(fish, ofVec3f(0, 0, -5), ofVec3f(1, 0, 0));
    }
    ofSeedRandom(99);
    level.begin();
    std::set<int> angles;
    int i = 0;
    for (const Fish& fish : level.fishes) {
        const ofVec3f n = fromNorth[i++];
        const ofVec3f e = fish.getLookAtDir();
        // e is n turned by -90 degrees about +z: (n.y, -n.x).
        EXPECT_NEAR(e.x, n.y, 1e-4f);
        EXPECT_NEAR(e.y, -n.x, 1e-4f);
        EXPECT_NEAR(e.z, 0.0f, 1e-4f);
        angles.insert((int)std::floor(std::atan2(n.y, n.x) * 180 / M_PI));
    }
    EXPECT_GT(angles.size(), 8u) << "the turns are drawn, not fixed";
}

// ---- the state machine ------------------------------------------------------------------------

TEST_F(LevelFixture, TheMouseIsNotHeardDuringTheFadeIn) {
    level.begin();
    for (int i = 0; i < 60; i++) {
        frame();
    }
    ASSERT_EQ(level.state, Level::FadingIn);
    ofNotifyMousePressed(200, 200, 0);
    ofNotifyMouseDragged(260, 200, 0);
    ofNotifyMouseReleased(260, 200, 0);
    EXPECT_EQ(level.rod.state, Rod::Idle);
    EXPECT_EQ(level.rod.line[1], level.rod.previousLine[1]);
}

TEST_F(LevelFixture, TheFirstUpdateFindingTheFadeCompleteStartsPlay) {
    level.begin();
    Tweener.removeAllTweens();
    scatterFish();

    // Just short of 1 is still the fade-in: no handlers, no schooling.
    level.fade = std::nextafter(1.0f, 0.0f);
    const ofVec3f before = level.fishes.front().getPosition();
    frame();
    EXPECT_EQ(level.state, Level::FadingIn);
    EXPECT_EQ(level.fishes.front().getPosition(), before);
    ofNotifyMouseReleased(0, 0, 0);
    EXPECT_EQ(level.rod.state, Rod::Idle);

    level.fade = 1.0f;
    frame();
    EXPECT_EQ(level.state, Level::Playing);
    EXPECT_NE(level.fishes.front().getPosition(), before) << "the fish school in that update";
    ofNotifyMouseReleased(0, 0, 0);
    EXPECT_EQ(level.rod.state, Rod::PayingOut);
    EXPECT_EQ(ofEvents().mouseReleased.size(), 1u);

}

TEST_F(LevelFixture, AHookedFishEndsTheLevelOnlyOnceTheRodIsIdle) {
    beginPlaying();
    scatterFish();
    Fish& caught = level.fishes.front();
    level.rod.hooked = &caught;

    // Still reeling: the level plays on. This update's reel finds no line left and goes idle.
    level.rod.state = Rod::Reeling;
    frame();
    EXPECT_EQ(level.state, Level::Playing);
    ASSERT_EQ(level.rod.state, Rod::Idle);

    // The catch: handlers gone, the fade falls from 1, and the fish no longer school.
    Fish& other = fishAt(5);
    other.previousPosition = other.getPosition() - ofVec3f(1, 0, 0);  // it would drift on
    const ofVec3f otherBefore = other.getPosition();
    frame();
    EXPECT_EQ(level.state, Level::FadingOut);
    EXPECT_EQ(other.getPosition(), otherBefore);
    EXPECT_EQ(ofEvents().mouseReleased.size(), 0u);
    ofNotifyMouseReleased(0, 0, 0);
    EXPECT_EQ(level.rod.state, Rod::Idle);
    EXPECT_EQ(level.fade, 1.0f);
    EXPECT_EQ(Tweener.getTweenCount(), 1u);
    frame();
    EXPECT_LT(level.fade, 1.0f);
    EXPECT_GT(level.fade, 0.9f);
    EXPECT_EQ(level.state, Level::FadingOut);
    EXPECT_EQ(finishedCount, 0);
}

TEST_F(LevelFixture, TheUpdateFindingTheFadeGoneRaisesAndDoesNothingElse) {
    beginPlaying();
    level.rod.hooked = &level.fishes.front();
    frame();
    ASSERT_EQ(level.state, Level::FadingOut);

    while (level.fade != 0.0f) {
        frame();
        ASSERT_EQ(finishedCount, 0);
    }
    level.boat.velocity = ofVec3f(50, 0, 0);
    const ofVec3f boat = level.boat.getPosition();
    const ofVec3f tip = level.rod.line[1];
    const ofVec3f hooked = level.fishes.front().getPosition();
    const float time = level.levelTime;
    const int pings = Sound::sonar.getPlayCount();

    frame();
    EXPECT_EQ(finishedCount, 1);
    EXPECT_EQ(level.state, Level::Finished);
    EXPECT_EQ(level.boat.getPosition(), boat);
    EXPECT_EQ(level.boat.velocity, ofVec3f(50, 0, 0));
    EXPECT_EQ(level.rod.line[1], tip);
    EXPECT_EQ(level.fishes.front().getPosition(), hooked);
    EXPECT_EQ(level.levelTime, time);
    EXPECT_EQ(Sound::sonar.getPlayCount(), pings);

    // Finished waits for the next begin without raising again.
    frame();
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(LevelFixture, EndRemovesTheHandlers) {
    beginPlaying();
    ASSERT_EQ(ofEvents().mousePressed.size(), 1u);
    level.end();
    EXPECT_EQ(ofEvents().mouseDragged.size(), 0u);
    EXPECT_EQ(ofEvents().mousePressed.size(), 0u);
    EXPECT_EQ(ofEvents().mouseReleased.size(), 0u);
    level.end();   // twice is harmless
    EXPECT_EQ(ofEvents().mousePressed.size(), 0u);
}

// A level destroyed at any point of a visit leaves nothing registered: raising the mouse events
// and running the tweener afterwards must not reach it (the sanitizer build sees any stale
// pointer into the freed level).
class LevelTeardown : public LevelFixture, public ::testing::WithParamInterface<Level::State> {};

TEST_P(LevelTeardown, ADestroyedLevelLeavesNoListenerAndNoTweenBehind) {
    std::unique_ptr<Level> doomed(new Level);
    auto step = [&] {
        ofClock::advance(kFrame);
        ofSetLastFrameTime(kFrame);
        doomed->update();
        Tweener.update();
    };
    doomed->begin();
    step();
    while (doomed->state != GetParam()) {
        if (doomed->state == Level::Playing) doomed->rod.hooked = &doomed->fishes.front();
        step();
    }
    const bool listening = GetParam() == Level::Playing;
    ASSERT_EQ(ofEvents().mousePressed.size(), listening ? 1u : 0u);
    ASSERT_EQ(Tweener.getTweenCount(), listening ? 0u : 1u);

    doomed.reset();
    EXPECT_EQ(ofEvents().mouseDragged.size(), 0u);
    EXPECT_EQ(ofEvents().mousePressed.size(), 0u);
    EXPECT_EQ(ofEvents().mouseReleased.size(), 0u);
    EXPECT_EQ(Tweener.getTweenCount(), 0u);
    ofNotifyMousePressed(200, 200, 0);
    ofNotifyMouseDragged(260, 200, 0);
    ofNotifyMouseReleased(260, 200, 0);
    ofClock::advance(kFrame);
    Tweener.update();
}

INSTANTIATE_TEST_SUITE_P(States, LevelTeardown,
                         ::testing::Values(Level::FadingIn, Level::Playing, Level::FadingOut));

// ---- the sonar ping ---------------------------------------------------------------------------

struct PingCase {
    const char* name;
    std::vector<double> frameTimes;
    std::vector<int> pingingFrames;   // indices of the updates that play the ping
};

class LevelPing : public LevelFixture, public ::testing::WithParamInterface<PingCase> {};

TEST_P(LevelPing, SoundsAtZeroAndEveryThreeSeconds) {
    const PingCase& c = GetParam();
    level.begin();
    std::vector<int> pinging;
    for (size_t i = 0; i < c.frameTimes.size(); i++) {
        const int before = Sound::sonar.getPlayCount();
        frame(c.frameTimes[i]);
        const int plays = Sound::sonar.getPlayCount() - before;
        ASSERT_LE(plays, 1);
        if (plays == 1) {
            pinging.push_back((int)i);
        }
    }
    EXPECT_EQ(pinging, c.pingingFrames);
}

std::vector<double> repeat(double dt, int n) { return std::vector<double>(n, dt); }

std::vector<double> concat(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Times, LevelPing,
    ::testing::Values(
        // 0.5 s frames: level time 0, 0.5, ... 2.5 reaches 3 in update 5, 5.5 reaches 6 in 11.
        PingCase{"halfSeconds", repeat(0.5, 14), {0, 5, 11}},
        // Quarter seconds land exactly on 3: the update that starts at 2.75 pings.
        PingCase{"quarterSeconds", repeat(0.25, 26), {0, 11, 23}},
        // While level time is still exactly 0 every update pings again.
        PingCase{"zeroFrames", concat(repeat(0.0, 3), repeat(1.0, 4)), {0, 1, 2, 3, 5}},
        // A long frame over two multiples still pings once.
        PingCase{"longFrame", {0.5, 7.0, 0.5}, {0, 1}}),
    [](const ::testing::TestParamInfo<PingCase>& param) { return std::string(param.param.name); });

TEST_F(LevelFixture, PingsThreeTimesInSevenSecondsAtSixtyFrames) {
    level.begin();
    const int before = Sound::sonar.getPlayCount();
    for (int i = 0; i < 7 * 60; i++) {
        frame();
    }
    EXPECT_EQ(Sound::sonar.getPlayCount() - before, 3);
}

// ---- the boat: shore bounce, motion and damping -----------------------------------------------

struct BounceCase {
    const char* name;
    float landHeight;    // of the cell the boat heads for
    double dt;
    ofVec3f position;    // expected after the update
    ofVec3f velocity;
};

class LevelBounce : public LevelFixture, public ::testing::WithParamInterface<BounceCase> {};

// A boat at x = 26 heading +x at 60 over a strip of columns 66 to 72 (x from 24 to 108 by the
// bounce's rule) of the given height, in open water.
TEST_P(LevelBounce, ThrowsTheBoatBackFromLandBeforeItMoves) {
    const BounceCase& c = GetParam();
    level.begin();
    frame();   // the rod has seen a frame, so its own step runs from here on
    flattenTerrain();
    for (int column = 66; column <= 72; column++) {
        setCell(level, column, 64, c.landHeight);
    }
    level.boat.setPosition(26, 0, 0);
    level.boat.velocity = ofVec3f(60, 0, 0);
    frame(c.dt);
    EXPECT_NEAR(level.boat.getX(), c.position.x, 1e-4f);
    EXPECT_EQ(level.boat.getY(), 0.0f);
    EXPECT_NEAR(level.boat.velocity.x, c.velocity.x, 1e-4f);
    EXPECT_EQ(level.boat.velocity.y, 0.0f);
    if (c.dt > 0) {
        // The rod's butt was pinned 10 above the moved boat before the rod's step.
        EXPECT_EQ(level.rod.previousLine[0], level.boat.getPosition() + ofVec3f(0, 0, 10));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heights, LevelBounce,
    ::testing::Values(
        BounceCase{"waterAtZero", 0.0f, 0.1, {32, 0, 0}, {48, 0, 0}},
        BounceCase{"waterBelow", -0.5f, 0.1, {32, 0, 0}, {48, 0, 0}},
        BounceCase{"landJustAbove", 1e-6f, 0.1, {23, 0, 0}, {-24, 0, 0}},
        BounceCase{"land", 3.0f, 0.1, {23, 0, 0}, {-24, 0, 0}},
        // The damping 1 - 2 dt: half a second stops the boat, and so does any longer frame.
        BounceCase{"quarterSecondHalves", -1.0f, 0.25, {41, 0, 0}, {30, 0, 0}},
        BounceCase{"halfSecondStops", -1.0f, 0.5, {56, 0, 0}, {0, 0, 0}},
        BounceCase{"secondStops", -1.0f, 1.0, {86, 0, 0}, {0, 0, 0}},
        BounceCase{"thirtySecondsStop", -1.0f, 30.0, {1826, 0, 0}, {0, 0, 0}},
        BounceCase{"landWithoutTime", 3.0f, 0.0, {26, 0, 0}, {-30, 0, 0}}),
    [](const ::testing::TestParamInfo<BounceCase>& param) { return std::string(param.param.name); });

// The next cell of the placement's rule is land, the boat's own cell is not: no bounce.
TEST_F(LevelFixture, TheBounceReadsItsOwnCellNotThePlacements) {
    level.begin();
    flattenTerrain();
    setCell(level, Level::placementCell(30.6f, 128), 64, 5.0f);
    ASSERT_EQ(Level::placementCell(30.6f, 128), 67);
    level.boat.setPosition(30, 0, 0);
    level.boat.velocity = ofVec3f(60, 0, 0);
    frame(0.01);
    EXPECT_GT(level.boat.velocity.x, 0.0f);
}

struct DampingCase {
    const char* name;
    double dt;
    bool stops;   // else damped by the float expression 1 - 2 dt, to the bit
};

class LevelDamping : public LevelFixture, public ::testing::WithParamInterface<DampingCase> {};

// A frame of half a second or more stops the boat; every shorter one damps it exactly as
// v *= 1 - 2 dt always has, bit for bit.
TEST_P(LevelDamping, NeverTurnsIntoAPush) {
    const DampingCase& c = GetParam();
    level.begin();
    flattenTerrain();
    const ofVec3f v0(60.0f, -37.3f, 0.7f);
    level.boat.velocity = v0;
    frame(c.dt);
    const float dt = static_cast<float>(c.dt);
    const ofVec3f& v = level.boat.velocity;
    if (c.stops) {
        EXPECT_EQ(v, ofVec3f(0, 0, 0));
        return;
    }
    const ofVec3f expected = v0 * (1.0f - 2.0f * dt);
    EXPECT_EQ(bits(v.x), bits(expected.x));
    EXPECT_EQ(bits(v.y), bits(expected.y));
    EXPECT_EQ(bits(v.z), bits(expected.z));
}

INSTANTIATE_TEST_SUITE_P(
    FrameTimes, LevelDamping,
    ::testing::Values(DampingCase{"none", 0.0, false}, DampingCase{"microsecond", 1e-6, false},
                      DampingCase{"at240Hz", 1.0 / 240, false}, DampingCase{"at60Hz", 1.0 / 60, false},
                      DampingCase{"at30Hz", 1.0 / 30, false}, DampingCase{"tenth", 0.1, false},
                      DampingCase{"third", 1.0 / 3, false}, DampingCase{"fortyNine", 0.49, false},
                      DampingCase{"justUnderHalf", std::nextafter(0.5f, 0.0f), false},
                      DampingCase{"half", 0.5, true}, DampingCase{"justOverHalf", std::nextafter(0.5f, 1.0f), true},
                      DampingCase{"threeQuarters", 0.75, true}, DampingCase{"oneAndAHalf", 1.5, true},
                      DampingCase{"thirty", 30.0, true}),
    [](const ::testing::TestParamInfo<DampingCase>& param) { return std::string(param.param.name); });

struct StallCase {
    const char* name;
    double dt;
    int frames;
};

class LevelStall : public LevelFixture, public ::testing::WithParamInterface<StallCase> {};

// A stalled process (stopped and continued, a debugger) or a run of long frames: the boat goes
// as far as its speed takes it in the first long frame, then stays put, through the long frames
// and the ordinary ones after.
TEST_P(LevelStall, LeavesTheBoatWhereTheFirstLongFrameTookIt) {
    const StallCase& c = GetParam();
    beginPlaying();
    flattenTerrain();
    level.boat.setPosition(0, 0, 0);
    level.boat.velocity = ofVec3f(10, 5, 0);
    const ofVec3f stopped = ofVec3f(10, 5, 0) * static_cast<float>(c.dt);
    for (int i = 0; i < c.frames; i++) {
        frame(c.dt);
    }
    for (int i = 0; i < 120; i++) {
        frame();
    }
    EXPECT_TRUE(finite(level.boat.getPosition()));
    EXPECT_EQ(level.boat.velocity.length(), 0.0f);
    EXPECT_NEAR(level.boat.getX(), stopped.x, 1e-3f);
    EXPECT_NEAR(level.boat.getY(), stopped.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Stalls, LevelStall,
                         ::testing::Values(StallCase{"oneOfThirtySeconds", 30.0, 1},
                                           StallCase{"runOfOneAndAHalf", 1.5, 200}),
                         [](const ::testing::TestParamInfo<StallCase>& param) {
                             return std::string(param.param.name);
                         });

class LevelFarBoat : public LevelFixture, public ::testing::WithParamInterface<ofVec3f> {};

// Far off the grid in any direction the boat meets the repeated terrain.
TEST_P(LevelFarBoat, ReadsTheWrappedGrid) {
    const ofVec3f p = GetParam();
    level.begin();
    flattenTerrain();
    level.boat.setPosition(p);
    level.boat.velocity = ofVec3f(10, 10, 0);
    const float aheadX = 10.0f * 0.01f + p.x;
    const float aheadY = 10.0f * 0.01f + p.y;
    setCell(level, Level::bounceCell(aheadX, 128), Level::bounceCell(aheadY, 128), 1.0f);
    frame(0.01);
    EXPECT_LT(level.boat.velocity.x, 0.0f);
    EXPECT_LT(level.boat.velocity.y, 0.0f);
    EXPECT_TRUE(finite(level.boat.getPosition()));
}

INSTANTIATE_TEST_SUITE_P(Positions, LevelFarBoat,
                         ::testing::Values(ofVec3f(800, 0, 0), ofVec3f(-800, -800, 0),
                                           ofVec3f(5000, -12345, 0), ofVec3f(-1e6f, 3e6f, 0),
                                           ofVec3f(1e12f, -1e12f, 0), ofVec3f(-3e38f, 3e38f, 0)));

// ---- extremes ---------------------------------------------------------------------------------

class LevelFrameTime : public LevelFixture, public ::testing::WithParamInterface<double> {};

// Steering, casting, reeling and schooling at any of these frame times keep everything finite.
TEST_P(LevelFrameTime, KeepsEveryPositionFinite) {
    const double dt = GetParam();
    beginPlaying();
    ofNotifyKeyPressed('w');
    ofNotifyKeyPressed('a');
    ofNotifyMouseReleased(0, 0, 0);   // cast
    for (int i = 0; i < 600; i++) {
        if (i == 300) {
            ofNotifyMousePressed(0, 0, 0);   // reel in
        }
        frame(dt);
        if (level.state == Level::Finished) {
            break;
        }
    }
    ofNotifyKeyReleased('w');
    ofNotifyKeyReleased('a');
    EXPECT_TRUE(finite(level.boat.getPosition()));
    EXPECT_TRUE(finite(level.boat.velocity));
    for (const Fish& fish : level.fishes) {
        EXPECT_TRUE(finite(fish.getPosition())) << fish.getPosition().x;
        EXPECT_TRUE(std::isfinite(fish.speed));
        EXPECT_LE(fish.speed, 1.0f) << "a school's speed stays near its base";
    }
    for (size_t i = 0; i < level.rod.line.size(); i++) {
        EXPECT_TRUE(finite(level.rod.line[i])) << "point " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Times, LevelFrameTime, ::testing::Values(0.0, 1e-6, 1.0 / 60, 0.5));

// Long, tiny and empty frames mixed into ordinary play.
TEST_F(LevelFixture, MixedFrameTimesKeepTheSchoolFinite) {
    beginPlaying();
    const double times[] = {kFrame, 0.5, kFrame, kFrame, 1e-6, kFrame, 0.5, 0.0, kFrame};
    for (int i = 0; i < 900; i++) {
        frame(times[i % 9]);
    }
    for (const Fish& fish : level.fishes) {
        EXPECT_TRUE(finite(fish.getPosition()));
        EXPECT_TRUE(finite(fish.previousPosition));
    }
    EXPECT_TRUE(finite(level.boat.getPosition()));
}

// ---- heap -------------------------------------------------------------------------------------

// Every frame of a visit allocates nothing, the fade-in, play with the line out, the reel-in
// and the fade-out alike. Only two frames may: the one that registers the mouse handlers and the
// one whose raise of the scene-finished event snapshots its listeners.
TEST_F(LevelFixture, NoFrameOfAVisitAllocates) {
    level.begin();
    auto counted = [this](double dt) {
        const Level::State before = level.state;
        const long count = AllocationCounter::count();
        frame(dt);
        const long allocations = AllocationCounter::count() - count;
        const bool mayAllocate = (before == Level::FadingIn && level.state == Level::Playing) ||
                                 level.state == Level::Finished;
        if (!mayAllocate) {
            EXPECT_EQ(allocations, 0) << "in state " << before << " at level time " << level.levelTime;
        }
    };
    while (level.state == Level::FadingIn) {
        counted(kFrame);
    }
    ofNotifyMouseReleased(0, 0, 0);   // cast
    for (int i = 0; i < 240; i++) {
        counted(kFrame);
    }
    ASSERT_EQ(level.rod.state, Rod::LineOut);
    level.rod.hooked = &level.fishes.front();
    ofNotifyMousePressed(0, 0, 0);    // reel the fish in
    while (level.state != Level::Finished) {
        counted(kFrame);
    }
    ofNotifyMouseReleased(0, 0, 0);
}
