#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ofOutlineCrossings.h"
#include "support/OutlineShapes.h"

namespace {

using OutlineShapes::shearedComb;
using OutlineShapes::star;

typedef std::vector<std::vector<ofVec3f>> Rings;

std::vector<ofPolyline> polylines(const Rings& rings) {
    std::vector<ofPolyline> out;
    for (const std::vector<ofVec3f>& ring : rings) {
        out.emplace_back(ring);
    }
    return out;
}

// ---- The reference: every pair of edges ----

// In double the orientation of float points is all but exact; in float it is the very test the
// font has always judged glyphs by, rounding and all.
template <typename Number>
Number orient(const ofVec3f& p, const ofVec3f& q, const ofVec3f& r) {
    return ((Number)q.x - p.x) * ((Number)r.y - p.y) - ((Number)q.y - p.y) * ((Number)r.x - p.x);
}

template <typename Number>
bool strictlyApart(Number a, Number b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

struct Edge {
    ofVec3f a, b;
};

std::vector<Edge> edgesOf(const Rings& rings) {
    std::vector<Edge> edges;
    for (const std::vector<ofVec3f>& ring : rings) {
        for (size_t i = 0; i < ring.size(); ++i) {
            edges.push_back({ring[i], ring[(i + 1) % ring.size()]});
        }
    }
    return edges;
}

bool boxesApart(const Edge& e, const Edge& f) {
    return std::max(e.a.x, e.b.x) < std::min(f.a.x, f.b.x) ||
           std::max(f.a.x, f.b.x) < std::min(e.a.x, e.b.x) ||
           std::max(e.a.y, e.b.y) < std::min(f.a.y, f.b.y) ||
           std::max(f.a.y, f.b.y) < std::min(e.a.y, e.b.y);
}

// How many pairs of edges, the earlier first, have each one's ends strictly on both sides of the
// other's line.
template <typename Number = double>
int everyPairCount(const Rings& rings) {
    const std::vector<Edge> edges = edgesOf(rings);
    int count = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge& e = edges[i];
            const Edge& f = edges[j];
            if (!boxesApart(e, f) &&
                strictlyApart(orient<Number>(e.a, e.b, f.a), orient<Number>(e.a, e.b, f.b)) &&
                strictlyApart(orient<Number>(f.a, f.b, e.a), orient<Number>(f.a, f.b, e.b))) {
                ++count;
            }
        }
    }
    return count;
}

// Whether no point of the rings repeats and none lies on, or within `tie` of, the line of an edge
// whose box meets its own edge's: there the float test and an exact one could differ.
bool inGeneralPosition(const Rings& rings, double tie) {
    std::vector<ofVec3f> points;
    for (const std::vector<ofVec3f>& ring : rings) {
        points.insert(points.end(), ring.begin(), ring.end());
    }
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            if (points[i] == points[j]) {
                return false;
            }
        }
    }
    const std::vector<Edge> edges = edgesOf(rings);
    for (const Edge& e : edges) {
        for (const Edge& f : edges) {
            if (boxesApart(e, f)) {
                continue;
            }
            for (const ofVec3f& p : {f.a, f.b}) {
                if (p != e.a && p != e.b && std::fabs(orient<double>(e.a, e.b, p)) <= tie) {
                    return false;
                }
            }
        }
    }
    return true;
}

// ---- Random rings ----

std::vector<ofVec3f> randomRing(std::mt19937& random, int points, bool grid) {
    std::uniform_int_distribution<int> cell(0, 1000);
    std::uniform_real_distribution<float> anywhere(-500.0f, 500.0f);
    std::vector<ofVec3f> ring;
    for (int i = 0; i < points; ++i) {
        if (grid) {
            ring.push_back(ofVec3f((float)cell(random), (float)cell(random)));
        } else {
            ring.push_back(ofVec3f(anywhere(random), anywhere(random)));
        }
    }
    return ring;
}

// A loop that turns back on x only a few times, as the strokes of a letter do: an ellipse, a
// figure eight, or a knot of up to six runs, crossing itself and the other loops here and there.
std::vector<ofVec3f> randomLoop(std::mt19937& random) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Waves with a common factor would trace one loop over and over.
    const int waves[][2] = {{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 3}, {3, 2}};
    std::uniform_int_distribution<int> points(3, 60), pick(0, 6);
    const int n = points(random), w = pick(random);
    const int acrossWaves = waves[w][0], upWaves = waves[w][1];
    const float cx = 200 * unit(random), cy = 200 * unit(random), phase = 3 * unit(random);
    const float rx = 50 + 200 * std::fabs(unit(random)), ry = 50 + 200 * std::fabs(unit(random));
    std::vector<ofVec3f> ring;
    for (int i = 0; i < n; ++i) {
        const float t = 2 * (float)M_PI * (float)i / (float)n;
        ring.push_back(ofVec3f(cx + rx * std::cos(acrossWaves * t + phase), cy + ry * std::sin(upWaves * t)));
    }
    return ring;
}

enum RingKind { ON_A_GRID, ANYWHERE, LOOPS };

// Points anywhere make rings of many short chains, past what the count by chains takes on: they
// go to the sweep. Loops make the few long chains of a letter.
Rings randomRings(std::mt19937& random, RingKind kind) {
    std::uniform_int_distribution<int> ringCount(1, 3);
    std::uniform_int_distribution<int> size(1, 40);
    Rings rings(ringCount(random));
    for (std::vector<ofVec3f>& ring : rings) {
        ring = kind == LOOPS ? randomLoop(random) : randomRing(random, size(random), kind == ON_A_GRID);
    }
    return rings;
}

// ---- Small shapes with known answers ----

struct ExactCase {
    std::string name;
    Rings rings;
    int limit;
    int crossings;
};

std::vector<ExactCase> exactCases() {
    const std::vector<ofVec3f> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    const std::vector<ofVec3f> diamond = {{1.5f, 0}, {0, 1.5f}, {-1.5f, 0}, {0, -1.5f}};
    return {
        {"FigureEight", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 100, 1},
        {"Pentagram", {star(5, 2, 10)}, 100, 5},
        {"SquareAndTurnedSquare", {square, diamond}, 100, 8},
        {"SquareAndTurnedSquareAsOneRingEach", {square, square, diamond}, 100, 16},
        {"CornerTouchingASide", {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{4, 2}, {6, 0}, {6, 4}}}, 100, 0},
        {"CornersTouching", {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}}, 100,
         0},
        {"SidesOverlappingAlongALine",
         {{{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {{1, 2}, {3, 2}, {3, 4}, {1, 4}}}, 100, 0},
        {"RingThroughOnePointTwice", {{{0, 0}, {1, 1}, {2, 0}, {2, 2}, {1, 1}, {0, 2}}}, 100, 0},
        {"FourEdgesMeetingAtASharedPoint",
         {{{0, 0}, {1, 1}, {2, 0}}, {{0, 2}, {1, 1}, {2, 2}}}, 100, 0},
        {"VerticalEdgesAcrossHorizontalOnes",
         {{{1.5f, 0}, {2.5f, 0}, {2.5f, 4}, {1.5f, 4}}, {{0, 1.5f}, {4, 1.5f}, {4, 2.5f}, {0, 2.5f}}},
         100, 4},
        {"RepeatedPointsAndZeroLengthEdges", {{{0, 0}, {0, 0}, {2, 2}, {2, 2}, {2, 0}, {0, 2}, {0, 2}}},
         100, 1},
        {"SpikeFoldedBackOnItself", {{{0, 0}, {4, 0}, {2, 0}, {2, 3}}}, 100, 0},
        {"NoRingsOrTooFewPoints", {{}, {{1, 1}}, {{0, 0}, {3, 3}}}, 100, 0},
        {"LimitStopsThePentagram", {star(5, 2, 10)}, 3, 3},
        {"LimitOfOne", {square, diamond}, 1, 1},
        {"LimitOfNone", {square, diamond}, 0, 0},
    };
}

class ofOutlineCrossingsExactTest : public ::testing::TestWithParam<ExactCase> {};

TEST_P(ofOutlineCrossingsExactTest, CountsWhereEdgesCrossStrictly) {
    const ExactCase& c = GetParam();
    EXPECT_EQ(ofCountCrossings(polylines(c.rings), c.limit), c.crossings);
}

TEST_P(ofOutlineCrossingsExactTest, CountsTheSameAmongManyRingsFarOff) {
    // So many small rings are more chains than the count by chains takes on: the sweep counts
    // the drawing, and the rings far off add nothing.
    const ExactCase& c = GetParam();
    Rings rings = c.rings;
    for (int i = 0; i < 30; ++i) {
        const float x = 1000.0f + 10.0f * (float)i;
        rings.push_back({{x, 0}, {x + 4, 1}, {x + 1, 5}});
    }
    EXPECT_EQ(ofCountCrossings(polylines(rings), c.limit), c.crossings);
}

INSTANTIATE_TEST_SUITE_P(Table, ofOutlineCrossingsExactTest, ::testing::ValuesIn(exactCases()),
                         [](const ::testing::TestParamInfo<ExactCase>& param) {
                             return param.param.name;
                         });

TEST(ofOutlineCrossingsTest, TheSameRingsWhereverTheyStartAndWhicheverWayTheyRun) {
    // The sweep orders ends left to right: a ring turned round or begun elsewhere, or the whole
    // drawing turned a quarter so that the vertical edges lie flat, crosses the same.
    Rings rings = {{{1.5f, 0}, {2.5f, 0}, {2.5f, 4}, {1.5f, 4}}, star(7, 3, 3)};
    for (int turnStep = 0; turnStep < 4; ++turnStep) {
        EXPECT_EQ(ofCountCrossings(polylines(rings), 1000), everyPairCount(rings)) << turnStep;
        for (std::vector<ofVec3f>& ring : rings) {
            std::reverse(ring.begin(), ring.end());
            std::rotate(ring.begin(), ring.begin() + 1, ring.end());
            for (ofVec3f& p : ring) {
                p = ofVec3f(-p.y, p.x);
            }
        }
    }
}

// ---- Against every pair ----

TEST(ofOutlineCrossingsTest, RandomRingsCountAsEveryPairDoes) {
    std::mt19937 random(20240611);
    int compared[3] = {}, crossings[3] = {};
    for (int round = 0; round < 4500; ++round) {
        const RingKind kind = (RingKind)(round % 3);
        const Rings rings = randomRings(random, kind);
        // On the grid every product is exact in float; elsewhere keep clear of near ties, by
        // more than rounding can cost where points lie far apart.
        const double tie[] = {0.0, 4.0, 0.5};
        if (!inGeneralPosition(rings, tie[kind])) {
            continue;
        }
        const int expected = everyPairCount(rings);
        ASSERT_EQ(ofCountCrossings(polylines(rings), 1 << 30), expected) << "round " << round;
        std::uniform_int_distribution<int> limit(1, std::max(1, expected));
        const int stop = limit(random);
        ASSERT_EQ(ofCountCrossings(polylines(rings), stop), std::min(stop, expected))
            << "round " << round;
        ++compared[kind];
        crossings[kind] += expected;
    }
    // The filter must leave most rings, and they must cross a good deal, for this to say much.
    for (int kind : {ON_A_GRID, ANYWHERE, LOOPS}) {
        EXPECT_GT(compared[kind], 800) << kind;
    }
    EXPECT_GT(crossings[ON_A_GRID] + crossings[ANYWHERE], 100 * (compared[ON_A_GRID] + compared[ANYWHERE]));
    EXPECT_GT(crossings[LOOPS], 3 * compared[LOOPS]);
}

TEST(ofOutlineCrossingsTest, EdgesEitherSideOfAnUprightRunCountAsTheFloatTestTakesThem) {
    // Within a chain, the edges before and after a hair-high upright edge meet on x at its x, and
    // there the float test, rounding, takes them to cross although they do not: the count is the
    // float test's every-pair count, so those two are tried as any other pair.
    const Rings tied[] = {
        {{{108.005783f, -333.060974f}, {11.5541124f, -99.8226471f}, {11.5541124f, -99.8226547f},
          {-27.7809811f, -4.70298576f}, {50, -500}}},
        {{{18.0861588f, -45.1165848f}, {4.96439457f, -15.2136507f}, {4.96439457f, -15.2136517f},
          {3.60029674f, -12.1050358f}, {10, -60}}},
        {{{11.9959946f, -33.1532249f}, {-5.79905272f, 12.913249f}, {-5.79905272f, 12.9132471f},
          {-7.81142139f, 18.1227131f}, {0, -50}}},
    };
    for (const Rings& rings : tied) {
        ASSERT_EQ(everyPairCount<double>(rings), 0);
        ASSERT_EQ(everyPairCount<float>(rings), 1);
        EXPECT_EQ(ofCountCrossings(polylines(rings), 100), 1) << rings[0][0].x;
    }
}

TEST(ofOutlineCrossingsTest, DegenerateRingsNeverCountMoreThanEveryPairDoes) {
    // A tiny grid: points repeat, edges overlap, lie flat or upright, and many meet in one point.
    // Only strict crossings count, each pair once at most, and the sweep must come through.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(0, 4);
    std::uniform_int_distribution<int> size(1, 30);
    int exact = 0;
    const int rounds = 3000;
    for (int round = 0; round < rounds; ++round) {
        Rings rings(1 + round % 3);
        for (std::vector<ofVec3f>& ring : rings) {
            for (int i = size(random); i > 0; --i) {
                ring.push_back(ofVec3f((float)cell(random), (float)cell(random)));
            }
        }
        const int expected = everyPairCount(rings);
        const int counted = ofCountCrossings(polylines(rings), 1 << 30);
        ASSERT_LE(counted, expected) << "round " << round;
        ASSERT_LE(ofCountCrossings(polylines(rings), 2), 2);
        exact += counted == expected;
    }
    // Where edges only cross, ties elsewhere in the drawing still leave the count right nearly
    // always.
    EXPECT_GT(exact, rounds * 98 / 100);
}

TEST(ofOutlineCrossingsTest, PointsOffThePlaneEndTheCount) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rings rings = {star(9, 4, 10), {{0, 0}, {inf, 3}, {nan, 1}, {4, -inf}, {nan, nan}, {3, 3}}};
    rings.push_back({{-inf, -inf}, {inf, inf}, {-inf, inf}, {inf, -inf}});
    const int counted = ofCountCrossings(polylines(rings), 1000);
    EXPECT_GE(counted, 0);
    EXPECT_LE(counted, 1000);
}

TEST(ofOutlineCrossingsTest, ShearedCombCrossesNowhere) {
    const Rings rings = {shearedComb(1022)};
    ASSERT_EQ(rings[0].size(), 4091u);
    EXPECT_EQ(ofCountCrossings(polylines(rings), 257), 0);
}

TEST(ofOutlineCrossingsTest, ShearedCombsLaidOverEachOtherCountAsEveryPairDoes) {
    // Two combs, the second mirrored to lean the other way: its long edges cross the first's.
    Rings rings = {shearedComb(120), shearedComb(120)};
    for (ofVec3f& p : rings[1]) {
        p = ofVec3f(1900.3f - p.x, p.y * 0.97f + 13.7f);
    }
    const int expected = everyPairCount(rings);
    ASSERT_GT(expected, 1000);
    EXPECT_EQ(ofCountCrossings(polylines(rings), 1 << 30), expected);
}

TEST(ofOutlineCrossingsTest, StarOfManyCrossingsStopsAtTheLimit) {
    const Rings big = {star(401, 200, 15000)};
    EXPECT_EQ(ofCountCrossings(polylines(big), 257), 257);
    const Rings small = {star(41, 20, 1000)};
    const int expected = everyPairCount(small);
    EXPECT_EQ(expected, 41 * 38 / 2);
    EXPECT_EQ(ofCountCrossings(polylines(small), 1 << 30), expected);
}

}  // namespace
