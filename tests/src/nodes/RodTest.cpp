#include "nodes/Rod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "constraints/GravityConstraint.h"
#include "LitArea.h"
#include "support/AllocationCounter.h"
#include "support/GlTest.h"
#include "ofClock.h"

namespace {

const float tipY = 38.72983f;
const float frame60 = 1.0f / 60;

// A node for the hook. The rod moves a hooked node once in each relaxation pass, after that
// pass's tip floor, so every move notes where the tip stood at the end of a pass.
struct PassWatcher : Node {
    const Rod* rod = nullptr;
    std::vector<float> tipAtEachMove;
    std::vector<ofVec3f> positionAtEachMove;

protected:
    void onPositionChanged() override {
        if (rod != nullptr) {
            tipAtEachMove.push_back(rod->line[1].z);
            positionAtEachMove.push_back(getPosition());
        }
    }
};

class RodTest : public ::testing::Test {
protected:
    void TearDown() override { ofSetLastFrameTime(0); }

    static void step(Rod& rod, double dt) {
        ofSetLastFrameTime(dt);
        rod.update();
    }

    static float restSum(const Rod& rod) {
        float sum = 0;
        for (const DistanceConstraint* segment : rod.lineConstraints) {
            sum += segment->restLength;
        }
        return sum;
    }

    static void expectFinite(const Rod& rod) {
        for (size_t i = 0; i < rod.line.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(std::isfinite(rod.line[i][k])) << "point " << i;
                ASSERT_TRUE(std::isfinite(rod.previousLine[i][k])) << "point " << i;
            }
        }
    }

    // A rod that has seen one frame already, so its next update runs in full.
    static void warm(Rod& rod, float dt) {
        rod.lastFrameTime = dt;
        ofSetLastFrameTime(dt);
    }

    // Switches gravity off, so a test sees only the part of the step it is about.
    static void weightless(Rod& rod) {
        for (Constraint* constraint : rod.constraints) {
            if (GravityConstraint* gravity = dynamic_cast<GravityConstraint*>(constraint)) {
                gravity->gravity = ofVec3f(0, 0, 0);
            }
        }
    }

    // The rod blank at exactly 40 (a 24-32-40 triangle) and the line hanging straight down from
    // the tip, every segment at its rest length of 5, the leader below it: nothing for the
    // distance constraints to correct, and every coordinate exact. Points lie at z -4 (butt), 20
    // (tip), 15, 10, 5, 0, -5, -10 ... -80 (hook).
    static void hangStraightDown(Rod& rod) {
        rod.reset();
        rod.line[0] = ofVec3f(0, 0, -4);
        rod.line[1] = ofVec3f(0, 32, 20);
        rod.previousLine[0] = rod.line[0];
        rod.previousLine[1] = rod.line[1];
        for (DistanceConstraint* segment : rod.lineConstraints) {
            segment->restLength = 5;
        }
        for (int i = 2; i < Rod::numPoints; ++i) {
            rod.line[i] = rod.line[i - 1] + ofVec3f(0, 0, -5);
            rod.previousLine[i] = rod.line[i];
        }
    }
};

TEST_F(RodTest, Construction) {
    ofSetLastFrameTime(0.02);
    Rod rod;
    EXPECT_EQ(rod.line.size(), 22u);
    EXPECT_EQ(rod.previousLine.size(), 22u);
    EXPECT_EQ(rod.hookPoint, &rod.line[21]);
    EXPECT_EQ(rod.state, Rod::Idle);
    EXPECT_EQ(rod.hooked, nullptr);
    EXPECT_EQ(rod.lastFrameTime, 0.02f);
    EXPECT_EQ(rod.constraints.size(), 42u);
    EXPECT_EQ(rod.lineConstraints.size(), 18u);
    EXPECT_EQ(Rod::Idle, 0);
    EXPECT_EQ(Rod::PayingOut, 1);
    EXPECT_EQ(Rod::LineOut, 2);
    EXPECT_EQ(Rod::Reeling, 3);
}

// The constraint table, row by row, and the line segments front to back from the leader.
TEST_F(RodTest, ConstraintsInTableOrder) {
    Rod rod;
    struct Distance {
        int a, b;
        float rest, ratio;
    };
    std::vector<Distance> distances = {{0, 1, 40, 1.0f}};
    for (int i = 2; i <= 19; ++i) {
        distances.push_back({i - 1, i, 0, 0.5f});
    }
    distances.push_back({19, 20, 5, 0.5f});
    distances.push_back({20, 21, 5, 0.5f});
    for (size_t row = 0; row < distances.size(); ++row) {
        const DistanceConstraint* c = dynamic_cast<const DistanceConstraint*>(rod.constraints[row]);
        ASSERT_NE(c, nullptr) << "row " << row + 1;
        EXPECT_EQ(&c->a, &rod.line[distances[row].a]) << "row " << row + 1;
        EXPECT_EQ(&c->b, &rod.line[distances[row].b]) << "row " << row + 1;
        EXPECT_EQ(c->restLength, distances[row].rest) << "row " << row + 1;
        EXPECT_EQ(c->ratio, distances[row].ratio) << "row " << row + 1;
    }
    for (int row = 21; row < 42; ++row) {
        const GravityConstraint* c = dynamic_cast<const GravityConstraint*>(rod.constraints[row]);
        ASSERT_NE(c, nullptr) << "row " << row + 1;
        int point = row == 21 ? 1 : row - 20;
        EXPECT_EQ(&c->point, &rod.line[point]) << "row " << row + 1;
        EXPECT_EQ(c->gravity, ofVec3f(0, 0, row == 21 ? -20.0f : -10.0f)) << "row " << row + 1;
    }
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(rod.lineConstraints[k], rod.constraints[18 - k]) << k;
        EXPECT_EQ(&rod.lineConstraints[k]->b, &rod.line[19 - k]) << k;
    }
}

TEST_F(RodTest, ResetLaysTheRopeOutAtRest) {
    Rod rod;
    rod.state = Rod::Reeling;
    Node fish;
    rod.hooked = &fish;
    rod.lastFrameTime = 0.03f;
    for (DistanceConstraint* segment : rod.lineConstraints) {
        segment->restLength = 3;
    }
    rod.line[7] = ofVec3f(5, 5, 5);
    rod.reset();

    EXPECT_EQ(rod.state, Rod::Idle);
    EXPECT_EQ(rod.hooked, nullptr);
    EXPECT_EQ(rod.lastFrameTime, 0.03f);
    EXPECT_EQ(restSum(rod), 0);
    EXPECT_EQ(static_cast<DistanceConstraint*>(rod.constraints[0])->restLength, 40);
    EXPECT_EQ(static_cast<DistanceConstraint*>(rod.constraints[19])->restLength, 5);
    EXPECT_EQ(static_cast<DistanceConstraint*>(rod.constraints[20])->restLength, 5);

    EXPECT_EQ(rod.line[0], ofVec3f(0, 0, 10));
    for (int i = 1; i <= 19; ++i) {
        EXPECT_EQ(rod.line[i], ofVec3f(0, tipY, 20)) << i;
    }
    EXPECT_EQ(rod.line[20], ofVec3f(0, tipY, 15));
    EXPECT_EQ(rod.line[21], ofVec3f(0, tipY, 10));
    EXPECT_NEAR(rod.line[0].distance(rod.line[1]), 40, 1e-5f);
    EXPECT_EQ(rod.previousLine.getVertices(), rod.line.getVertices());
}

TEST_F(RodTest, FirstUpdateOnlyRecordsTheFrameTime) {
    ofSetLastFrameTime(0);   // built before the first frame, as the levels are
    Rod rod;
    rod.reset();
    rod.state = Rod::PayingOut;
    rod.line[1] = ofVec3f(0, 30, 30);
    const std::vector<ofVec3f> line = rod.line.getVertices();
    step(rod, frame60);
    EXPECT_EQ(rod.line.getVertices(), line);
    EXPECT_EQ(rod.state, Rod::PayingOut);
    EXPECT_EQ(restSum(rod), 0);
    EXPECT_EQ(rod.lastFrameTime, frame60);
}

// A zero frame is only recorded, and so is the frame after it.
TEST_F(RodTest, ZeroFrameTimeSkipsAndIsRecorded) {
    Rod rod;
    rod.reset();
    warm(rod, frame60);
    rod.state = Rod::Reeling;
    rod.lineConstraints[0]->restLength = 5;
    rod.line[1] = ofVec3f(0, 30, 30);
    const std::vector<ofVec3f> line = rod.line.getVertices();
    step(rod, 0);
    EXPECT_EQ(rod.lastFrameTime, 0);
    step(rod, frame60);
    EXPECT_EQ(rod.lastFrameTime, frame60);
    EXPECT_EQ(rod.line.getVertices(), line);
    EXPECT_EQ(rod.lineConstraints[0]->restLength, 5);
    EXPECT_EQ(rod.state, Rod::Reeling);
    step(rod, frame60);
    EXPECT_NE(rod.line.getVertices(), line);
}

// All 18 segments of zero length and zero rest length: 0 over 0 stops the pay-out at once.
TEST_F(RodTest, ZeroLengthCastEndsAtOnce) {
    Rod rod;
    rod.reset();
    warm(rod, frame60);
    rod.state = Rod::PayingOut;
    step(rod, frame60);
    EXPECT_EQ(rod.state, Rod::LineOut);
    EXPECT_EQ(restSum(rod), 0);
    expectFinite(rod);
}

TEST_F(RodTest, PayOutFillsFromTheLeader) {
    Rod rod;
    hangStraightDown(rod);
    for (DistanceConstraint* segment : rod.lineConstraints) {
        segment->restLength = 0;   // a long line, none of it paid out yet
    }
    warm(rod, 0.125f);
    rod.state = Rod::PayingOut;
    step(rod, 0.125f);   // 12.5 units of line
    EXPECT_EQ(rod.lineConstraints[0]->restLength, 5);
    EXPECT_EQ(rod.lineConstraints[1]->restLength, 5);
    EXPECT_EQ(rod.lineConstraints[2]->restLength, 2.5f);
    for (int k = 3; k < 18; ++k) {
        EXPECT_EQ(rod.lineConstraints[k]->restLength, 0) << k;
    }
    EXPECT_EQ(rod.state, Rod::PayingOut);   // the amount was used up exactly
}

TEST_F(RodTest, PayOutEndsWithEverySegmentFull) {
    Rod rod;
    hangStraightDown(rod);
    for (int k = 0; k < 18; ++k) {
        rod.lineConstraints[k]->restLength = k < 3 ? 5.0f : 0.0f;
    }
    warm(rod, 1);
    rod.state = Rod::PayingOut;
    step(rod, 1);   // 100 units, more than the 75 still to pay out
    for (int k = 0; k < 18; ++k) {
        EXPECT_EQ(rod.lineConstraints[k]->restLength, 5) << k;
    }
    EXPECT_EQ(rod.state, Rod::LineOut);
}

// Pay-out goes on only while the line out is longer than the rest lengths: it stops once their
// ratio is no longer above 1, exactly 1 included.
TEST_F(RodTest, PayOutStopsAtTheLineLength) {
    struct Case {
        float lineOut;      // the length of the segment nearest the leader; the others are 0
        float rests[3];     // the three segments nearest the leader afterwards
    };
    const Case cases[] = {
        {7, {5, 5, 0}},     // 7 / 5 is above 1, 7 / 10 is not
        {10, {5, 5, 0}},    // 10 / 10 is exactly 1
        {12, {5, 5, 5}},    // 12 / 10 is above 1, 12 / 15 is not
    };
    for (const Case& c : cases) {
        Rod rod;
        rod.reset();
        rod.line[19] = rod.line[18] + ofVec3f(0, 0, -c.lineOut);
        rod.previousLine[19] = rod.line[19];
        warm(rod, frame60);
        rod.state = Rod::PayingOut;
        step(rod, 1);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(rod.lineConstraints[k]->restLength, c.rests[k]) << c.lineOut << " segment " << k;
        }
        EXPECT_EQ(rod.lineConstraints[3]->restLength, 0) << c.lineOut;
        EXPECT_EQ(rod.state, Rod::LineOut) << c.lineOut;
    }
}

TEST_F(RodTest, ReelingTakesFromTheLeaderFirst) {
    Rod rod;
    hangStraightDown(rod);
    warm(rod, 0.0625f);
    rod.state = Rod::Reeling;
    step(rod, 0.0625f);   // 3.125 units
    EXPECT_EQ(rod.lineConstraints[0]->restLength, 1.875f);
    EXPECT_EQ(rod.lineConstraints[1]->restLength, 5);
    step(rod, 0.0625f);   // uses up the first and 1.25 of the second
    EXPECT_EQ(rod.lineConstraints[0]->restLength, 0);
    EXPECT_EQ(rod.lineConstraints[1]->restLength, 3.75f);
    EXPECT_EQ(rod.lineConstraints[17]->restLength, 5);
    EXPECT_EQ(rod.state, Rod::Reeling);
}

// The last rest length used up with exactly nothing left: one more frame, then Idle.
TEST_F(RodTest, ReelingRunsOneFrameMoreAtExactlyZero) {
    Rod rod;
    hangStraightDown(rod);
    for (int k = 0; k < 18; ++k) {
        rod.lineConstraints[k]->restLength = k == 17 ? 3.125f : 0.0f;
    }
    warm(rod, 0.0625f);
    rod.state = Rod::Reeling;
    step(rod, 0.0625f);
    EXPECT_EQ(restSum(rod), 0);
    EXPECT_EQ(rod.state, Rod::Reeling);
    step(rod, 0.0625f);
    EXPECT_EQ(rod.state, Rod::Idle);
}

TEST_F(RodTest, ReelingWithNoLineOutStopsInTheSameFrame) {
    Rod rod;
    rod.reset();
    warm(rod, frame60);
    rod.state = Rod::Reeling;
    step(rod, frame60);
    EXPECT_EQ(rod.state, Rod::Idle);
    // Idle never pays out or reels.
    step(rod, frame60);
    EXPECT_EQ(rod.state, Rod::Idle);
    EXPECT_EQ(restSum(rod), 0);
}

// The raise is one unit a frame, not scaled by the frame time; the rod blank then swings the
// tip about the butt, keeping its length.
TEST_F(RodTest, ReelingRaisesTheTipEveryFrame) {
    const float dt = 1e-4f;
    Rod reeling;
    Rod lineOut;
    for (Rod* rod : {&reeling, &lineOut}) {
        hangStraightDown(*rod);
        weightless(*rod);
        warm(*rod, dt);
    }
    reeling.state = Rod::Reeling;
    lineOut.state = Rod::LineOut;
    step(reeling, dt);
    step(lineOut, dt);
    // previousLine holds the relaxed rope from before the Verlet step.
    EXPECT_EQ(lineOut.previousLine[1], ofVec3f(0, 32, 20));
    EXPECT_GT(reeling.previousLine[1].z, 20.05f);   // a raise scaled by dt would be 1e-4
    EXPECT_LT(reeling.previousLine[1].y, 32);
    EXPECT_NEAR(reeling.previousLine[1].distance(reeling.line[0]), 40, 0.5f);
}

TEST_F(RodTest, NoPassEndsWithTheTipBelowTheFloor) {
    Rod rod;
    rod.reset();
    rod.line[1] = ofVec3f(0, 40, 10);   // level with the butt, under the floor
    rod.previousLine[1] = rod.line[1];
    PassWatcher watcher;
    watcher.setPosition(*rod.hookPoint);
    watcher.rod = &rod;
    rod.hooked = &watcher;
    warm(rod, frame60);
    const double frames[] = {frame60, frame60, 0.1, 0.5, frame60};
    for (double dt : frames) {
        watcher.tipAtEachMove.clear();
        step(rod, dt);
        EXPECT_GE(rod.previousLine[1].z, 20) << dt;   // the tip as the last pass left it
        ASSERT_EQ(watcher.tipAtEachMove.size(), 16u) << dt;
        for (size_t pass = 0; pass < watcher.tipAtEachMove.size(); ++pass) {
            EXPECT_GE(watcher.tipAtEachMove[pass], 20) << dt << ", pass " << pass;
        }
    }
}

uint32_t bitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The relaxation as the table defines it: every row of the constraint list satisfied in list
// order, then the tip floored and a hooked node coupled, sixteen times. It runs on copies of the
// rod's points through constraints of its own, built from the rod's rows.
struct TableRelaxation {
    std::vector<ofVec3f> points;
    std::vector<std::unique_ptr<Constraint>> rows;
    std::unique_ptr<Node> hooked;

    explicit TableRelaxation(const Rod& rod) {
        for (int i = 0; i < Rod::numPoints; ++i) {
            points.push_back(rod.line[i]);
        }
        auto indexOf = [&](const ofVec3f& p) { return &p - &rod.line[0]; };
        for (const Constraint* row : rod.constraints) {
            if (auto d = dynamic_cast<const DistanceConstraint*>(row)) {
                rows.emplace_back(new DistanceConstraint(points[indexOf(d->a)], points[indexOf(d->b)],
                                                         d->restLength, d->ratio));
            } else {
                auto g = dynamic_cast<const GravityConstraint*>(row);
                rows.emplace_back(new GravityConstraint(points[indexOf(g->point)], g->gravity));
            }
        }
        if (rod.hooked != nullptr) {
            hooked.reset(new Node);
            hooked->setPosition(rod.hooked->getPosition());
        }
    }

    void run() {
        for (int pass = 0; pass < 16; ++pass) {
            for (auto& row : rows) {
                row->satisfy();
            }
            points[1].z = std::max(points[1].z, 20.0f);
            if (hooked) {
                ofVec3f d = points[21] - hooked->getPosition();
                points[21] = points[21] + d * -0.9f;
                hooked->move(d * 0.1f);
            }
        }
    }
};

// Random ropes, tangled, stretched, slack, in and out of the water, with and without a fish on:
// the rod's relaxation must give the table order's result to the last bit of every coordinate.
TEST_F(RodTest, RelaxationIsTheTableSatisfiedInOrder) {
    std::mt19937 random(20261215);
    std::uniform_real_distribution<float> coordinate(-60, 60);
    std::uniform_real_distribution<float> rest(0, 5);
    int mismatches = 0;
    for (int trial = 0; trial < 200; ++trial) {
        Rod rod;
        rod.reset();
        rod.state = Rod::LineOut;
        for (DistanceConstraint* segment : rod.lineConstraints) {
            segment->restLength = trial % 5 == 0 ? 0 : rest(random);
        }
        for (int i = 0; i < Rod::numPoints; ++i) {
            rod.line[i] = ofVec3f(coordinate(random), coordinate(random), coordinate(random));
            if (trial % 7 == 0 && i > 2) {
                rod.line[i] = rod.line[i - 1];   // coincident points
            }
        }
        Node fish;
        fish.setPosition(coordinate(random), coordinate(random), coordinate(random));
        if (trial % 2 == 1) {
            rod.hooked = &fish;
        }
        warm(rod, trial % 3 == 0 ? 0.1f : frame60);

        TableRelaxation table(rod);
        table.run();
        rod.update();

        // After the update the previous points are the relaxed ones, before the Verlet step.
        for (int i = 0; i < Rod::numPoints; ++i) {
            for (int k = 0; k < 3; ++k) {
                if (bitsOf(rod.previousLine[i][k]) != bitsOf(table.points[i][k])) {
                    ADD_FAILURE() << "trial " << trial << ", point " << i << ", axis " << k << ": "
                                  << rod.previousLine[i][k] << " against " << table.points[i][k];
                    ++mismatches;
                }
            }
        }
        if (rod.hooked != nullptr) {
            EXPECT_EQ(fish.getPosition(), table.hooked->getPosition()) << "trial " << trial;
        }
        ASSERT_LT(mismatches, 10);
    }
}

TEST_F(RodTest, VerletCarriesVelocityDampedUnderWaterAndLiftsTheDeep) {
    const float dt = 0.02f;
    Rod rod;
    hangStraightDown(rod);
    weightless(rod);
    // All at rest relative to each other and moving together by u a frame.
    const ofVec3f u(1, 0.5f, 0);
    for (int i = 0; i < Rod::numPoints; ++i) {
        rod.previousLine[i] = rod.line[i] - u;
    }
    const std::vector<ofVec3f> before = rod.line.getVertices();
    warm(rod, dt);
    step(rod, dt);
    for (int i = 0; i < Rod::numPoints; ++i) {
        const ofVec3f& p = before[i];
        float damping = p.z >= 0 ? 1.0f : 0.8f;   // z exactly 0 is not damped
        ofVec3f n = p + u * damping;
        if (n.z < -5) {
            n.z += dt;   // z exactly -5 is not lifted
        }
        EXPECT_NEAR(rod.line[i].x, n.x, 1e-5f) << i;
        EXPECT_NEAR(rod.line[i].y, n.y, 1e-5f) << i;
        EXPECT_NEAR(rod.line[i].z, n.z, 1e-5f) << i;
        EXPECT_EQ(rod.previousLine[i], p) << i;
    }
    EXPECT_EQ(before[5].z, 0);
    EXPECT_EQ(before[6].z, -5);
}

// Velocity is measured per previous frame: a frame twice as long carries the move twice over.
TEST_F(RodTest, VerletCorrectsForTheFrameTime) {
    Rod rod;
    hangStraightDown(rod);
    weightless(rod);
    const ofVec3f u(0, 1, 0);
    for (int i = 0; i < Rod::numPoints; ++i) {
        rod.previousLine[i] = rod.line[i] - u;
    }
    warm(rod, 0.01f);
    step(rod, 0.02f);
    EXPECT_NEAR(rod.line[0].y, 1.6f, 1e-5f);       // the butt lies under water
    EXPECT_NEAR(rod.line[3].y, 32 + 2, 1e-5f);
    EXPECT_NEAR(rod.line[10].y, 32 + 1.6f, 1e-5f);
    EXPECT_EQ(rod.lastFrameTime, 0.02f);
}

// Every pass puts the hook point and the fish at the same place, a tenth of the way from the
// fish to the hook; the fish is dragged along with the line.
TEST_F(RodTest, HookedNodeIsCoupledInEveryPass) {
    Rod rod;
    hangStraightDown(rod);
    weightless(rod);
    PassWatcher fish;
    fish.setPosition(rod.line[21] + ofVec3f(8, 0, 0));
    fish.rod = &rod;
    rod.hooked = &fish;
    const ofVec3f start = fish.getPosition();
    warm(rod, frame60);
    step(rod, frame60);
    ASSERT_EQ(fish.tipAtEachMove.size(), 16u);   // one coupling a pass
    // The rope at rest leaves the first pass nothing to do but the coupling: the fish goes a
    // tenth of the way to the hook, not nine tenths.
    EXPECT_NEAR(fish.positionAtEachMove[0].x, start.x - 0.8f, 1e-5f);
    ofVec3f hook = rod.previousLine[21];   // after the passes, before the Verlet step
    EXPECT_NEAR(fish.getX(), hook.x, 1e-4f);
    EXPECT_NEAR(fish.getY(), hook.y, 1e-4f);
    EXPECT_NEAR(fish.getZ(), hook.z, 1e-4f);
    EXPECT_LT(fish.getX(), start.x - 0.1f);   // pulled towards the line

    // A frame that is only recorded leaves the fish alone.
    const ofVec3f held = fish.getPosition();
    fish.tipAtEachMove.clear();
    step(rod, 0);
    EXPECT_EQ(fish.getPosition(), held);
    EXPECT_TRUE(fish.tipAtEachMove.empty());
}

TEST_F(RodTest, SecondVisitResetsAllButTheFrameTime) {
    Rod fresh;
    fresh.reset();

    Rod rod;
    rod.reset();
    warm(rod, frame60);
    rod.state = Rod::PayingOut;
    rod.line[1] = ofVec3f(-20, 30, 25);
    Node fish;
    for (int i = 0; i < 120; ++i) {
        rod.line[0] = ofVec3f(0, 0, 10);
        step(rod, frame60);
        if (i == 60) {
            rod.hooked = &fish;
            rod.state = Rod::Reeling;
        }
    }
    rod.reset();
    EXPECT_EQ(rod.line.getVertices(), fresh.line.getVertices());
    EXPECT_EQ(rod.previousLine.getVertices(), fresh.previousLine.getVertices());
    EXPECT_EQ(rod.state, Rod::Idle);
    EXPECT_EQ(rod.hooked, nullptr);
    EXPECT_EQ(restSum(rod), 0);
    EXPECT_EQ(rod.lastFrameTime, frame60);
    EXPECT_EQ(rod.hookPoint, &rod.line[21]);
}

// A cast, a long hang and a reel-in at the game's frame rate, then frames of zero and huge
// length: nothing the rope divides by may turn into NaN.
TEST_F(RodTest, WholeCastStaysFinite) {
    Rod rod;
    rod.reset();
    warm(rod, frame60);
    rod.line[1] = ofVec3f(-25, 25, 30);
    rod.state = Rod::PayingOut;
    for (int i = 0; i < 600; ++i) {
        rod.line[0] = ofVec3f(0, 0, 10);
        step(rod, frame60);
        if (i == 300) {
            rod.state = Rod::Reeling;
        }
    }
    expectFinite(rod);
    EXPECT_GT(rod.line[21].z, -100);
    EXPECT_EQ(rod.state, Rod::Idle);   // reeled all the way in

    step(rod, 0);
    step(rod, 0);
    step(rod, frame60);
    step(rod, 1e6);
    expectFinite(rod);
}

// A microsecond frame now and then among the game's steady frames, and a hitch of half a second
// right after one: the ratio of frame times the rope scales its motion by must not throw it to
// infinity.
TEST_F(RodTest, MicrosecondFramesAmongSteadyOnesStayFinite) {
    Rod rod;
    rod.reset();
    warm(rod, frame60);
    rod.line[1] = ofVec3f(-25, 25, 30);
    rod.state = Rod::PayingOut;
    for (int i = 0; i < 1000; ++i) {
        rod.line[0] = ofVec3f(0, 0, 10);
        step(rod, i % 7 == 6 ? 1e-6 : i % 70 == 0 ? 0.5 : frame60);
    }
    expectFinite(rod);
}

// Every state of the rope, a hooked node included: a frame never touches the heap.
TEST_F(RodTest, UpdateAllocatesNothing) {
    Rod rod;
    rod.reset();
    warm(rod, frame60);
    Node fish;
    rod.line[1] = ofVec3f(-25, 25, 30);
    rod.state = Rod::PayingOut;
    long allocations = 0;
    for (int i = 0; i < 400; ++i) {
        if (i == 150) {
            rod.hooked = &fish;
        }
        if (i == 200) {
            rod.state = Rod::Reeling;
        }
        rod.line[0] = ofVec3f(0, 0, 10);
        ofSetLastFrameTime(i % 50 == 0 ? 0 : frame60);
        long before = AllocationCounter::count();
        rod.update();
        allocations += AllocationCounter::count() - before;
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(rod.state, Rod::Idle);
}
class RodDraw : public GlTest {};

// One strip through the 22 points, in world coordinates.
TEST_F(RodDraw, DrawsTheLineAsOneStrip) {
    Rod rod;
    for (int i = 0; i < Rod::numPoints; ++i) {
        rod.line[i] = ofVec3f(100 + 10.0f * i, i % 2 ? 300.0f : 200.0f, 0);
    }
    rod.draw();
    LitArea area = litArea();
    EXPECT_GE(area.width(), 209);
    EXPECT_LE(area.width(), 212);
    EXPECT_GE(area.height(), 99);
    EXPECT_LE(area.height(), 102);
}

}  // namespace
