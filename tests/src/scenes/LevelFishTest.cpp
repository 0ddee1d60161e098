#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "src/scenes/LevelFixture.h"

// The fish step, one fish at a time, in a playing level over open water: every fish far from the
// others facing +x at the swimming depth, the boat and the hook far off, unless a test brings
// them in.
class LevelFish : public LevelFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        LevelFixture::SetUp();
        beginPlaying();
        flattenTerrain();
        scatterFish();
        level.boat.setPosition(-10000, -10000, 0);
        *level.rod.hookPoint = ofVec3f(0, 0, 50);
    }

    // As the update runs it: the rod has already recorded this frame's time.
    void step(Fish& which, float dt = kDt) {
        level.rod.lastFrameTime = dt;
        level.updateFish(which, dt);
    }

    void setCell(int column, int row, float h) {
        level.heightMap.heights[column + 128 * row] = h;
    }

    Fish& fish = fishAt(0);
    const ofVec3f home = ofVec3f(-3000, 3000, -5);
};

TEST_F(LevelFish, ALoneFishKeepsHeadingAndSpeedAndSwimsStraightOn) {
    step(fish);
    const ofVec3f dir = fish.getLookAtDir();
    EXPECT_NEAR(dir.x, 1.0f, 1e-6f);
    EXPECT_NEAR(dir.y, 0.0f, 1e-6f);
    EXPECT_NEAR(dir.z, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(fish.speed, 0.05f);
    // The swim move of 0.05, carried over once more by the Verlet step less its drag of 1/12
    // (within a float step at x = -3000).
    const ofVec3f p = fish.getPosition();
    EXPECT_NEAR(p.x - home.x, 0.05f + 0.05f * (1.0f - 300.0f * kDt * kDt), 3e-4f);
    EXPECT_EQ(p.y, home.y);
    EXPECT_NEAR(p.z, -5.0f, 1e-5f);
    EXPECT_NEAR(fish.previousPosition.x - home.x, 0.05f, 1e-4f);
}

struct NeighbourCase {
    const char* name;
    ofVec3f offset;   // of the neighbour from the fish
    bool counted;
};

class LevelFishNeighbour : public LevelFish, public ::testing::WithParamInterface<NeighbourCase> {};

// A neighbour counts only at a distance above 0 and below the range; counted, its speed joins the
// average (0.05 + 0.25) / 2.
TEST_P(LevelFishNeighbour, CountsOnlyWithinRangeAndApart) {
    const NeighbourCase& c = GetParam();
    Fish& other = fishAt(1);
    placeFish(other, home + c.offset, ofVec3f(0, 1, 0));
    other.speed = 0.25f;
    step(fish);
    EXPECT_FLOAT_EQ(fish.speed, c.counted ? 0.15f : 0.05f);
    EXPECT_TRUE(finite(fish.getPosition()));
    EXPECT_TRUE(finite(fish.getLookAtDir()));
}

INSTANTIATE_TEST_SUITE_P(
    Distances, LevelFishNeighbour,
    ::testing::Values(NeighbourCase{"coincident", {0, 0, 0}, false},
                      NeighbourCase{"inPersonalSpace", {5, 0, 0}, true},
                      NeighbourCase{"atPersonalSpace", {10, 0, 0}, true},   // undivided, finite
                      NeighbourCase{"aligning", {20, 0, 0}, true},
                      NeighbourCase{"justInRange", {0, 49.9f, 0}, true},
                      NeighbourCase{"atRange", {50, 0, 0}, false}),
    [](const ::testing::TestParamInfo<NeighbourCase>& param) { return std::string(param.param.name); });

// Too close pushes away, further off lends the neighbour's heading.
TEST_F(LevelFish, SeparationPushesAwayAndAlignmentFollows) {
    Fish& other = fishAt(1);
    placeFish(other, home + ofVec3f(0, 5, 0), ofVec3f(1, 0, 0));   // on the left, too close
    step(fish);
    EXPECT_LT(fish.getLookAtDir().y, -0.01f) << "turned right, away";

    placeFish(fish, home, ofVec3f(1, 0, 0));
    placeFish(other, home + ofVec3f(30, 0, 0), ofVec3f(0, 1, 0));  // ahead, heading left
    step(fish);
    EXPECT_GT(fish.getLookAtDir().y, 0.01f) << "turned left, with it";
}

struct HookCase {
    const char* name;
    float distance;   // of the sunken hook, to the fish's left
    bool bites;
    int turn;         // +1 towards the hook (left), -1 away
};

class LevelFishHook : public LevelFish, public ::testing::WithParamInterface<HookCase> {};

TEST_P(LevelFishHook, AttractsFromAfarRepelsCloseAndBitesWithinFive) {
    const HookCase& c = GetParam();
    *level.rod.hookPoint = home + ofVec3f(0, c.distance, 0);
    fish.speed = 0.3f;
    step(fish);
    EXPECT_EQ(level.rod.hooked, c.bites ? &fish : nullptr);
    EXPECT_FLOAT_EQ(fish.speed, (0.3f + 0.05f) / 2);
    EXPECT_GT(fish.getLookAtDir().y * c.turn, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Distances, LevelFishHook,
    ::testing::Values(HookCase{"far", 40.0f, false, +1}, HookCase{"beyondSpace", 20.0f, false, +1},
                      HookCase{"atSpace", 10.0f, false, +1},   // undivided: towards
                      HookCase{"seven", 7.0f, false, -1}, HookCase{"five", 5.0f, false, -1},
                      HookCase{"bite", 4.9f, true, -1}, HookCase{"onIt", 1.0f, true, -1}),
    [](const ::testing::TestParamInfo<HookCase>& param) { return std::string(param.param.name); });

TEST_F(LevelFish, TheHookOutOfRangeOrAtTheSurfaceIsNotFelt) {
    const ofVec3f hooks[] = {home + ofVec3f(0, 50, 0), ofVec3f(home.x, home.y + 2, 0)};
    for (const ofVec3f& hook : hooks) {
        placeFish(fish, ofVec3f(home.x, home.y, hook.z == 0 ? -1.0f : -5.0f), ofVec3f(1, 0, 0));
        *level.rod.hookPoint = hook;
        fish.speed = 0.3f;
        step(fish);
        EXPECT_EQ(level.rod.hooked, nullptr);
        EXPECT_FLOAT_EQ(fish.speed, 0.3f) << hook.z;
    }
    // Just under the surface it bites.
    placeFish(fish, ofVec3f(home.x, home.y, -1), ofVec3f(1, 0, 0));
    *level.rod.hookPoint = ofVec3f(home.x, home.y + 2, -0.001f);
    step(fish);
    EXPECT_EQ(level.rod.hooked, &fish);
}

// Both within reach: the first in list order bites, nearer or not, and the second no longer feels
// the hook.
TEST_F(LevelFish, TheEarlierOfTwoFishInReachBites) {
    Fish& second = fishAt(1);
    const ofVec3f hook = home + ofVec3f(0, 0, -1);
    *level.rod.hookPoint = hook;
    placeFish(fish, hook + ofVec3f(4.5f, 0, 0), ofVec3f(1, 0, 0));
    placeFish(second, hook + ofVec3f(-1, 0, 0), ofVec3f(1, 0, 0));
    fish.speed = 0.05f;
    second.speed = 0.3f;
    level.rod.lastFrameTime = kDt;
    level.updateFishes(kDt);
    EXPECT_EQ(level.rod.hooked, &fish);
    // First: (0.05 + 0.3 neighbour + 0.05 hook) / 3; second: (0.3 + the first's) / 2, no hook.
    const float first = (0.05f + 0.3f + 0.05f) / 3;
    EXPECT_FLOAT_EQ(fish.speed, first);
    EXPECT_FLOAT_EQ(second.speed, (0.3f + first) / 2);
}

// Out of the water a hooked fish hangs from the line facing the leader point; at the surface it
// still schools.
TEST_F(LevelFish, AHookedFishAboveTheSurfaceFacesTheLeader) {
    level.rod.hooked = &fish;
    const ofVec3f lifted(home.x, home.y, 0.5f);
    placeFish(fish, lifted, ofVec3f(1, 0, 0));
    level.rod.line[20] = lifted + ofVec3f(0, 10, 20);
    step(fish);
    const ofVec3f dir = fish.getLookAtDir();
    EXPECT_NEAR(dir.x, 0.0f, 1e-5f);
    EXPECT_NEAR(dir.y, 1.0f / std::sqrt(5.0f), 1e-5f);
    EXPECT_NEAR(dir.z, 2.0f / std::sqrt(5.0f), 1e-5f);
    // No swim: only gravity moved it.
    const ofVec3f p = fish.getPosition();
    EXPECT_EQ(p.x, lifted.x);
    EXPECT_EQ(p.y, lifted.y);
    EXPECT_NEAR(p.z, 0.5f - 400.0f * kDt * kDt, 1e-5f);
}

TEST_F(LevelFish, AHookedFishAtTheSurfaceStillSteersAndSwims) {
    level.rod.hooked = &fish;
    const ofVec3f surface(home.x, home.y, 0.0f);
    placeFish(fish, surface, ofVec3f(1, 0, 0));
    level.rod.line[20] = surface + ofVec3f(0, 10, 20);
    step(fish);
    // Tilted towards the swimming depth 5 below, one unit ahead, and swum along it.
    const ofVec3f dir = fish.getLookAtDir();
    EXPECT_NEAR(dir.x, 1.0f / std::sqrt(26.0f), 1e-5f);
    EXPECT_NEAR(dir.z, -5.0f / std::sqrt(26.0f), 1e-5f);
    EXPECT_GT(fish.getX(), surface.x);
}

struct TerrainCase {
    const char* name;
    int i, j;    // cell offset from the fish's cell
    float height;
    bool counted;
};

class LevelFishTerrain : public LevelFish, public ::testing::WithParamInterface<TerrainCase> {};

// The fish at (6, 6) stands in cell (-63, -63) by the fish step's rule, stored as (65, 65). Only
// the ring of offsets from -4 to 3 with i * i + j * j >= 16 is scanned, for terrain at or above
// the fish's depth level -5 / 24.
TEST_P(LevelFishTerrain, ScansTheRingAtOrAboveTheFishsDepth) {
    const TerrainCase& c = GetParam();
    placeFish(fish, ofVec3f(6, 6, -5), ofVec3f(1, 0, 0));
    fish.speed = 0.3f;
    setCell(65 + c.i, 65 + c.j, c.height);
    step(fish);
    EXPECT_FLOAT_EQ(fish.speed, c.counted ? 0.175f : 0.3f);
}

const float kDepthLevel = -5.0f / 24.0f;

INSTANTIATE_TEST_SUITE_P(
    Cells, LevelFishTerrain,
    ::testing::Values(TerrainCase{"south4", 0, -4, 0.0f, true},
                      TerrainCase{"north3", 0, 3, 0.0f, false},
                      TerrainCase{"north2", 0, 2, 0.0f, false},
                      TerrainCase{"north4", 0, 4, 0.0f, false},
                      TerrainCase{"west4", -4, 0, 0.0f, true},
                      TerrainCase{"east3", 3, 0, 0.0f, false},
                      TerrainCase{"east4", 4, 0, 0.0f, false},
                      TerrainCase{"corner", -4, -4, 0.0f, true},
                      TerrainCase{"diagonal", 3, 3, 0.0f, true},
                      TerrainCase{"backDiagonal", -3, -3, 0.0f, true},
                      TerrainCase{"southEast", 3, -4, 0.0f, true},
                      TerrainCase{"inside", 2, 2, 0.0f, false},
                      TerrainCase{"atDepth", 0, -4, kDepthLevel, true},
                      TerrainCase{"belowDepth", 0, -4, std::nextafter(kDepthLevel, -1.0f), false}),
    [](const ::testing::TestParamInfo<TerrainCase>& param) { return std::string(param.param.name); });

// Far off the grid the fish reads wrapped cells, but reacts to the cell where it lies next to it:
// land four cells to its west pushes it east.
TEST_F(LevelFish, AFishFarWestReactsToTheWrappedCellBesideIt) {
    placeFish(fish, ofVec3f(-2000, 6, -5), ofVec3f(0, 1, 0));
    fish.speed = 0.3f;
    // Cell (-230, -63) wrapped is (26, 65); four to the west, (22, 65).
    setCell(22, 65, 0.0f);
    step(fish);
    EXPECT_FLOAT_EQ(fish.speed, 0.175f);
    EXPECT_GT(fish.getLookAtDir().x, 0.01f) << "turned east, away from land at x = -2040";
    EXPECT_TRUE(finite(fish.getPosition()));
}

class LevelFishFar : public LevelFish, public ::testing::WithParamInterface<ofVec3f> {};

TEST_P(LevelFishFar, StaysFiniteAnywhere) {
    for (float& h : level.heightMap.heights) {
        h = 1.0f;   // land everywhere: every scanned cell pushes
    }
    placeFish(fish, GetParam(), ofVec3f(0, 1, 0));
    for (int i = 0; i < 10; i++) {
        step(fish);
    }
    EXPECT_TRUE(finite(fish.getPosition()));
    EXPECT_TRUE(finite(fish.getLookAtDir()));
    EXPECT_TRUE(std::isfinite(fish.speed));
}

INSTANTIATE_TEST_SUITE_P(Positions, LevelFishFar,
                         ::testing::Values(ofVec3f(-2000, 6, -5), ofVec3f(1e5f, -1e5f, -5),
                                           ofVec3f(-3e9f, 3e9f, -5), ofVec3f(1e15f, 0, -5)));

struct DepthCase {
    float z;
    bool gravity;
};

class LevelFishDepth : public LevelFish, public ::testing::WithParamInterface<DepthCase> {};

// Gravity of 400 pulls only above the swimming depth.
TEST_P(LevelFishDepth, FeelsGravityOnlyAboveMinusFive) {
    const DepthCase c = GetParam();
    placeFish(fish, ofVec3f(home.x, home.y, c.z), ofVec3f(1, 0, 0));
    step(fish);
    const float dz = fish.getZ() - c.z;
    if (c.gravity) {
        EXPECT_LT(dz, -0.1f);
    } else {
        EXPECT_GT(dz, -0.01f);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, LevelFishDepth,
                         ::testing::Values(DepthCase{-5.0f, false}, DepthCase{-4.9f, true},
                                           DepthCase{-6.0f, false}, DepthCase{2.0f, true}));

// The boat scares fish beyond personal space and, at exactly it, still gives a finite term.
TEST_F(LevelFish, TheBoatScaresFishAway) {
    level.boat.setPosition(home + ofVec3f(0, 20, 0));
    step(fish);
    EXPECT_LT(fish.getLookAtDir().y, -0.01f);

    placeFish(fish, home, ofVec3f(1, 0, 0));
    level.boat.setPosition(home + ofVec3f(0, 10, 0));
    step(fish);
    EXPECT_TRUE(finite(fish.getPosition()));
    EXPECT_LT(fish.getLookAtDir().y, -0.01f);
}

// A frame without time: nothing turns or moves and no speed changes, however many such frames
// come in a row, but a bite still happens.
TEST_F(LevelFish, FramesWithoutTimeMoveNothingAndChangeNoSpeed) {
    Fish& second = fishAt(1);
    Fish& biter = fishAt(2);
    placeFish(second, home + ofVec3f(20, 0, 0), ofVec3f(1, 0, 0));
    second.speed = 0.2f;
    const ofVec3f hook = biter.getPosition() + ofVec3f(0, 2, 0);
    level.rod.state = Rod::LineOut;

    std::vector<ofVec3f> positions;
    std::vector<ofVec3f> headings;
    std::vector<float> speeds;
    for (const Fish& f : level.fishes) {
        positions.push_back(f.getPosition());
        headings.push_back(f.getLookAtDir());
        speeds.push_back(f.speed);
    }
    *level.rod.hookPoint = hook;
    for (int i = 0; i < 100; i++) {
        frame(0.0);
    }

    ASSERT_EQ(level.rod.lastFrameTime, 0.0f);
    EXPECT_EQ(level.rod.hooked, &biter);
    int i = 0;
    for (const Fish& f : level.fishes) {
        EXPECT_EQ(f.getPosition(), positions[i]) << i;
        EXPECT_EQ(f.getLookAtDir(), headings[i]) << i;
        EXPECT_EQ(f.speed, speeds[i]) << i;
        i++;
    }

    // Time again: the pair averages its speeds as ever.
    frame(kFrame);
    EXPECT_FLOAT_EQ(fish.speed, (0.05f + 0.2f) / 2);
}
