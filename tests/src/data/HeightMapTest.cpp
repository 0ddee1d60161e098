#include "data/HeightMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <algorithm>
#include <limits>
#include <vector>

#include "ofMath.h"
#include "support/AllocationCounter.h"

namespace {

HeightMap zeros(int size) {
    HeightMap map;
    map.size = size;
    map.heights.assign(static_cast<size_t>(size) * size, 0.0f);
    return map;
}

float& cell(HeightMap& map, int x, int y) { return map.heights[x + map.size * y]; }

// How many random draws fn takes: replay the seeded sequence until it meets the draws after fn.
int drawsTaken(uint32_t seed, const std::function<void()>& fn) {
    const int probe = 4;
    ofSeedRandom(seed);
    fn();
    float after[probe];
    for (float& value : after) {
        value = ofRandom(0, 1);
    }
    const int limit = 100000;
    std::vector<float> replay;
    ofSeedRandom(seed);
    for (int i = 0; i < limit + probe; ++i) {
        replay.push_back(ofRandom(0, 1));
    }
    for (int draws = 0; draws < limit; ++draws) {
        if (std::equal(after, after + probe, replay.begin() + draws)) {
            return draws;
        }
    }
    return -1;
}

// One fill: the four heights summed in single precision, the mean and offset in double.
float filled(float h0, float h1, float h2, float h3, float r) {
    float sum = h0 + h1 + h2 + h3;
    return static_cast<float>(static_cast<double>(sum) * 0.25 + static_cast<double>(r));
}

const int levelSeeds[5][2] = {{64, 64}, {32, 32}, {32, 96}, {96, 32}, {96, 96}};

TEST(HeightMap, NewMapIsEmpty) {
    HeightMap map;
    EXPECT_EQ(map.size, 0);
    EXPECT_TRUE(map.heights.empty());
}

TEST(HeightMap, LevelSeedsKeptAndEveryOtherCellFilled) {
    HeightMap map = zeros(128);
    for (const auto& seed : levelSeeds) {
        cell(map, seed[0], seed[1]) = -10;
    }
    ofSeedRandom(42);
    map.generate();

    for (const auto& seed : levelSeeds) {
        EXPECT_EQ(cell(map, seed[0], seed[1]), -10.0f) << seed[0] << "," << seed[1];
    }
    EXPECT_EQ(cell(map, 0, 0), 0.0f);
    int unfilled = 0;
    for (int i = 1; i < 128 * 128; ++i) {
        if (map.heights[i] == 0 || std::isnan(map.heights[i])) {
            ++unfilled;
        }
    }
    EXPECT_EQ(unfilled, 0);
}

// One draw per filled cell and none for a skipped one: every cell but (0, 0) and the five
// seeds is written exactly once over the seven stages.
TEST(HeightMap, EachCellWrittenOnce) {
    HeightMap map = zeros(128);
    for (const auto& seed : levelSeeds) {
        cell(map, seed[0], seed[1]) = -10;
    }
    EXPECT_EQ(drawsTaken(5, [&] { map.generate(); }), 128 * 128 - 1 - 5);
    // A second run finds nothing left at 0.
    HeightMap again = map;
    EXPECT_EQ(drawsTaken(6, [&] { again.generate(); }), 0);
    EXPECT_EQ(again.heights, map.heights);
}

// With N = 2 all four corners of the single diamond wrap to (0, 0).
TEST(HeightMap, GenerateWorksInPlace) {
    HeightMap map = zeros(128);
    const float* storage = map.heights.data();
    long before = AllocationCounter::count();
    map.generate();
    EXPECT_EQ(AllocationCounter::count() - before, 0);
    EXPECT_EQ(map.heights.data(), storage);
    EXPECT_EQ(map.heights.size(), 16384u);
}

TEST(HeightMap, SizeTwoWrapsToTheCorner) {
    HeightMap map = zeros(2);
    cell(map, 0, 0) = 4;
    ofSeedRandom(11);
    map.generate();

    ofSeedRandom(11);
    float r1 = ofRandom(-1, 1);
    float r2 = ofRandom(-1, 1);
    float r3 = ofRandom(-1, 1);
    float h11 = filled(4, 4, 4, 4, r1);
    EXPECT_EQ(cell(map, 0, 0), 4.0f);
    EXPECT_EQ(cell(map, 1, 1), h11);
    EXPECT_EQ(cell(map, 1, 0), filled(4, 4, h11, h11, r2));   // A before B
    EXPECT_EQ(cell(map, 0, 1), filled(4, 4, h11, h11, r3));
}

// N = 4 runs two stages; the draws follow the passes with x as the outer loop, and the second
// stage's offsets come from three quarters of the first range.
TEST(HeightMap, SizeFourVisitsInPassOrder) {
    HeightMap map = zeros(4);
    cell(map, 0, 0) = 2;
    ofSeedRandom(3);
    map.generate();

    ofSeedRandom(3);
    float r[15];
    for (int i = 0; i < 15; ++i) {
        float range = i < 3 ? 1.0f : 0.75f;
        r[i] = ofRandom(-range, range);
    }
    auto h = [&](int x, int y) { return map.heights[map.wrappedIndex(x, y)]; };
    EXPECT_EQ(h(2, 2), filled(2, 2, 2, 2, r[0]));
    EXPECT_EQ(h(2, 0), filled(h(0, 0), h(4, 0), h(2, 2), h(2, -2), r[1]));
    EXPECT_EQ(h(0, 2), filled(h(0, 0), h(0, 4), h(2, 2), h(-2, 2), r[2]));
    EXPECT_EQ(h(1, 1), filled(h(0, 0), h(2, 0), h(0, 2), h(2, 2), r[3]));
    EXPECT_EQ(h(1, 3), filled(h(0, 2), h(2, 2), h(0, 4), h(2, 4), r[4]));
    EXPECT_EQ(h(3, 1), filled(h(2, 0), h(4, 0), h(2, 2), h(4, 2), r[5]));
    EXPECT_EQ(h(3, 3), filled(h(2, 2), h(4, 2), h(2, 4), h(4, 4), r[6]));
    EXPECT_EQ(h(1, 0), filled(h(0, 0), h(2, 0), h(1, 1), h(1, -1), r[7]));
    EXPECT_EQ(h(0, 1), filled(h(0, 0), h(0, 2), h(1, 1), h(-1, 1), r[8]));
    EXPECT_EQ(h(0, 3), filled(h(0, 2), h(0, 4), h(1, 3), h(-1, 3), r[10]));
    EXPECT_EQ(h(2, 1), filled(h(2, 0), h(2, 2), h(3, 1), h(1, 1), r[12]));
    EXPECT_EQ(h(2, 3), filled(h(2, 2), h(2, 4), h(3, 3), h(1, 3), r[14]));
}

TEST(HeightMap, NegativeZeroIsFilledAndNaNKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    HeightMap map = zeros(4);
    cell(map, 0, 0) = 1;
    cell(map, 1, 1) = -0.0f;
    cell(map, 3, 3) = nan;
    // 15 targets; the NaN one is skipped without a draw.
    EXPECT_EQ(drawsTaken(8, [&] { map.generate(); }), 14);
    EXPECT_NE(cell(map, 1, 1), 0.0f);
    EXPECT_TRUE(std::isnan(cell(map, 3, 3)));
}

TEST(HeightMap, OddSizeRunsOneStage) {
    HeightMap map = zeros(3);
    cell(map, 0, 0) = 1;
    EXPECT_EQ(drawsTaken(9, [&] { map.generate(); }), 3);
    for (int i : {1 + 3 * 1, 1, 3}) {   // (1, 1), then A (1, 0) and B (0, 1)
        EXPECT_NE(map.heights[i], 0.0f) << i;
    }
    for (int i : {2, 5, 6, 7, 8}) {
        EXPECT_EQ(map.heights[i], 0.0f) << i;
    }
}

TEST(HeightMap, DegenerateMapsAreLeftAlone) {
    HeightMap empty;
    EXPECT_EQ(drawsTaken(1, [&] { empty.generate(); }), 0);
    EXPECT_TRUE(empty.heights.empty());

    HeightMap negative;
    negative.size = -4;
    EXPECT_EQ(drawsTaken(1, [&] { negative.generate(); }), 0);

    HeightMap short_ = zeros(4);
    short_.heights.resize(10);
    EXPECT_EQ(drawsTaken(1, [&] { short_.generate(); }), 0);
    EXPECT_EQ(short_.heights, std::vector<float>(10, 0.0f));
}

TEST(HeightMap, WrapsEveryIntegerCell) {
    HeightMap map = zeros(4);
    struct Case {
        int x, y, index;
    };
    const Case cases[] = {
        {0, 0, 0}, {3, 3, 15}, {4, 0, 0}, {-1, 0, 3}, {0, -1, 12}, {-1, -1, 15},
        {-4, -4, 0}, {-5, 9, 3 + 4 * 1}, {8, -9, 0 + 4 * 3}, {-2147483647, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.wrappedIndex(c.x, c.y), c.index) << c.x << "," << c.y;
    }
    cell(map, 3, 0) = 7;
    EXPECT_EQ(map.getHeight(-1, 4), 7);
}

// A map that holds no cells (no size, a negative one, too few heights) names none: reading it
// must not divide by zero or read past its heights.
TEST(HeightMap, AMapWithoutCellsReadsAsZero) {
    HeightMap empty;
    HeightMap negative;
    negative.size = -4;
    negative.heights.assign(16, 5.0f);
    HeightMap short_ = zeros(4);
    short_.heights.assign(10, 5.0f);
    for (const HeightMap* map : {&empty, &negative, &short_}) {
        EXPECT_EQ(map->getHeight(3, -7), 0.0f) << "size " << map->size;
        EXPECT_EQ(map->getHeight(0, 0), 0.0f) << "size " << map->size;
    }
    EXPECT_EQ(empty.wrappedIndex(3, -7), 0);
    EXPECT_EQ(negative.wrappedIndex(3, -7), 0);
}

}  // namespace
